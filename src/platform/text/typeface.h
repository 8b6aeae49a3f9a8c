#pragma once

#include <QFont>
#include <QFontMetricsF>
#include <QGlyphRun>
#include <QHash>
#include <QPainterPath>
#include <QRawFont>
#include <cstdint>
#include <vector>

namespace varnelt::inline platform {

/// Shapes single lines in one font. Everything is measured at one large size and only multiplied afterwards, so text
/// scales linearly, and what was measured for one size serves all others. Private to the platform.
class Typeface {
public:
    /// The size of the em in all that this class takes and gives.
    static constexpr int EM = 512;

    /// Text without breaks or other control characters, and the direction of the paragraph that it is from.
    struct Line {
        QString text;
        bool rightToLeft = false;
    };
    struct Extent {
        double width = 0;  ///< Trailing spaces included.
        double ascent = 0;
        double descent = 0;
    };
    struct Span {
        double left = 0;
        double right = 0;
    };

    /// `thickened` asks whoever draws the glyphs to make up for a missing bold file.
    Typeface(const QString& family, int weight, bool italic, bool thickened);

    const QFont& font() const { return font_; }
    bool thickened() const { return thickened_; }

    /// As high as the font, and higher where accents, emoji or other scripts need it: callers cut lines out by it.
    Extent measure(const QString& text) const;
    /// The lengths of the lines that a paragraph breaks into.
    std::vector<int> wrap(const QString& paragraph, double width) const;
    /// Where the character at `index` lies, from the line's left end.
    Span spanOf(const Line& line, int index) const;
    /// Placed from the left end of the baseline.
    QList<QGlyphRun> glyphs(const Line& line) const;
    /// The outline of a glyph of one of the runs that `glyphs` gave, at the origin. Remembered: a character that no
    /// font of the host has comes in a font of boxes, whose outline Qt draws into a picture and traces again each time
    /// it is asked, some milliseconds a glyph, and a text in a script without a font is all such glyphs.
    QPainterPath outlineOf(const QRawFont& font, quint32 glyph) const;
    /// How many outlines were read from fonts in this run, by every typeface.
    static std::int64_t outlinesRead();

private:
    /// Grows `extent` to the height of the glyphs of `text`.
    Extent holding(Extent extent, const QString& text) const;

    QFont font_;
    QFontMetricsF metrics_;
    bool thickened_;
    Extent asciiHeight_;
    mutable QHash<QString, Extent> measured_;
    /// Shaping a line of emoji decodes every one of its pictures, so each line is shaped once.
    mutable QHash<QPair<QString, bool>, QList<QGlyphRun>> shaped_;
    mutable QHash<QPair<QRawFont, quint32>, QPainterPath> outlines_;
};

}  // namespace varnelt::inline platform
