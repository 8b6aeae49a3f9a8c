#pragma once

#include "platform/display/sprite.h"

namespace varnelt::canvas {

/// A one-pixel border of dark dashes and light gaps, which shows on any picture. It takes no touches.
/// Only its four edges have pixels, so a box far larger than the screen costs no more than a small one.
class DashedRectangle : public Sprite {
public:
    /// The border lies `offset` outside the box on every side.
    explicit DashedRectangle(double offset = 0);

    /// Redraws the border for a box with its top left at the origin; the scale stays. Under one pixel nothing shows.
    void setSize(double width, double height);
    void destroy() { graphics().clear(); }

private:
    double offset_;
    BitmapData across_;
    BitmapData down_;
};

}  // namespace varnelt::canvas
