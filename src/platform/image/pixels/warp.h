#pragma once

#include "platform/image/pixels/plane.h"

namespace varnelt::inline platform::pixels {

/// Lays `source` over `target`, filtered between four pixels and with anti-aliased edges.
/// `matrix` leads from the source's pixels to the target's; `alpha` runs from 0 to 1.
void warp(Target target, Source source, const Matrix& matrix, double alpha);

}  // namespace varnelt::inline platform::pixels
