/*
 * Builds a crop frame from a drawn rectangle, which holds the current crop, and a dashed border
 * laid over its bounds. Drag, corner and edge decorators are chained on that rectangle, and their
 * events bring the border back in step.
 */
#include "canvas/decorators/crop_rectangle.h"

#include "canvas/decorators/constraint_decorators.h"
#include "canvas/decorators/dashed_rectangle.h"
#include "canvas/decorators/drag_decorator.h"
#include "context/drawing/draw.h"

namespace varnelt::canvas {

// Building waits until a shared pointer owns the object, because the resize decorators take a weak
// reference to it.
std::shared_ptr<CropRectangle> CropRectangle::make(const Rect& frame, Size area) {
    auto crop = std::make_shared<CropRectangle>();
    crop->build(frame, area);
    return crop;
}

void CropRectangle::build(const Rect& frame, Size area) {
    frame_ = addChild(context::DrawSprite::drawRect({0, 0, frame.width, frame.height}));
    frame_->setPosition(frame.topLeft());
    border_ = addChild(std::make_shared<DashedRectangle>());
    placeBorder();

    decorators_ = {std::make_shared<DragDecorator>(), std::make_shared<UniformConstraintDecorator>(*this),
                   std::make_shared<NonUniformConstraintDecorator>(*this)};
    std::shared_ptr<IDecorator> outermost;
    for (const auto& decorator : decorators_) {
        decorator->setConstraints(area);
        // The first decorator must be given the frame directly; the later ones take it from the
        // one before.
        outermost ? decorator->extendDecorator(outermost) : decorator->decorate(*frame_);
        outermost = decorator;
    }
    for (const auto& event : {DecoratorEvent::TRANSLATE, DecoratorEvent::SCALE, DecoratorEvent::DECORATE_END})
        listen(*outermost, event, [this] { placeBorder(); });
}

void CropRectangle::placeBorder() {
    const Rect frame = rectangle();
    border_->setPosition(frame.topLeft());
    border_->setSize(frame.width, frame.height);
}

void CropRectangle::destroy() {
    // Each is destroyed here because a decorator leaves its inner one alone. Emptying the list
    // first lets this run twice.
    for (const auto& decorator : std::exchange(decorators_, {})) decorator->destroy();
}

}  // namespace varnelt::canvas
