#include "canvas/text/constrained_text_block.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <optional>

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
    const double scale = std::isfinite(renderScale_) && renderScale_ > 0 ? renderScale_ : 0;
    return renderLines(lineSpecs(), {scale, scale}, offsetY * fontSizeK() * scale);
}

void ConstrainedTextBlock::setSize(int size) {
    format_.size = size;
    setFontSize(size);
    field().setFormat(format_);
}

/// The largest size at which the words fit, from 1 to the most that the box could ever hold; or size 1, as much of
/// the text as shows, when none does. A larger size only makes every line wider, so that no line holds more words, and
/// every line higher: past the first size that does not fit, none does. So the size is found from where the search
/// starts by steps that double, and then by halving, where steps of one pixel would settle.
void ConstrainedTextBlock::fill() {
    const int ceiling = std::max(1, toIntSize(2 * box_.height));
    const int start = std::clamp(fontSize(), 1, ceiling);
    std::optional<int> laidAt;
    const auto fits = [&](int size) {
        const bool fitting = layWords(size, false);
        laidAt = fitting ? std::optional(size) : std::nullopt;
        return fitting;
    };
    // Sizes at which the words fit and do not: `fitting` below `failing`, 0 for none that fits yet.
    std::int64_t fitting = 0;
    std::int64_t failing = std::int64_t(ceiling) + 1;
    if (fits(start)) {
        fitting = start;
        for (std::int64_t step = 1; fitting < ceiling; step *= 2) {
            const std::int64_t probe = std::min<std::int64_t>(ceiling, fitting + step);
            if (!fits(int(probe))) {
                failing = probe;
                break;
            }
            fitting = probe;
        }
    } else {
        failing = start;
        for (std::int64_t step = 1; failing > 1; step *= 2) {
            const std::int64_t probe = std::max<std::int64_t>(1, failing - step);
            if (fits(int(probe))) {
                fitting = probe;
                break;
            }
            failing = probe;
        }
    }
    if (fitting == 0) {
        layWords(1, true);
        return;
    }
    while (failing - fitting > 1) {
        const std::int64_t middle = fitting + (failing - fitting) / 2;
        (fits(int(middle)) ? fitting : failing) = middle;
    }
    if (laidAt != fitting) layWords(int(fitting), false);
}

/// Words join with one space, or none after a line break; a word goes to a new line where the line would grow too
/// wide. Whether they fit: unless `forced`, the pass gives up on a word too wide for a line of its own, or on a text
/// too high.
bool ConstrainedTextBlock::layWords(int size, bool forced) {
    setSize(size);
    TextField& text = field();
    text.setWordWrap(false);
    text.setAutoSize(false);
    text.setWidth(box_.width);
    text.setHeight(box_.height);
    paragraph_->setFormat(text.format());
    paragraph_->setWordWrap(false);
    paragraph_->setAutoSize(false);
    paragraph_->setWidth(box_.width);
    paragraph_->setHeight(box_.height);

    const double width = box_.width - MARGIN;
    const double height = box_.height - MARGIN;
    std::string laid;
    Measured known;
    for (std::size_t i = 0; i < words_.size(); ++i) {
        const std::string& word = words_[i];
        const auto joined = [&](std::string_view gap) { return std::string(laid).append(gap).append(word); };
        std::string next = joined(i == 0 || endsInBreak(laid) ? "" : " ");
        Measured measured = measureLaid(next, known);
        if (measured.whole.width > width && i > 0) {
            next = joined("\n");
            measured = measureLaid(next, known);
        }
        if (!forced && (measured.whole.width > width || measured.whole.height > height)) {
            text.setText(std::move(next));
            return false;
        }
        laid = std::move(next);
        known = measured;
    }
    text.setText(laid);
    return known.whole.height <= height;
}

/// The field lays a text out paragraph by paragraph, each on its own: the text is as wide as its widest paragraph and
/// as high as all their lines, one on the other. So a word costs the measuring of the paragraph that it joins, and the
/// sums come out exactly as the field's own. `known` is what was measured of the text that `text` lengthens.
ConstrainedTextBlock::Measured ConstrainedTextBlock::measureLaid(const std::string& text, const Measured& known) {
    Measured measured{.whole = known.before, .before = known.before, .last = known.last};
    std::size_t start = known.last;
    // A line feed after a carriage return ends the same line.
    if (start > 0 && start < text.size() && text[start - 1] == '\r' && text[start] == '\n') measured.last = ++start;
    for (;;) {
        const std::size_t end = std::min(text.find_first_of("\r\n", start), text.size());
        paragraph_->setText(text.substr(start, end - start));
        Extent extent = measured.before;
        extent.width = std::max(extent.width, paragraph_->textWidth());
        for (const TextLine& line : paragraph_->lines()) extent.height += line.height;
        if (end == text.size()) {
            measured.whole = extent;
            measured.last = start;
            return measured;
        }
        measured.before = extent;
        start = end + (text.compare(end, 2, "\r\n") == 0 ? 2 : 1);
    }
}

/// The text's own lines, as wide as the box at most and then as high. From where the search starts it climbs while the
/// text is no wider than the box, and settles one below the first size that is; or falls while it is as wide or wider;
/// then falls while the text is as high as the box or higher. It changes the size at most `MAX_STEPS` times, once more
/// to settle, and climbs no higher than what the box could ever hold.
///
/// The text's own lines are laid out at a size and scaled, so its width and height only grow with the size: each run
/// of steps ends where it would one pixel at a time, found by halving rather than by laying every line out at every
/// size on the way.
void ConstrainedTextBlock::fitLines() {
    TextField& text = field();
    text.setWordWrap(false);
    text.setAutoSize(true);
    text.setText(text_);

    const int ceiling = std::max(1, toIntSize(2 * box_.height));
    int steps = 0;
    int size = std::max(1, fontSize());
    setSize(size);
    const auto widthAt = [&](int at) {
        setSize(at);
        return text.textWidth();
    };
    const auto heightAt = [&](int at) {
        setSize(at);
        return text.textHeight();
    };
    // Steps by `by` while `goesOn` holds of the size and the size may still move towards `last`, as a loop of single
    // steps would, and leaves the size where that loop would.
    const auto walk = [&](int by, int last, const auto& goesOn) {
        const int most = std::max(0, std::min((last - size) * by, MAX_STEPS + 1 - steps));
        const auto holds = [&](int moves) { return goesOn(size + moves * by); };
        // It stops after `most` moves, or after the fewest that leave `goesOn` failing.
        int stops = most;
        if (!holds(0)) {
            stops = 0;
        } else {
            int held = 0;
            for (int probe = 1; held < most; probe = std::min(most, 2 * probe)) {
                if (!holds(probe)) {
                    int failed = probe;
                    while (failed - held > 1) {
                        const int middle = held + (failed - held) / 2;
                        (holds(middle) ? held : failed) = middle;
                    }
                    stops = failed;
                    break;
                }
                held = probe;
            }
        }
        size += stops * by;
        steps += stops;
        setSize(size);
    };

    const double width = widthAt(size);
    if (width > box_.width) {
        walk(-1, 1, [&](int at) { return widthAt(at) >= box_.width; });
    } else if (width < box_.width) {
        walk(1, std::max(size, ceiling), [&](int at) { return widthAt(at) <= box_.width; });
        if (size > 1 && text.textWidth() > box_.width) {
            ++steps;
            setSize(--size);
        }
    }
    if (heightAt(size) > box_.height) walk(-1, 1, [&](int at) { return heightAt(at) >= box_.height; });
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
