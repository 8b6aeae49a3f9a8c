#pragma once

#include <memory>
#include <optional>

#include "platform/core/geometry.h"
#include "platform/core/object.h"

namespace varnelt::inline platform {

class DisplayObject;
class InteractiveObject;

/// The first finger, or the left mouse button. Its events bubble from the target up to the stage.
struct TouchEvent {
    /// The topmost interactive object under the finger; the stage when there is none.
    std::shared_ptr<InteractiveObject> target;
    Point stagePosition;

    /// Keeps the event from the ancestors of the object whose listener is running.
    void stopPropagation() const { propagationStopped = true; }
    mutable bool propagationStopped = false;
};

inline constexpr Event<TouchEvent> PRESS{"press"};
/// Only while the finger is down.
inline constexpr Event<TouchEvent> MOVE{"move"};
/// Reaches the stage also when the finger lifts outside the window.
inline constexpr Event<TouchEvent> RELEASE{"release"};
/// Follows a release on the target of the press.
inline constexpr Event<TouchEvent> CLICK{"click"};
/// Follows a second click on the same target, soon after the first and near it.
inline constexpr Event<TouchEvent> DOUBLE_CLICK{"doubleClick"};

/// A turn of the mouse wheel, or a trackpad's scrolling, while no finger is down. It bubbles from the target under the
/// pointer up to the stage until a listener takes it; what nobody takes pinches and twists the gestures there instead.
struct WheelEvent {
    std::shared_ptr<InteractiveObject> target;
    Point stagePosition;
    /// How far a finger's drag would have moved what lies under the pointer, in stage pixels: positive towards the
    /// right and the bottom. A sideways wheel, or Shift with the wheel, gives `x`.
    Point drag;

    /// For a view that scrolls: the wheel is its, and goes no further.
    void take() const { taken = true; }
    mutable bool taken = false;
};

inline constexpr Event<WheelEvent> WHEEL{"wheel"};

/// Makes `object` follow the finger from now on, at the offset it has from it now. `limits` holds its position, in its
/// parent's coordinates, and may be empty. One object is dragged at a time, at most until the finger lifts.
void startDrag(DisplayObject& object, std::optional<Rect> limits = {});
/// Does nothing unless `object` is being dragged.
void stopDrag(const DisplayObject& object);

}  // namespace varnelt::inline platform
