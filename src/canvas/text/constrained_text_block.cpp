#include "canvas/text/constrained_text_block.h"

#include <algorithm>

namespace varnelt::canvas {
namespace {

/// Words are separated by each of these alone; line breaks stay inside the words.
bool separates(char c) {
    return c == ' ' || c == '\t' || c == '\v' || c == '\f';
}

bool endsInBreak(const std::string& text) {
    return !text.empty() && (text.back() == '\n' || text.back() == '\r');
}

}  // namespace

void ConstrainedTextBlock::setFormat(const TextFormat& format) {
    format_ = format;
    setFontSize(format.size);
    field().setFormat(format_);
}

void ConstrainedTextBlock::setText(std::string text) {
    while (!text.empty() && text.back() == '\t') text.pop_back();
    text_ = std::move(text);
    words_ = {{}};
    for (const char c : text_) {
        if (separates(c)) {
            words_.emplace_back();
        } else {
            words_.back() += c;
        }
    }
}

Result<void> ConstrainedTextBlock::invalidate() {
    autofill ? fill() : fitLines();
    return renderLines(lineSpecs(), {1, 1}, offsetY * fontSizeK());
}

void ConstrainedTextBlock::setSize(int size) {
    format_.size = size;
    setFontSize(size);
    field().setFormat(format_);
}

/// From a size that fits, it climbs to the first that does not and settles one below; from one that does not, it
/// falls to the first that fits. It stops at size 1, and climbs no higher than what the box could ever hold.
void ConstrainedTextBlock::fill() {
    const int ceiling = std::max(1, toIntSize(2 * box_.height));
    int size = std::clamp(fontSize(), 1, ceiling);
    bool startedByFailure = false;
    for (int step = 0;; ++step) {
        const Pass pass = layWords(size, false);
        const bool lastStep = step >= MAX_STEPS;
        if (pass == Pass::Overflow) {
            if (size <= 1 || lastStep) {
                layWords(size, true);
                return;
            }
            --size;
            startedByFailure = true;
        } else if (pass == Pass::Full || startedByFailure || lastStep || size >= ceiling) {
            return;
        } else {
            ++size;
        }
    }
}

/// Words join with one space, or none after a line break; a word goes to a new line where the line would grow too
/// wide. Unless `forced`, the pass gives up on a word too wide for a line of its own, or on a text too high.
ConstrainedTextBlock::Pass ConstrainedTextBlock::layWords(int size, bool forced) {
    setSize(size);
    TextField& text = field();
    text.setWordWrap(false);
    text.setAutoSize(false);
    text.setWidth(box_.width);
    text.setHeight(box_.height);

    const double width = box_.width - MARGIN;
    const double height = box_.height - MARGIN;
    std::string laid;
    for (std::size_t i = 0; i < words_.size(); ++i) {
        const std::string& word = words_[i];
        const auto joined = [&](std::string_view gap) { return std::string(laid).append(gap).append(word); };
        std::string next = joined(i == 0 || endsInBreak(laid) ? "" : " ");
        text.setText(next);
        if (text.textWidth() > width && i > 0) {
            next = joined("\n");
            text.setText(next);
        }
        if (!forced && (text.textWidth() > width || text.textHeight() > height)) return Pass::Overflow;
        laid = std::move(next);
    }
    const double laidHeight = text.textHeight();
    return laidHeight < height ? Pass::Room : laidHeight == height ? Pass::Full : Pass::Overflow;
}

/// The text's own lines, as wide as the box at most and then as high.
void ConstrainedTextBlock::fitLines() {
    TextField& text = field();
    text.setWordWrap(false);
    text.setAutoSize(true);
    text.setText(text_);

    int steps = 0;
    int size = std::max(1, fontSize());
    const auto resize = [&](int by) {
        size += by;
        ++steps;
        setSize(size);
    };
    const auto mayStep = [&] { return steps <= MAX_STEPS; };
    setSize(size);
    if (text.textWidth() > box_.width) {
        while (text.textWidth() >= box_.width && size > 1 && mayStep()) resize(-1);
    } else if (text.textWidth() < box_.width) {
        while (text.textWidth() <= box_.width && mayStep()) resize(1);
        if (size > 1 && text.textWidth() > box_.width) resize(-1);
    }
    if (text.textHeight() > box_.height) {
        while (text.textHeight() >= box_.height && size > 1 && mayStep()) resize(-1);
    }
}

/// Each line without a space that begins it, nor one that ends the text, and with the field's gutters beside it.
std::vector<LineBlock::LineSpec> ConstrainedTextBlock::lineSpecs() {
    const TextField& text = field();
    const double k = fontSizeK();
    const auto& lines = text.lines();
    std::vector<LineSpec> specs;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const TextLine& line = lines[i];
        const auto spaceAt = [&](int index) {
            const auto bounds = text.charBounds(index);
            return bounds ? bounds->width : 0.0;
        };
        const double lead = line.text.starts_with(' ') ? spaceAt(line.firstIndex) : 0;
        const double trail =
            line.text.size() > 1 && line.text.ends_with(' ') ? spaceAt(line.firstIndex + textLength(line.text) - 1) : 0;
        const double width = std::min(box_.width, line.width) + offsetW * k - lead - trail + 2 * TextField::GUTTER;
        const double height = line.height + (i + 1 == lines.size() ? offsetH * k : 0);
        specs.push_back({{line.x - TextField::GUTTER + lead - offsetX * k, line.y}, {width, height}});
    }
    return specs;
}

}  // namespace varnelt::canvas
