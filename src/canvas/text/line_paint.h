#pragma once

#include <vector>

#include "document/style/fill.h"
#include "platform/image/bitmap_data.h"

namespace varnelt::canvas {

/// What a gradient's translucent stops do where they are painted.
enum class StopAlpha {
    /// They fade towards white over the glyphs, which keep their own coverage: a text's face.
    OverWhite,
    /// They let through what lies below: an outline, a shadow.
    Translucent,
};

/// Paints `line` with `fill` and keeps its coverage. A colour fill changes nothing: the glyphs were drawn in its
/// colour. For a pattern, the tile is scaled to the line's height and repeats from its top left, and whatever the
/// pattern leaves transparent shows white. Returns the frames of an animated pattern, each painted alike, the last of
/// which `line` now shows; for anything else, none.
std::vector<BitmapData> paintLine(BitmapData& line, const document::Fill& fill, StopAlpha stops);

/// Every pixel in `color`, each with its own alpha.
void tintLine(BitmapData& line, Color color);

}  // namespace varnelt::canvas
