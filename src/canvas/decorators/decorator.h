#pragma once

#include <memory>

#include "canvas/events/canvas_events.h"
#include "platform/display/sprite.h"

namespace varnelt::canvas {

/// Adds handling by touch to a container from outside. It is held by `std::shared_ptr`, and does not keep the
/// container alive.
class Decorator : public Object {
public:
    virtual void decorate(Sprite& container) = 0;
    /// Null before `decorate`, after `destroy` and once the container is gone.
    std::shared_ptr<Sprite> decorated() const { return decorated_.lock(); }

    virtual void enable() = 0;
    virtual void disable() = 0;
    /// Takes away whatever the decorator shows, and forgets the container. It may run twice.
    virtual void destroy();

protected:
    void setDecorated(Sprite& container) { decorated_ = container.weak<Sprite>(); }

private:
    std::weak_ptr<Sprite> decorated_;
};

/// A decorator for several fingers, which changes its container's matrix.
using IGestureDecorator = Decorator;

/// A decorator for one finger. These can be chained: an outer one takes over the container of an inner one and passes
/// its events on, so the owner listens to the outermost only.
class IDecorator : public Decorator {
public:
    void extendDecorator(std::shared_ptr<IDecorator> inner);
    /// Puts whatever this decorator and the inner ones show where the container now is.
    void update();
    /// The container stays between its parent's origin and this size. At first it is free.
    void setConstraints(Size area) { constraints_ = area; }

    /// The inner decorator is left to its owner.
    void destroy() override;

protected:
    /// This decorator's share of `update`.
    virtual void follow() {}
    const std::optional<Size>& constraints() const { return constraints_; }

private:
    std::shared_ptr<IDecorator> inner_;
    std::optional<Size> constraints_;
};

}  // namespace varnelt::canvas
