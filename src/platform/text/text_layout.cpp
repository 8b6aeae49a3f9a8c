/*
 * Breaks a text into lines, measures them and gives each its place. The constructor splits at line
 * breaks, `addParagraph` wraps and measures, `addLine` scales to pixels, and `place` runs last
 * because alignment needs the widths of all lines. `lines_` and `shapings_` grow together, and one
 * index serves both. Measures come from the typeface in its own units, and `scale_` turns them
 * into pixels, which is why a second layout can reuse them at another size.
 */
#include "platform/text/text_layout.h"

#include "platform/core/bounds.h"
#include "platform/text/font_registry.h"
#include "platform/text/text_picture.h"

namespace varnelt::inline platform {
namespace {

constexpr double GUTTER = TextField::GUTTER;
/// A longer paragraph may be wider than Qt can measure, so it is broken even in a field that does not wrap.
constexpr qsizetype MAX_UNBROKEN_LENGTH = bounds::UNBROKEN_CHARACTERS;
/// What a line holds beside its text, and each unit of text in its line and its shaping, in bytes.
constexpr std::int64_t LINE_BYTES = 256;
constexpr std::int64_t UNIT_BYTES = 24;
/// Keeps a text on one line in a field that was given exactly its width.
constexpr double WRAP_TOLERANCE = 1e-6;

/// Tabs and other control characters show as spaces; to Qt, some of them would end the line.
QString printable(QString text) {
    // Replaces unit for unit, so that an index into the result is also one into the original.
    for (QChar& unit : text) {
        const char16_t code = unit.unicode();
        const bool isControl = code < 0x20 || (code >= 0x7F && code < 0xA0);
        if (isControl || code == QChar::LineSeparator || code == QChar::ParagraphSeparator) unit = u' ';
    }
    return text;
}

QString withoutTrailingSpaces(QString text) {
    while (!text.isEmpty() && text.back().isSpace()) text.chop(1);
    return text;
}

double alignmentShare(TextAlign align) {
    return align == TextAlign::Left ? 0 : align == TextAlign::Center ? 0.5 : 1;
}

}  // namespace

TextLayout::TextLayout(const std::string& text, const TextFormat& format, std::optional<double> fieldWidth,
                       bool wordWrap)
    : typeface_(FontRegistry::instance().typeface(format)),
      scale_(std::isfinite(format.size) ? std::max(0.0, format.size) / Typeface::EM : 0),
      text_(text),
      wrapped_(wordWrap) {
    std::optional<double> wrapWidth;
    // The room between the gutters, in the typeface's units. A scale of 0, from a size that is
    // zero, negative or not finite, would divide by zero, and so turns wrapping off.
    if (wordWrap && fieldWidth && scale_ > 0) wrapWidth = (*fieldWidth - 2 * GUTTER) / scale_ + WRAP_TOLERANCE;

    const QString units = QString::fromStdString(text);
    // What is shaped for the first time is charged where it is shaped; every unit is laid out from it here.
    chargeWork(units.size() * Account::Rates::CHARACTER);
    const std::u16string_view view(reinterpret_cast<const char16_t*>(units.constData()), units.size());
    // Runs once more when `start` equals the length, so an empty text has one line and "a\n" has
    // two, the second empty.
    for (std::size_t start = 0; start <= view.size();) {
        const std::size_t end = std::min(view.find_first_of(u"\r\n", start), view.size());
        addParagraph(units.sliced(qsizetype(start), qsizetype(end - start)), int(start), end < view.size(), wrapWidth);
        // CRLF is one break but two units: in "ab\r\ncd" the second line starts at index 4,
        // although the first line's text is "ab\n".
        start = end + (view.substr(end).starts_with(u"\r\n") ? 2 : 1);
    }
    place(format, fieldWidth);
    charge_.grow(units.size() * UNIT_BYTES + std::int64_t(lines_.size()) * LINE_BYTES);
}

void TextLayout::addParagraph(const QString& text, int firstIndex, bool endsInBreak, std::optional<double> wrapWidth) {
    const QString shown = printable(text);
    // Taken from the whole paragraph, so that its wrapped lines share one direction, whatever each
    // holds by itself.
    const bool rightToLeft = shown.isRightToLeft();
    const bool breaks = shown.size() > MAX_UNBROKEN_LENGTH ||
                        (wrapWidth && !shown.isEmpty() && typeface_->measure(shown).width > *wrapWidth);
    // Without a wrap width only the paragraph's length calls for breaks, so HUGE_VAL leaves the
    // width open. An empty paragraph takes the other branch and yields one line of length 0, on
    // which `lines_.back()` below relies.
    const auto lengths = breaks ? typeface_->wrap(shown, wrapWidth.value_or(HUGE_VAL)) : std::vector{int(shown.size())};

    int start = 0;
    for (const int length : lengths) {
        const QString part = shown.mid(start, length);
        const Typeface::Extent extent = typeface_->measure(part);
        // If a wrapped part measures 30 with its trailing spaces and 24 without, 6 hang. In an
        // unbroken paragraph trailing spaces count as text.
        const double hanging = breaks ? extent.width - typeface_->measure(withoutTrailingSpaces(part)).width : 0;
        // The line keeps the original characters, tabs included; only the shaping sees them as
        // spaces.
        addLine(text.mid(start, length).toStdString(), firstIndex + start,
                {.line = {part, rightToLeft}, .extent = extent, .hangingUnits = hanging});
        start += length;
    }
    if (endsInBreak) lines_.back().text += '\n';
}

void TextLayout::addLine(std::string text, int firstIndex, const Shaping& shaping) {
    const Typeface::Extent& extent = shaping.extent;
    lines_.push_back({.text = std::move(text),
                      .firstIndex = firstIndex,
                      .width = extent.width * scale_,
                      .height = (extent.ascent + extent.descent) * scale_,
                      .ascent = extent.ascent * scale_,
                      .descent = extent.descent * scale_});
    shapings_.push_back(shaping);
    // A shaping copied from another layout carries that layout's pixels, so they are worked out
    // again from the units at this scale.
    shapings_.back().hanging = shaping.hangingUnits * scale_;
}

// `wrapped_` stays false, which is right because `rescales` turns wrapped layouts away. The result
// can therefore serve as the source of yet another size.
TextLayout::TextLayout(const TextLayout& shaped, const TextFormat& format, std::optional<double> fieldWidth)
    : typeface_(shaped.typeface_),
      scale_(std::isfinite(format.size) ? std::max(0.0, format.size) / Typeface::EM : 0),
      text_(shaped.text_) {
    lines_.reserve(shaped.lines_.size());
    shapings_.reserve(shaped.shapings_.size());
    for (std::size_t i = 0; i < shaped.lines_.size(); ++i) {
        addLine(shaped.lines_[i].text, shaped.lines_[i].firstIndex, shaped.shapings_[i]);
    }
    place(format, fieldWidth);
    chargeWork(std::int64_t(lines_.size()) * Account::Rates::OUTLINE);
    charge_.grow(std::int64_t(text_.size()) * UNIT_BYTES + std::int64_t(lines_.size()) * LINE_BYTES);
}

bool TextLayout::rescales(const std::string& text, const TextFormat& format, bool wordWrap) const {
    // Typefaces are compared by pointer. A different object for an equal font would only cost a
    // new shaping, not give a wrong layout.
    return !wrapped_ && !wordWrap && text == text_ && FontRegistry::instance().typeface(format) == typeface_;
}

void TextLayout::place(const TextFormat& format, std::optional<double> fieldWidth) {
    // The widest line has to be known before any is aligned, since it is the room when the field
    // has no width.
    for (std::size_t i = 0; i < lines_.size(); ++i) {
        size_.width = std::max(size_.width, lines_[i].width - shapings_[i].hanging);
    }
    const double room = fieldWidth ? *fieldWidth - 2 * GUTTER : size_.width;
    const double leading = std::isfinite(format.leading) ? format.leading : 0;
    double y = 0;
    for (std::size_t i = 0; i < lines_.size(); ++i) {
        TextLine& line = lines_[i];
        const Shaping& shaping = shapings_[i];
        // A line wider than the room gets no spare and starts at the left gutter, whatever its
        // alignment. In a field 100 wide the room is 96, so a line of 40 has 56 to spare: centred
        // it starts at 30, right-aligned at 58.
        const double spare = std::max(0.0, room - (line.width - shaping.hanging));
        // In right-to-left text the hanging spaces lie at the left end, so the line moves left by
        // their width to put its visible part in place.
        line.x = GUTTER + spare * alignmentShare(format.align) - (shaping.line.rightToLeft ? shaping.hanging : 0);
        line.y = GUTTER + y;
        // Leading counts between lines but not after the last: two lines of 14 with leading 2 give
        // 30. The maximum covers a negative leading, which can put a later line's bottom above an
        // earlier one's.
        size_.height = std::max(size_.height, y + line.height);
        y += line.height + leading;
    }
}

std::optional<Rect> TextLayout::charBounds(int index) const {
    if (index < 0) return std::nullopt;
    // The last line that starts at or before the index. There is one, as the first line starts at
    // 0 and negative indexes have left.
    const auto line = std::ranges::upper_bound(lines_, index, {}, &TextLine::firstIndex) - 1;
    const Typeface::Line& shaped = shapings_[line - lines_.begin()].line;
    // The shaped text excludes the break, so an index on it lands here: in "ab\r\ncd" both 2 and 3
    // belong to the first line, which has 2 units.
    if (index - line->firstIndex >= shaped.text.size()) return std::nullopt;
    const auto [left, right] = typeface_->spanOf(shaped, index - line->firstIndex);
    return Rect{line->x + left * scale_, line->y, (right - left) * scale_, line->height};
}

std::shared_ptr<const VectorPicture> TextLayout::picture(Color color, std::optional<Rect> clip) const {
    const auto picture = std::make_shared<TextPicture>(color, scale_, typeface_->thickened(), clip);
    for (std::size_t i = 0; i < lines_.size(); ++i) {
        const Typeface::Line& line = shapings_[i].line;
        if (line.text.isEmpty()) continue;
        chargeWork(line.text.size() * Account::Rates::CHARACTER);
        // Glyphs are set on the baseline, which lies the ascent below the line's top.
        picture->addLine(typeface_->glyphs(line), {lines_[i].x, lines_[i].y + lines_[i].ascent}, *typeface_);
    }
    return picture;
}

}  // namespace varnelt::inline platform
