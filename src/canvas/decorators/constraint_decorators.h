#pragma once

#include <initializer_list>
#include <string_view>
#include <vector>

#include "canvas/decorators/decorator.h"

namespace varnelt::canvas {

/// Resize handles around a frame: a container that is drawn from its origin, and sized by its width and height.
/// It raises `SCALE` on every frame while a handle is held, and `DECORATE_END` when it is let go.
class ConstraintDecorator : public IDecorator {
public:
    void decorate(Sprite& frame) override;
    void enable() override;
    void disable() override;
    void destroy() override;

protected:
    /// Which edges a handle moves: -1 the left or top one, 1 the right or bottom one, 0 neither.
    struct Side {
        int x;
        int y;
    };
    struct HandleLook {
        Side side;
        std::string_view image;
        Point scale{1, 1};
    };

    /// `handleContainer` must have the coordinates of the frame's parent.
    ConstraintDecorator(Sprite& handleContainer, std::initializer_list<HandleLook> handles);

    /// Adjusts the size that the finger asks for. `room` is the largest that stays within the constraints.
    virtual Size fit(Size wanted, Size atPress, Size room) const = 0;

private:
    struct Handle {
        Side side;
        std::shared_ptr<Sprite> view;
    };

    void follow() override;
    void handlePointPress(const Handle& handle);
    void resize(const Handle& handle, const Rect& atPress, Point travel);

    std::weak_ptr<Sprite> handleContainer_;
    std::vector<Handle> handles_;
    Scope enabled_{scope()};
    Scope pressed_{scope()};
};

/// Four corner handles, which keep the frame's shape and its opposite corner.
class UniformConstraintDecorator : public ConstraintDecorator {
public:
    explicit UniformConstraintDecorator(Sprite& handleContainer);

private:
    Size fit(Size wanted, Size atPress, Size room) const override;
};

/// Four edge handles, each of which moves its edge alone.
class NonUniformConstraintDecorator : public ConstraintDecorator {
public:
    explicit NonUniformConstraintDecorator(Sprite& handleContainer);

private:
    Size fit(Size wanted, Size, Size) const override { return wanted; }
};

}  // namespace varnelt::canvas
