#pragma once

#include <optional>
#include <vector>

#include "document/style/fill.h"
#include "platform/image/bitmap_data.h"

namespace varnelt::canvas {

/// Pixels and where they lie.
struct PlacedPicture {
    BitmapData pixels;
    Point position;
};

/// A drop shadow's pixels, and the rectangle that they cover in the coordinates of what casts it.
struct ShadowPicture {
    BitmapData pixels;
    Rect area;
    /// The pixels' size against the area's: a wide blur is made at half the size, where it looks the same.
    double scale = 1;
};

/// The soft shadow of some pictures: a colour fill paints them in its colour, a gradient in its gradient, one box for
/// each picture; a pattern leaves them their own colours. The blur is in pixels on each axis. The fill's alpha is not
/// applied: it is for whoever shows the shadow. None when nothing casts one.
std::optional<ShadowPicture> renderShadow(const std::vector<PlacedPicture>& casters, const document::Fill& fill,
                                          Point blur);

}  // namespace varnelt::canvas
