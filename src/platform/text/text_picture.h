#pragma once

#include <QGlyphRun>
#include <QPainterPath>
#include <QRawFont>
#include <optional>
#include <vector>

#include "platform/core/account.h"
#include "platform/core/color.h"
#include "platform/render/vector_picture.h"

namespace varnelt::inline platform {

class Typeface;

/// Glyphs as outlines, and colour emoji, which have none, as images. Qt's own text drawing is of no use here: it snaps
/// small glyphs to pixels and keeps a bitmap of every size that it has seen. Private to the platform.
class TextPicture final : public VectorPicture {
public:
    /// `scale` takes a `Typeface`'s units to the picture's.
    TextPicture(Color color, double scale, bool thickened, std::optional<Rect> clip);

    /// Only before the picture is handed on. `origin` is the left end of the baseline; the runs are what `typeface`
    /// shaped.
    void addLine(const QList<QGlyphRun>& runs, Point origin, const Typeface& typeface);

    Rect inkBounds() const override;
    void paint(QPainter& painter) const override;
    void paintExactly(QPainter& painter, const ExactFill& fill) const override;

private:
    /// Those that lie within `reach`, in the picture's units.
    void paintEmoji(QPainter& painter, const QRectF& reach) const;

    /// A glyph whose picture the run's `EmojiPictures` keeps, fetched when it is painted.
    struct Emoji {
        std::size_t font;  ///< In `emojiFonts_`.
        quint32 glyph;
        int width;  ///< Of its own picture.
        QRectF place;
    };
    struct Outline {
        QPainterPath path;
        QRectF bounds;  ///< With the thickening.
    };

    std::size_t emojiFontOf(const QRawFont& font);

    /// The outlines and the emoji's pictures, to the account of the work that made them.
    Charge charge_;
    Color color_;
    double scale_;
    double strokeWidth_;
    std::optional<Rect> clip_;
    std::vector<Outline> outlines_;
    std::vector<Emoji> emoji_;
    std::vector<QRawFont> emojiFonts_;
    QRectF ink_;
};

}  // namespace varnelt::inline platform
