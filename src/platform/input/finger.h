#pragma once

#include <memory>
#include <vector>

#include "platform/core/geometry.h"

namespace varnelt::inline platform {

class InteractiveObject;

/// Where one finger is, on the stage.
struct TouchPoint {
    int id = 0;
    Point position;
};

/// A finger that is down.
struct Finger {
    int id = 0;
    Point position;
    /// Where it was when its travel was last accounted for.
    Point anchor;
    /// What it came down on, and then that object's ancestors as they were.
    std::vector<std::weak_ptr<InteractiveObject>> path;
};

}  // namespace varnelt::inline platform
