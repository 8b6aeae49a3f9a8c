#include "platform/text/typeface.h"

#include <QTextBoundaryFinder>
#include <QTextLayout>
#include <algorithm>
#include <atomic>

#include "platform/core/account.h"
#include "platform/core/bounds.h"

namespace varnelt::inline platform {
namespace {

/// Named before the host's other fallbacks, some of which have the same characters in black and white.
constexpr auto EMOJI_FAMILY = "Noto Color Emoji";
/// Some fonts claim less height than these need.
constexpr auto TALL_ASCII = "bdfghjklpqtyAJQ019!?\"',(";
/// Fitting a text into a box measures the same few hundred lines over and over.
constexpr qsizetype MAX_REMEMBERED_LINES = bounds::REMEMBERED_LINES;
/// Of the glyphs of all the texts in one font: a script has at most a few hundred that its texts use.
constexpr qsizetype MAX_REMEMBERED_OUTLINES = bounds::REMEMBERED_OUTLINES;
std::atomic<std::int64_t> outlinesReadFromFonts = 0;
/// Within what Qt's fixed-point numbers hold.
constexpr double MAX_LINE_WIDTH = bounds::LINE_WIDTH;

QFont fontAtEm(const QString& family, int weight, bool italic) {
    QFont font;
    font.setFamilies({family, EMOJI_FAMILY});
    font.setPixelSize(Typeface::EM);
    font.setWeight(QFont::Weight(weight));
    font.setItalic(italic);
    font.setHintingPreference(QFont::PreferNoHinting);
    return font;
}

constexpr char16_t EMOJI_PRESENTATION = 0xFE0F;
constexpr char16_t KEYCAP = 0x20E3;

/// A cluster of characters that is drawn as one colour emoji. Those of the planes beyond the first, and those asked to
/// show as emoji, are.
bool isEmoji(QStringView cluster) {
    if (cluster.isEmpty()) return false;
    const char32_t first = QChar::surrogateToUcs4(cluster[0], cluster.size() > 1 ? cluster[1] : QChar());
    return (cluster[0].isHighSurrogate() && first >= 0x1F000) || cluster.contains(QChar(EMOJI_PRESENTATION)) ||
           cluster.contains(QChar(KEYCAP));
}

bool mayHoldEmoji(const QString& text) {
    return std::ranges::any_of(text, [](QChar unit) {
        return unit.isHighSurrogate() || unit == QChar(EMOJI_PRESENTATION) || unit == QChar(KEYCAP);
    });
}

bool holdsRightToLeft(const QString& text) {
    return std::ranges::any_of(text, [](QChar unit) {
        switch (unit.direction()) {
            case QChar::DirR:
            case QChar::DirAL:
            case QChar::DirRLE:
            case QChar::DirRLO:
            case QChar::DirRLI: return true;
            default: return false;
        }
    });
}

/// The text cut where its emoji begin and end: each emoji alone, and what lies between them whole. Empty when it
/// holds none. Qt reads the picture of each emoji again for every text that it measures or shapes with it, so texts
/// are measured and shaped by these pieces, each of which is remembered.
std::vector<QString> emojiPieces(const QString& text) {
    std::vector<QString> pieces;
    if (!mayHoldEmoji(text)) return pieces;
    QTextBoundaryFinder clusters(QTextBoundaryFinder::Grapheme, text);
    qsizetype plain = 0;
    bool any = false;
    for (qsizetype start = 0, end = clusters.toNextBoundary(); end > start;
         start = end, end = clusters.toNextBoundary()) {
        const QStringView cluster = QStringView(text).sliced(start, end - start);
        if (!isEmoji(cluster)) continue;
        any = true;
        if (start > plain) pieces.push_back(text.sliced(plain, start - plain));
        pieces.push_back(cluster.toString());
        plain = end;
    }
    // A single emoji is measured and shaped as it is.
    if (!any || (pieces.size() == 1 && plain == text.size())) return {};
    if (plain < text.size()) pieces.push_back(text.sliced(plain));
    return pieces;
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
    if (const std::vector<QString> pieces = emojiPieces(text); !pieces.empty()) {
        // Advances add up: nothing kerns or joins across an emoji.
        for (const QString& piece : pieces) {
            const Extent part = measure(piece);
            extent = {extent.width + part.width, std::max(extent.ascent, part.ascent),
                      std::max(extent.descent, part.descent)};
        }
    } else {
        chargeWork(text.size() * Account::Rates::GLYPH);
        extent.width = std::max(0.0, metrics_.horizontalAdvance(text));
        if (std::ranges::any_of(text, [](QChar unit) { return unit.unicode() > 0x7F; })) extent = holding(extent, text);
    }
    if (measured_.size() >= MAX_REMEMBERED_LINES) measured_.clear();
    measured_.insert(text, extent);
    return extent;
}

std::vector<int> Typeface::wrap(const QString& paragraph, double width) const {
    chargeWork(paragraph.size() * Account::Rates::GLYPH);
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
    QList<QGlyphRun> runs;
    const std::vector<QString> pieces =
        line.rightToLeft || holdsRightToLeft(line.text) ? std::vector<QString>{} : emojiPieces(line.text);
    if (pieces.empty()) {
        chargeWork(line.text.size() * Account::Rates::GLYPH);
        const ShapedLine shaped(line, font_);
        runs = shaped->glyphRuns();
        for (QGlyphRun& run : runs) {
            QList<QPointF> positions = run.positions();
            for (QPointF& position : positions) position.ry() -= shaped->ascent();
            run.setPositions(positions);
        }
    } else {
        // From left to right, each piece where the advances of those before it end.
        double x = 0;
        for (const QString& piece : pieces) {
            for (QGlyphRun run : glyphs({piece, false})) {
                QList<QPointF> positions = run.positions();
                for (QPointF& position : positions) position.rx() += x;
                run.setPositions(positions);
                runs.push_back(std::move(run));
            }
            x += measure(piece).width;
        }
    }
    if (shaped_.size() >= MAX_REMEMBERED_LINES) shaped_.clear();
    shaped_.insert(key, runs);
    return runs;
}

QPainterPath Typeface::outlineOf(const QRawFont& font, quint32 glyph) const {
    const QPair<QRawFont, quint32> key(font, glyph);
    if (const auto known = outlines_.constFind(key); known != outlines_.cend()) return *known;
    ++outlinesReadFromFonts;
    QPainterPath outline = font.pathForGlyph(glyph);
    if (outlines_.size() >= MAX_REMEMBERED_OUTLINES) outlines_.clear();
    outlines_.insert(key, outline);
    return outline;
}

std::int64_t Typeface::outlinesRead() {
    return outlinesReadFromFonts;
}

}  // namespace varnelt::inline platform
