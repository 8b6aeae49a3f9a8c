#pragma once

#include "platform/core/geometry.h"

class QPainter;

namespace varnelt::inline platform {

/// Content that Qt draws at any scale: laid-out text, or a piece of a movie. It never changes once made, so the
/// renderer may keep pixels of it. Private to the platform.
class VectorPicture {
public:
    virtual ~VectorPicture() = default;

    /// Holds everything that `paint` touches.
    virtual Rect inkBounds() const = 0;
    /// Called on the app's thread only.
    virtual void paint(QPainter& painter) const = 0;
};

}  // namespace varnelt::inline platform
