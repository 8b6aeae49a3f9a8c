#include "platform/text/text_picture.h"

#include <QPainter>
#include <QRawFont>
#include <cmath>

#include "platform/render/qt_geometry.h"
#include "platform/text/typeface.h"

namespace varnelt::inline platform {
namespace {

constexpr double THICKENING = Typeface::EM / 28.0;
/// About the size at which emoji fonts store their pictures.
constexpr double EMOJI_SCALE = 128.0 / Typeface::EM;
/// In pixels: how far the stroke's outline may stray from the true one.
constexpr double STROKE_CURVE_THRESHOLD = 1.0 / 64;

bool holdsPictures(const QRawFont& font) {
    return !font.fontTable("CBLC").isEmpty();
}

void drawEmoji(QPainter& painter, const QImage& image, const QRectF& place) {
    // The painter's smoothing aliases when it reduces by much.
    const double pixels = place.width() * std::sqrt(std::abs(painter.transform().determinant()));
    const bool reduces = pixels < image.width();
    painter.drawImage(place, reduces ? image.scaledToWidth(int(pixels) + 1, Qt::SmoothTransformation) : image);
}

}  // namespace

TextPicture::TextPicture(Color color, double scale, bool thickened, std::optional<Rect> clip)
    : color_(color), scale_(scale), strokeWidth_(thickened ? THICKENING * scale : 0), clip_(clip) {}

void TextPicture::addLine(const QList<QGlyphRun>& runs, Point origin) {
    QPainterPath outline;
    outline.setFillRule(Qt::WindingFill);
    for (const QGlyphRun& run : runs) {
        const QRawFont font = run.rawFont();
        const bool pictures = holdsPictures(font);
        const QList<quint32> glyphs = run.glyphIndexes();
        const QList<QPointF> positions = run.positions();
        for (qsizetype i = 0; i < glyphs.size(); ++i) {
            const QTransform toPlace(scale_, 0, 0, scale_, origin.x + positions[i].x() * scale_,
                                     origin.y + positions[i].y() * scale_);
            if (!pictures) {
                outline.addPath(toPlace.map(font.pathForGlyph(glyphs[i])));
                continue;
            }
            const QImage image = font.alphaMapForGlyph(glyphs[i], QRawFont::PixelAntialiasing,
                                                       QTransform::fromScale(EMOJI_SCALE, EMOJI_SCALE));
            if (!image.hasAlphaChannel()) continue;
            emoji_.push_back({image, toPlace.mapRect(font.boundingRect(glyphs[i]))});
            ink_ |= emoji_.back().place;
        }
    }
    if (outline.isEmpty()) return;
    ink_ |= outline.controlPointRect().adjusted(-strokeWidth_, -strokeWidth_, strokeWidth_, strokeWidth_);
    outlines_.push_back(std::move(outline));
}

Rect TextPicture::inkBounds() const {
    return clip_ ? toRect(ink_).intersected(*clip_) : toRect(ink_);
}

void TextPicture::paint(QPainter& painter) const {
    if (clip_ && !toQt(*clip_).contains(ink_)) painter.setClipRect(toQt(*clip_), Qt::IntersectClip);
    const QBrush brush(QColor::fromRgb(color_));
    for (const QPainterPath& outline : outlines_) {
        painter.fillPath(outline, brush);
        if (strokeWidth_ > 0) {
            painter.strokePath(outline, QPen(brush, strokeWidth_, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        }
    }
    paintEmoji(painter);
}

void TextPicture::paintExactly(QPainter& painter, const ExactFill& fill) const {
    if (clip_ && !toQt(*clip_).contains(ink_)) painter.setClipRect(toQt(*clip_), Qt::IntersectClip);
    std::vector<QPainterPath> shapes = outlines_;
    if (strokeWidth_ > 0) {
        QPainterPathStroker stroker;
        stroker.setWidth(strokeWidth_);
        stroker.setCapStyle(Qt::RoundCap);
        stroker.setJoinStyle(Qt::RoundJoin);
        // As close to the curves as painting at sixteen times the size would keep.
        const double scale = std::sqrt(std::abs(painter.combinedTransform().determinant()));
        stroker.setCurveThreshold(STROKE_CURVE_THRESHOLD / (scale > 0 ? scale : 1));
        for (const QPainterPath& outline : outlines_) shapes.push_back(stroker.createStroke(outline));
    }
    fill(shapes, QBrush(QColor::fromRgb(color_)));
    paintEmoji(painter);
}

void TextPicture::paintEmoji(QPainter& painter) const {
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    for (const Emoji& emoji : emoji_) drawEmoji(painter, emoji.image, emoji.place);
}

}  // namespace varnelt::inline platform
