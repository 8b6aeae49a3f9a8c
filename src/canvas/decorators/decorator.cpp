/*
 * Links a decorator to its container and to the inner decorator that it extends: events pass
 * outward through the chain, updates pass inward.
 */
#include "canvas/decorators/decorator.h"

namespace varnelt::canvas {

void Decorator::destroy() {
    disable();
    decorated_.reset();
    scope().end();
}

void IDecorator::extendDecorator(std::shared_ptr<IDecorator> inner) {
    inner_ = std::move(inner);
    for (const Event<Decoration>* type :
         {&DecoratorEvent::TRANSLATE, &DecoratorEvent::SCALE, &DecoratorEvent::DECORATE_END}) {
        listen(*inner_, *type, [this, type](const Decoration& event) {
            // Following first means that listeners find this decorator already in its new place.
            follow();
            dispatch(*type, event);
        });
    }
    // The inner decorator must have its container by now, or this one gets none.
    if (const auto container = inner_->decorated()) decorate(*container);
}

void IDecorator::update() {
    follow();
    if (inner_) inner_->update();
}

void IDecorator::destroy() {
    Decorator::destroy();
    inner_.reset();
}

}  // namespace varnelt::canvas
