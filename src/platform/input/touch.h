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

/// Makes `object` follow the finger from now on, at the offset it has from it now. `limits` holds its position, in its
/// parent's coordinates, and may be empty. One object is dragged at a time, at most until the finger lifts.
void startDrag(DisplayObject& object, std::optional<Rect> limits = {});
/// Does nothing unless `object` is being dragged.
void stopDrag(const DisplayObject& object);

}  // namespace varnelt::inline platform
