#pragma once

#include <memory>
#include <optional>
#include <vector>

#include "canvas/decorators/decorator.h"
#include "platform/input/transform_gesture.h"

namespace varnelt::canvas {

/// Pans, pinches and twists a container, and with corner handles lets one finger stretch it along its own axes.
/// Each gesture raises `DECORATE_BEGIN`, `TRANSFORM` after every change, and `DECORATE_END`.
class TransformGestureDecorator : public IGestureDecorator {
public:
    enum class Handles { None, Corners };

    explicit TransformGestureDecorator(Handles handles = Handles::Corners);

    void decorate(Sprite& container) override;
    void enable() override;
    void disable() override;
    void destroy() override;

    /// Touches on `target` move the container, in place of touches on the container. Call it after `decorate`.
    void setGestureTarget(InteractiveObject& target);
    /// Shows the handles in `container`, which must lie inside the gesture's target.
    void setHandleContainer(Sprite& container);
    /// Whether twisting turns the container; at first it does.
    void setHasRotation(bool hasRotation) { hasRotation_ = hasRotation; }

    /// Puts the handles on the container's corners, or hides them while it is too small on screen to take them.
    void moveHandles();

private:
    struct Corner {
        Point at;  ///< As fractions of the container's size.
        std::shared_ptr<Sprite> handle;
    };
    struct Stretch {
        Point corner;
        Point tapOrigin;  ///< In the coordinates of the container's parent.
        Size sizeAtStart;
    };

    void onGestureBegin(const TransformStep& step);
    void onGesture(const TransformStep& step);
    Matrix transformed(const Sprite& container, const TransformStep& step) const;
    static Matrix stretched(const Sprite& container, const Stretch& stretch);

    std::shared_ptr<TransformGesture> gesture_;
    std::vector<Corner> corners_;
    std::optional<Stretch> stretch_;
    bool hasRotation_ = true;
};

}  // namespace varnelt::canvas
