#pragma once

#include <cstdint>

namespace varnelt::inline platform {

/// 0xRRGGBB.
using Color = std::uint32_t;
/// 0xAARRGGBB with straight (not premultiplied) alpha.
using Argb = std::uint32_t;

constexpr Argb opaqueArgb(Color color) {
    return 0xFF000000 | color;
}

/// Each channel becomes channel × multiplier + offset, on a scale of 0..255. Alpha is kept.
struct ColorTransform {
    double redMultiplier = 1, greenMultiplier = 1, blueMultiplier = 1;
    double redOffset = 0, greenOffset = 0, blueOffset = 0;

    /// Shows every pixel in `color`.
    static constexpr ColorTransform tint(Color color) {
        return {0, 0, 0, double(color >> 16 & 0xFF), double(color >> 8 & 0xFF), double(color & 0xFF)};
    }
    static constexpr ColorTransform multiply(double factor) { return {factor, factor, factor}; }

    constexpr bool isIdentity() const { return *this == ColorTransform{}; }

    friend constexpr bool operator==(const ColorTransform&, const ColorTransform&) = default;
};

}  // namespace varnelt::inline platform
