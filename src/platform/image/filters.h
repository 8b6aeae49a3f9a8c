#pragma once

#include "platform/core/color.h"
#include "platform/core/geometry.h"

namespace varnelt::inline platform {

/// A box blur. Its cost does not depend on the amounts.
struct BlurFilter {
    /// The box's size in pixels, fractions included; 1 or less leaves that axis sharp.
    double blurX = 4;
    double blurY = 4;
    int passes = 1;  ///< 1 to 3; three come close to a Gaussian.

    /// `rect` grown by the whole pixels that the filter reaches on each side.
    Rect grow(const Rect& rect) const;
};

/// The source's alpha, blurred, multiplied by `strength` and coloured, under the source.
struct GlowFilter {
    Color color = 0x000000;
    double alpha = 1;
    BlurFilter blur;
    double strength = 2;
    /// Spreads equally far in all directions, where a box would reach further along the diagonals. The reach
    /// is half the larger amount of `blur` for each pass, with a smooth edge. Outlines need this to be even.
    bool round = false;

    Rect grow(const Rect& rect) const;
};

}  // namespace varnelt::inline platform
