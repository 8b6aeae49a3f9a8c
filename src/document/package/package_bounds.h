#pragma once

#include <cstddef>

#include "platform/core/result.h"

namespace varnelt::inline platform {
class ZipArchive;
}

namespace varnelt::document {

class LayerModel;
class Theme;

/// What opening one template package may cost. A package past these bounds is refused with the build's error:
/// before anything is decoded where its "theme.xml" and the headers of its pictures tell, and otherwise, for what only
/// loading a layer tells, before that layer reaches the canvas.
struct PackageBounds {
    /// A hundred times the layers of the fullest shipped template, and more than anybody adds by hand.
    static constexpr std::size_t MAX_LAYERS = 500;
    /// Ten times what the text entry lets the user type, in characters.
    static constexpr std::size_t MAX_TEXT = 1500;
    /// Decoded pictures and drawn layers together: 256 MB at four bytes a pixel, fifteen times the largest shipped
    /// template and several times a picture of a 2048² photo with ten layers.
    static constexpr double MAX_PIXELS = 64'000'000;
    /// What a view draws of one layer at most, however far the layer is stretched.
    static constexpr double MAX_DRAWN_PIXELS = 16 << 20;
};

/// Refuses a theme with too many layers or too long a text, or whose background and mask pictures would decode to
/// more than the bound. Answers with the pixels that those pictures take. The error's message is the user's.
Result<double> checkPackage(const Theme& theme, const ZipArchive& package);

/// The pixels that a layer takes once built, beyond those `checkPackage` counted: the picture of a stamp or a
/// cutout, and the artwork of either or of a callout, or a free text, as drawn at the layer's scale.
double builtPixels(const LayerModel& layer);

}  // namespace varnelt::document
