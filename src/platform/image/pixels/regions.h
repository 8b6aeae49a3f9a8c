#pragma once

#include <optional>

#include "platform/image/pixels/plane.h"

/// Loops in which a pixel's neighbours count.
namespace varnelt::inline platform::pixels {

/// Around all pixels whose alpha is not 0.
std::optional<Rect> visibleBounds(Source source);

/// Spreads from (x, y), which lies inside, across edges but not across corners.
void floodFill(Target target, int x, int y, Pixel pixel);

/// Averages each block of 2 × 2. The sides of `target` are half those of `source`, rounded up.
void halve(Target target, Source source);

}  // namespace varnelt::inline platform::pixels
