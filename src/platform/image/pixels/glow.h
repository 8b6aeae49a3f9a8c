#pragma once

#include "platform/image/pixels/plane.h"

namespace varnelt::inline platform::pixels {

Buffer<Alpha> alphaChannel(Source source);

/// Lays `color` under `target`, as far as `coverage` times `strength` says.
void underlay(Target target, Plane<const Alpha> coverage, double strength, Pixel color);

}  // namespace varnelt::inline platform::pixels
