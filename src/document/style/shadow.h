#pragma once

#include "context/context.h"
#include "document/style/fill.h"

namespace varnelt::document {

/// A drop shadow. The fields are what the sliders show and what is saved; the functions are what is drawn.
struct Shadow {
    static constexpr double MAX_BLUR = 25;  ///< dp
    static constexpr double MAX_SPREAD = 0.2;
    static constexpr double DISTANCE = 2;

    /// A colour or a gradient. Its alpha is the shadow's opacity.
    Fill fill = Fill::plain(0x000000, 0);
    Point positionOriginal{1, 1};
    double spreadOriginal = 0;   ///< 0..1
    double blurOriginal = 0.18;  ///< 0..1

    bool hasShadow() const { return fill.alpha > 0; }
    Point position() const { return positionOriginal * DISTANCE; }
    /// The shadow's scale against what casts it.
    double spread() const { return 1 + spreadOriginal * MAX_SPREAD; }
    /// Pixels.
    double blur() const { return blurOriginal * dp(MAX_BLUR); }
};

}  // namespace varnelt::document
