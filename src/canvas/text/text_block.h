#pragma once

#include <string>

#include "canvas/text/line_block.h"

namespace varnelt::canvas {

/// A free text: its own lines, in the format's font and size, drawn at the scale at which they will show, so that they
/// stay sharp at any zoom and in a saved picture. Sizing the text is its view's job, by scale.
///
/// Its callers set what they have, call `invalidate()`, and then either `drawOutline` or `removeOutline`.
class TextBlock : public LineBlock {
public:
    /// Spaces that the font wants before and after every line.
    int leftSpace = 0;
    int rightSpace = 0;

    /// The glyphs are drawn in its colour, and its size counts in whole pixels.
    void setFormat(const TextFormat& format);
    void setText(std::string text) { text_ = std::move(text); }
    /// The scale at which the lines are drawn, on each axis.
    double innerScaleX() const { return innerScale_.x; }
    double innerScaleY() const { return innerScale_.y; }
    void setInnerScaleX(double scale) { innerScale_.x = scale; }
    void setInnerScaleY(double scale) { innerScale_.y = scale; }

    /// Lays the text out into new lines and paints the face. A line too large to hold is drawn smaller, and an empty
    /// one is a pixel wide; it fails only when memory runs out, and then shows no lines.
    Result<void> invalidate();

private:
    std::string text_;
    Point innerScale_{1, 1};
};

}  // namespace varnelt::canvas
