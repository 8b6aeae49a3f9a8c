#pragma once

#include "platform/core/geometry.h"

namespace varnelt::document {

/// Where a layer lies. Lengths are in template pixels, which are those of the background as fitted.
class Placement {
public:
    /// From the background's top left. This is what is saved.
    double originalX = 0;
    double originalY = 0;
    /// A negative scale mirrors the layer inside its own box.
    double scaleX = 1;
    double scaleY = 1;
    /// Degrees clockwise.
    double rotation = 0;

    /// The same position from the top left of the crop window, which the canvas gives to `setOffset`.
    double x() const { return originalX - offset_.x; }
    double y() const { return originalY - offset_.y; }
    Point position() const { return {x(), y()}; }
    void setX(double x) { originalX = x + offset_.x; }
    void setY(double y) { originalY = y + offset_.y; }
    void setPosition(Point position) {
        setX(position.x);
        setY(position.y);
    }

    Point offset() const { return offset_; }
    void setOffset(Point offset) { offset_ = offset; }

    friend bool operator==(const Placement&, const Placement&) = default;

private:
    Point offset_;
};

}  // namespace varnelt::document
