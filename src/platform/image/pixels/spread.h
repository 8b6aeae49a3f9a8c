#pragma once

#include "platform/image/pixels/plane.h"

namespace varnelt::inline platform::pixels {

/// Grows the shape in `target` by `reach` pixels in every direction, at a cost that does not depend on the reach.
/// The result is solid, but for a rim `softness` pixels wide (at least 1) over which it fades out.
void spread(Plane<Alpha> target, double reach, double softness);

}  // namespace varnelt::inline platform::pixels
