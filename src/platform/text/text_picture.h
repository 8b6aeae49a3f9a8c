#pragma once

#include <QGlyphRun>
#include <QImage>
#include <QPainterPath>
#include <map>
#include <optional>
#include <utility>
#include <vector>

#include "platform/core/account.h"
#include "platform/core/color.h"
#include "platform/render/vector_picture.h"

namespace varnelt::inline platform {

/// Glyphs as outlines, and colour emoji, which have none, as images. Qt's own text drawing is of no use here: it snaps
/// small glyphs to pixels and keeps a bitmap of every size that it has seen. Private to the platform.
class TextPicture final : public VectorPicture {
public:
    /// `scale` takes a `Typeface`'s units to the picture's.
    TextPicture(Color color, double scale, bool thickened, std::optional<Rect> clip);

    /// Only before the picture is handed on. `origin` is the left end of the baseline.
    void addLine(const QList<QGlyphRun>& runs, Point origin);

    Rect inkBounds() const override;
    void paint(QPainter& painter) const override;
    void paintExactly(QPainter& painter, const ExactFill& fill) const override;

private:
    /// Those that lie within `reach`, in the picture's units.
    void paintEmoji(QPainter& painter, const QRectF& reach) const;

    struct Emoji {
        QImage image;
        QRectF place;
    };
    struct Outline {
        QPainterPath path;
        QRectF bounds;  ///< With the thickening.
    };

    /// A glyph's picture and where it lies at the em's size, read once however often the text holds it: reading it
    /// decodes it.
    struct EmojiGlyph {
        QImage image;
        QRectF bounds;
    };
    const EmojiGlyph& emojiGlyph(const QRawFont& font, quint32 glyph);

    /// The outlines and the emoji's pictures, to the account of the work that made them.
    Charge charge_;
    Color color_;
    double scale_;
    double strokeWidth_;
    std::optional<Rect> clip_;
    std::vector<Outline> outlines_;
    std::vector<Emoji> emoji_;
    std::map<std::pair<QString, quint32>, EmojiGlyph> emojiGlyphs_;
    QRectF ink_;
};

}  // namespace varnelt::inline platform
