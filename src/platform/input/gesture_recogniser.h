#pragma once

#include <memory>
#include <optional>
#include <span>
#include <vector>

#include "platform/input/finger.h"
#include "platform/input/transform_gesture.h"

namespace varnelt::inline platform {

/// What a `TransformGesture` shares with the recogniser, so that either may go first.
struct GestureBinding {
    /// Null once the gesture object is gone.
    TransformGesture* gesture = nullptr;
    const InteractiveObject* target = nullptr;
    /// Ends with the target, whose address another object may then get.
    std::optional<Scope> targetLife;
    bool enabled = true;
    bool underWay = false;
};

/// Turns the travel of fingers into the reports of one `TransformGesture` at a time. Private to the router.
class GestureRecogniser {
public:
    void add(const std::shared_ptr<GestureBinding>& binding);

    /// Moves the anchors of the fingers whose travel it has reported.
    void fingersMoved(std::span<Finger> fingers);
    /// Ends the gesture when none of `fingers`, which are still down, is on its target.
    void fingersLifted(std::span<Finger> fingers);
    /// Reports a step that no finger made, as if under `pointer`. The gesture lasts until `fingersLifted`.
    void applyStep(const Finger& pointer, const TransformStep& step);

private:
    std::shared_ptr<GestureBinding> bindingFor(std::span<const Finger> fingers) const;
    void begin(std::shared_ptr<GestureBinding> binding, Point center);
    void report(const TransformStep& step);

    std::vector<std::weak_ptr<GestureBinding>> bindings_;
    /// Kept after its gesture was dropped, so that the rest of that stroke starts no other.
    std::shared_ptr<GestureBinding> current_;
};

}  // namespace varnelt::inline platform
