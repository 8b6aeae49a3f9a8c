#pragma once

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>

namespace varnelt::inline platform {

/// Cuts the fraction. NaN and infinity give 0; what an int cannot hold saturates.
inline int toInt(double value) {
    if (!std::isfinite(value)) return 0;
    using Limits = std::numeric_limits<int>;
    return static_cast<int>(std::clamp<double>(value, Limits::min(), Limits::max()));
}

/// Truncates and then shifts, so -101 gives -51. Everything that is centred on whole pixels is centred with this.
inline int halve(double value) {
    return toInt(value) >> 1;
}

/// Takes halves upward, so -2.5 gives -2 where `std::round` gives -3.
inline int roundHalfUp(double value) {
    return toInt(std::floor(value + 0.5));
}

constexpr double toRadians(double degrees) {
    return degrees * std::numbers::pi / 180;
}

constexpr double toDegrees(double radians) {
    return radians * 180 / std::numbers::pi;
}

}  // namespace varnelt::inline platform
