#pragma once

#include <memory>

#include "platform/core/geometry.h"

namespace varnelt::inline platform {

class InteractiveObject;

/// The topmost interactive object at a point of the stage; the stage itself when there is none.
///
/// Content that cannot be a target (a bitmap, a shape, an object that is switched off) lets the touch through to the
/// interactive siblings under it, and otherwise counts for the nearest container that is switched on.
std::shared_ptr<InteractiveObject> touchTargetAt(Point stagePosition);

}  // namespace varnelt::inline platform
