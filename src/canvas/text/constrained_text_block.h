#pragma once

#include <string>
#include <vector>

#include "canvas/text/line_block.h"
#include "platform/core/bounds.h"

namespace varnelt::canvas {

/// A callout's text, fitted into a box by its font size, in whole pixels. It breaks lines between words by itself, or
/// keeps only the text's own breaks.
///
/// The box, the sizes and the margins are in the units of the layout, which its caller keeps the same at every zoom;
/// the lines are drawn `renderScale` times larger. So the text breaks at the same places on screen, at any zoom and
/// detail, as in a picture saved at any size: glyphs scale linearly, and the layout is the same one.
///
/// Its callers set the box and the rest, call `invalidate()`, and then either `drawOutline` or `removeOutline`.
class ConstrainedTextBlock : public LineBlock {
public:
    /// The margin inside the box that words break at, in fill mode.
    static constexpr double MARGIN = 4;
    /// How often the search of the text's own lines may change the size.
    static constexpr int MAX_STEPS = bounds::FITTING_STEPS;

    /// Whether lines break between words; otherwise only the text's own breaks count.
    bool autofill = true;

    void setConstraintWidth(double width) { box_.width = width; }
    void setConstraintHeight(double height) { box_.height = height; }
    /// Pixels drawn per unit of the layout, on both axes. Lengths that the block shows, its lines' and outlines',
    /// are in pixels; it changes no line break.
    void setRenderScale(double scale) { renderScale_ = scale; }
    double renderScale() const { return renderScale_; }
    /// Where the next search starts, in whole pixels.
    void setFormat(const TextFormat& format);
    /// A trailing run of tabs is dropped.
    void setText(std::string text);

    /// Searches the size, lays the text out and paints the face. A text that fits at no size is drawn at size 1, as
    /// much of it as the box shows; it fails only when memory runs out, and then shows no lines. `fontSizeK()` is
    /// then that of the size found, in the units of the layout.
    Result<void> invalidate();

    const std::vector<std::string>& words() const { return words_; }

private:
    /// How wide and how high the field would lay a text out.
    struct Extent {
        double width = 0;
        double height = 0;
    };
    /// A text measured up to the paragraph that it ends with, which starts at `last`.
    struct Measured {
        Extent whole;
        Extent before;
        std::size_t last = 0;
    };
    Measured measureLaid(const std::string& text, const Measured& known);

    void fill();
    void fitLines();
    bool layWords(int size, bool forced);
    void setSize(int size);
    std::vector<LineSpec> lineSpecs();

    Size box_;
    double renderScale_ = 1;
    TextFormat format_;
    std::string text_;
    std::vector<std::string> words_;
    /// Measures the paragraphs of a text one at a time, in the field's format.
    std::shared_ptr<TextField> paragraph_ = std::make_shared<TextField>();
};

}  // namespace varnelt::canvas
