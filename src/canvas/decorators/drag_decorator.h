#pragma once

#include "canvas/decorators/decorator.h"

namespace varnelt::canvas {

/// Lets a finger move the container. It raises `DECORATE_BEGIN` once the finger has left a small dead zone, `TRANSLATE`
/// on every frame from then on, and `DECORATE_END` for every release that follows a press, dragged or not.
class DragDecorator : public IDecorator {
public:
    void decorate(Sprite& container) override;
    void enable() override;
    void disable() override;

private:
    void handlePress();
    void handleEnterFrame();
    void stopDragging();

    Point pressOrigin_;
    bool dragging_ = false;
    Scope enabled_{scope()};
    Scope pressed_{scope()};
};

}  // namespace varnelt::canvas
