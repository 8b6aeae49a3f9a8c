#include "platform/text/typeface.h"

#include <QTextLayout>
#include <algorithm>

namespace varnelt::inline platform {
namespace {

/// Named before the host's other fallbacks, some of which have the same characters in black and white.
constexpr auto EMOJI_FAMILY = "Noto Color Emoji";
/// Some fonts claim less height than these need.
constexpr auto TALL_ASCII = "bdfghjklpqtyAJQ019!?\"',(";
/// Fitting a text into a box measures the same few hundred lines over and over.
constexpr qsizetype MAX_REMEMBERED_LINES = 4096;
/// Within what Qt's fixed-point numbers hold.
constexpr double MAX_LINE_WIDTH = 8e6;

QFont fontAtEm(const QString& family, int weight, bool italic) {
    QFont font;
    font.setFamilies({family, EMOJI_FAMILY});
    font.setPixelSize(Typeface::EM);
    font.setWeight(QFont::Weight(weight));
    font.setItalic(italic);
    font.setHintingPreference(QFont::PreferNoHinting);
    return font;
}

/// One unbroken line with its left end at 0.
class ShapedLine {
public:
    ShapedLine(const Typeface::Line& line, const QFont& font) : layout_(line.text, font) {
        QTextOption option(Qt::AlignLeft | Qt::AlignAbsolute);
        option.setWrapMode(QTextOption::NoWrap);
        option.setFlags(QTextOption::IncludeTrailingSpaces);
        option.setTextDirection(line.rightToLeft ? Qt::RightToLeft : Qt::LeftToRight);
        layout_.setTextOption(option);
        layout_.setCacheEnabled(true);
        layout_.beginLayout();
        line_ = layout_.createLine();
        layout_.endLayout();
    }

    const QTextLine* operator->() const { return &line_; }

private:
    QTextLayout layout_;
    QTextLine line_;
};

}  // namespace

Typeface::Typeface(const QString& family, int weight, bool italic, bool thickened)
    : font_(fontAtEm(family, weight, italic)),
      metrics_(font_),
      thickened_(thickened),
      asciiHeight_(holding({0, metrics_.ascent(), metrics_.descent()}, TALL_ASCII)) {}

Typeface::Extent Typeface::holding(Extent extent, const QString& text) const {
    const QRectF ink = metrics_.tightBoundingRect(text);
    return {extent.width, std::max(extent.ascent, -ink.top()), std::max(extent.descent, ink.bottom())};
}

Typeface::Extent Typeface::measure(const QString& text) const {
    if (const auto known = measured_.constFind(text); known != measured_.cend()) return *known;

    Extent extent = asciiHeight_;
    extent.width = std::max(0.0, metrics_.horizontalAdvance(text));
    if (std::ranges::any_of(text, [](QChar unit) { return unit.unicode() > 0x7F; })) extent = holding(extent, text);
    if (measured_.size() >= MAX_REMEMBERED_LINES) measured_.clear();
    measured_.insert(text, extent);
    return extent;
}

std::vector<int> Typeface::wrap(const QString& paragraph, double width) const {
    QTextOption option;
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    QTextLayout layout(paragraph, font_);
    layout.setTextOption(option);
    layout.setCacheEnabled(true);

    std::vector<int> lengths;
    layout.beginLayout();
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        line.setLineWidth(std::clamp(width, 0.0, MAX_LINE_WIDTH));
        lengths.push_back(line.textLength());
    }
    layout.endLayout();
    return lengths;
}

Typeface::Span Typeface::spanOf(const Line& line, int index) const {
    const ShapedLine shaped(line, font_);
    const double leading = shaped->cursorToX(index, QTextLine::Leading);
    const double trailing = shaped->cursorToX(index, QTextLine::Trailing);
    return {std::min(leading, trailing), std::max(leading, trailing)};
}

QList<QGlyphRun> Typeface::glyphs(const Line& line) const {
    const QPair<QString, bool> key(line.text, line.rightToLeft);
    if (const auto known = shaped_.constFind(key); known != shaped_.cend()) return *known;
    const ShapedLine shaped(line, font_);
    QList<QGlyphRun> runs = shaped->glyphRuns();
    for (QGlyphRun& run : runs) {
        QList<QPointF> positions = run.positions();
        for (QPointF& position : positions) position.ry() -= shaped->ascent();
        run.setPositions(positions);
    }
    if (shaped_.size() >= MAX_REMEMBERED_LINES) shaped_.clear();
    shaped_.insert(key, runs);
    return runs;
}

}  // namespace varnelt::inline platform
