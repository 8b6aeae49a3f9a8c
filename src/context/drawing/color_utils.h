#pragma once

#include "platform/core/color.h"

namespace varnelt::context {

/// Hue in degrees; saturation and brightness in per cent.
struct Hsb {
    int h = 0, s = 0, b = 0;

    friend constexpr bool operator==(Hsb, Hsb) = default;
};

/// Each from 0 to 1.
struct Hsl {
    double h = 0, s = 0, l = 0;
};

struct ColorUtils {
    static constexpr int extractRed(Color color) { return static_cast<int>(color >> 16 & 0xFF); }
    static constexpr int extractGreen(Color color) { return static_cast<int>(color >> 8 & 0xFF); }
    static constexpr int extractBlue(Color color) { return static_cast<int>(color & 0xFF); }
    static constexpr bool isMonochrome(Color color) {
        return extractRed(color) == extractGreen(color) && extractGreen(color) == extractBlue(color);
    }

    static Hsb rgb2hsb(Color color);
    /// The inverse of `hsl2rgb`.
    static Hsl rgb2hsl(Color color);
    /// Each from 0 to 1.
    static Color hsl2rgb(double h, double s, double l);
};

}  // namespace varnelt::context
