#pragma once

#include <string>
#include <vector>

#include "canvas/text/line_block.h"

namespace varnelt::canvas {

/// A callout's text, fitted into a box in screen pixels by its font size, which it finds one pixel at a time.
/// It breaks lines between words by itself, or keeps only the text's own breaks.
///
/// Its callers set the box and the rest, call `invalidate()`, and then either `drawOutline` or `removeOutline`.
class ConstrainedTextBlock : public LineBlock {
public:
    /// The margin inside the box that words break at, in fill mode.
    static constexpr double MARGIN = 4;
    /// How often the search may change the size, in either mode.
    static constexpr int MAX_STEPS = 1000;

    /// Whether lines break between words; otherwise only the text's own breaks count.
    bool autofill = true;

    void setConstraintWidth(double width) { box_.width = width; }
    void setConstraintHeight(double height) { box_.height = height; }
    /// Where the next search starts, in whole pixels.
    void setFormat(const TextFormat& format);
    /// A trailing run of tabs is dropped.
    void setText(std::string text);

    /// Searches the size, lays the text out and paints the face. A text that fits at no size is drawn at size 1, as
    /// much of it as the box shows; it fails only when memory runs out, and then shows no lines.
    Result<void> invalidate();

    const std::vector<std::string>& words() const { return words_; }

private:
    enum class Pass { Room, Full, Overflow };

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
    Pass layWords(int size, bool forced);
    void setSize(int size);
    std::vector<LineSpec> lineSpecs();

    Size box_;
    TextFormat format_;
    std::string text_;
    std::vector<std::string> words_;
    /// Measures the paragraphs of a text one at a time, in the field's format.
    std::shared_ptr<TextField> paragraph_ = std::make_shared<TextField>();
};

}  // namespace varnelt::canvas
