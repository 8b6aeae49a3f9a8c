#pragma once

#include "platform/image/pixels/plane.h"

namespace varnelt::inline platform::pixels {

/// A box of at least 1 × 1 pixels. Where it covers part of a pixel, that pixel counts in part.
struct BlurBox {
    double width = 1;
    double height = 1;
    int passes = 1;
};

/// Whatever lies outside the plane counts as transparent.
void blur(Target target, const BlurBox& box);
void blur(Plane<Alpha> target, const BlurBox& box);

}  // namespace varnelt::inline platform::pixels
