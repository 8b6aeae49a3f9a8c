/*
 * Converts packed RGB colours to HSB and HSL, and HSL back to RGB. Both conversions from RGB start
 * from `spreadOf`, which finds the hue and the extreme channels; the way back computes each
 * channel separately with `channelAt`.
 */
#include "context/drawing/color_utils.h"

#include <algorithm>
#include <cmath>

#include "platform/core/arithmetic.h"

namespace varnelt::context {
namespace {

/// What both hue-based models are made from.
struct Spread {
    double degrees;
    double min;  ///< The weakest channel, 0..1.
    double max;
};

Spread spreadOf(Color color) {
    const double red = ColorUtils::extractRed(color);
    const double green = ColorUtils::extractGreen(color);
    const double blue = ColorUtils::extractBlue(color);
    const auto [min, max] = std::minmax({red, green, blue});
    const double range = max - min;

    double degrees = 0;
    // A grey has no hue, and the branches below would divide by zero.
    if (range == 0) {
        degrees = 0;
    } else if (max == red) {
        // Adding 360 keeps the hue from going negative: 0xFF0080 gives about -30, which becomes
        // 330.
        degrees = (green - blue) / range * 60 + (green < blue ? 360 : 0);
    } else if (max == green) {
        degrees = (blue - red) / range * 60 + 120;
    } else {
        degrees = (red - green) / range * 60 + 240;
    }
    return {degrees, min / 255, max / 255};
}

double channelAt(double hue, double low, double high) {
    // Wraps the hue into 0..1, since `hsl2rgb` passes values a third above and below its own: -1/3
    // becomes 2/3.
    hue -= std::floor(hue);
    if (hue < 1.0 / 6) return low + (high - low) * 6 * hue;
    if (hue < 1.0 / 2) return high;
    if (hue < 2.0 / 3) return low + (high - low) * (2.0 / 3 - hue) * 6;
    return low;
}

}  // namespace

Hsb ColorUtils::rgb2hsb(Color color) {
    const auto [degrees, min, max] = spreadOf(color);
    return {roundHalfUp(degrees), max == 0 ? 0 : roundHalfUp((max - min) / max * 100), roundHalfUp(max * 100)};
}

Hsl ColorUtils::rgb2hsl(Color color) {
    const auto [degrees, min, max] = spreadOf(color);
    // Greys skip the division, whose divisor would be 0 for black and white.
    return {degrees / 360, max == min ? 0 : (max - min) / (1 - std::abs(max + min - 1)), (max + min) / 2};
}

Color ColorUtils::hsl2rgb(double h, double s, double l) {
    const double high = l < 0.5 ? l * (1 + s) : l + s - l * s;
    const double low = 2 * l - high;
    const auto channel = [&](double hue) -> Color {
        // The clamp keeps a channel within its eight bits; a larger value would spill into its
        // neighbour when they are joined.
        return std::clamp(roundHalfUp(channelAt(hue, low, high) * 255), 0, 255);
    };
    // Hue 0 with s = 1 and l = 0.5 gives high 1 and low 0: red is read at 1/3 and gets 255, green
    // at 0 and blue at 2/3 get 0.
    return channel(h + 1.0 / 3) << 16 | channel(h) << 8 | channel(h - 1.0 / 3);
}

}  // namespace varnelt::context
