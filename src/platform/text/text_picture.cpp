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

/// The pictures of one painting reduced to the widths at which it draws them, each made once.
class ReducedEmoji {
public:
    void draw(QPainter& painter, const QImage& image, const QRectF& place) {
        // The painter's smoothing aliases when it reduces by much.
        const double pixels = place.width() * std::sqrt(std::abs(painter.transform().determinant()));
        if (pixels >= image.width()) return painter.drawImage(place, image);
        const int width = int(pixels) + 1;
        auto [known, added] = reduced_.try_emplace({image.cacheKey(), width});
        if (added) known->second = image.scaledToWidth(width, Qt::SmoothTransformation);
        painter.drawImage(place, known->second);
    }

private:
    std::map<std::pair<qint64, int>, QImage> reduced_;
};

/// What the painter can change, in the picture's units; all of it when it does not say.
QRectF reachOf(const QPainter& painter) {
    const QPaintDevice* device = painter.device();
    constexpr double everywhere = 1e300;
    if (!device) return QRectF(QPointF(-everywhere, -everywhere), QPointF(everywhere, everywhere));
    if (!painter.transform().isInvertible()) return {};
    QRectF reach = painter.transform().inverted().mapRect(QRectF(0, 0, device->width(), device->height()));
    if (painter.hasClipping()) reach &= painter.clipBoundingRect();
    return reach;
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
            const auto& [image, bounds] = emojiGlyph(font, glyphs[i]);
            if (!image.hasAlphaChannel()) continue;
            emoji_.push_back({image, toPlace.mapRect(bounds)});
            ink_ |= emoji_.back().place;
        }
    }
    if (outline.isEmpty()) return;
    const QRectF bounds = outline.controlPointRect().adjusted(-strokeWidth_, -strokeWidth_, strokeWidth_, strokeWidth_);
    ink_ |= bounds;
    // A painter path has no move constructor; swapped into its place, it is not copied.
    outlines_.push_back({{}, bounds});
    outlines_.back().path.swap(outline);
}

const TextPicture::EmojiGlyph& TextPicture::emojiGlyph(const QRawFont& font, quint32 glyph) {
    auto [known, added] = emojiGlyphs_.try_emplace({font.familyName() + u'/' + font.styleName(), glyph});
    if (added) {
        known->second = {
            font.alphaMapForGlyph(glyph, QRawFont::PixelAntialiasing, QTransform::fromScale(EMOJI_SCALE, EMOJI_SCALE)),
            font.boundingRect(glyph)};
    }
    return known->second;
}

Rect TextPicture::inkBounds() const {
    return clip_ ? toRect(ink_).intersected(*clip_) : toRect(ink_);
}

void TextPicture::paint(QPainter& painter) const {
    if (clip_ && !toQt(*clip_).contains(ink_)) painter.setClipRect(toQt(*clip_), Qt::IntersectClip);
    // A line's picture is painted from the whole text, so only what lands in it is drawn.
    const QRectF reach = reachOf(painter);
    const QBrush brush(QColor::fromRgb(color_));
    for (const auto& [outline, bounds] : outlines_) {
        if (!reach.intersects(bounds)) continue;
        painter.fillPath(outline, brush);
        if (strokeWidth_ > 0) {
            painter.strokePath(outline, QPen(brush, strokeWidth_, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        }
    }
    paintEmoji(painter, reach);
}

void TextPicture::paintExactly(QPainter& painter, const ExactFill& fill) const {
    if (clip_ && !toQt(*clip_).contains(ink_)) painter.setClipRect(toQt(*clip_), Qt::IntersectClip);
    const QRectF reach = reachOf(painter);
    QPainterPathStroker stroker;
    stroker.setWidth(strokeWidth_);
    stroker.setCapStyle(Qt::RoundCap);
    stroker.setJoinStyle(Qt::RoundJoin);
    // As close to the curves as painting at sixteen times the size would keep.
    const double scale = std::sqrt(std::abs(painter.combinedTransform().determinant()));
    stroker.setCurveThreshold(STROKE_CURVE_THRESHOLD / (scale > 0 ? scale : 1));
    std::vector<QPainterPath> shapes;
    for (const auto& [outline, bounds] : outlines_) {
        if (!reach.intersects(bounds)) continue;
        shapes.push_back(outline);
        if (strokeWidth_ > 0) shapes.push_back(stroker.createStroke(outline));
    }
    fill(shapes, QBrush(QColor::fromRgb(color_)));
    paintEmoji(painter, reach);
}

void TextPicture::paintEmoji(QPainter& painter, const QRectF& reach) const {
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    ReducedEmoji reduced;
    for (const Emoji& emoji : emoji_) {
        if (reach.intersects(emoji.place)) reduced.draw(painter, emoji.image, emoji.place);
    }
}

}  // namespace varnelt::inline platform
