#pragma once

#include <vector>

#include "document/style/fill.h"
#include "platform/image/bitmap_data.h"

namespace varnelt::canvas {

/// The outline of some lines of text: each line's glyphs, grown evenly and roundly by half the width and filled in,
/// painted with the outline's own fill. It only makes pixels; the text block shows them.
class Outline {
public:
    /// Pixels. The glyphs grow by half of it on every side.
    void setOutlineWidth(double width) { outlineWidth_ = width; }
    /// Borrowed from the text's model.
    void setFill(const document::Fill& fill) { fill_ = fill; }
    /// The lines to outline. They stay their owner's.
    void setSourceBitmaps(std::vector<BitmapData> lines) { sources_ = std::move(lines); }

    /// Builds one outline for each line. A line whose outline cannot be made gets an empty one.
    void invalidate();
    /// Erases the lines' glyphs from their outlines, so that a translucent face does not show the outline through.
    void cutFill();

    /// One for each line, centred on it.
    const std::vector<BitmapData>& outlineBitmaps() const { return outlines_; }
    double alpha() const { return fill_.alpha; }

    /// Shows the next frame of an animated pattern.
    void animatePattern();
    void dispose();

private:
    document::Fill fill_;
    double outlineWidth_ = 2;
    std::vector<BitmapData> sources_;
    std::vector<BitmapData> outlines_;
    /// For an animated pattern: each line's frames, the one that shows first.
    std::vector<std::vector<BitmapData>> frames_;
};

/// Moves the first frame of every list to its end, and shows the new first in `shown`.
void turnFrames(std::vector<std::vector<BitmapData>>& frames, std::vector<BitmapData>& shown);

}  // namespace varnelt::canvas
