#pragma once

#include <algorithm>
#include <cmath>

#include "platform/core/geometry.h"

namespace varnelt::document {

inline bool exceeds(Size size, int side) {
    return size.width > side || size.height > side;
}

/// `size` in whole pixels with its longer side made `side`. The other is cut, but not below one pixel.
inline Size fittedInto(Size size, int side) {
    const double longer = std::max({size.width, size.height, 1.0});
    // Multiplying first keeps a whole result whole; a scale factor would lose it a pixel now and then.
    const auto fit = [&](double length) { return std::max(1.0, std::floor(length * side / longer)); };
    return {fit(size.width), fit(size.height)};
}

}  // namespace varnelt::document
