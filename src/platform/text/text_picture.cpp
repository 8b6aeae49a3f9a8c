#include "platform/text/text_picture.h"

#include <QPainter>
#include <QRawFont>
#include <cmath>

#include "platform/core/bounds.h"
#include "platform/render/area_painting.h"
#include "platform/render/qt_geometry.h"
#include "platform/text/emoji_pictures.h"
#include "platform/text/typeface.h"

namespace varnelt::inline platform {
namespace {

constexpr double THICKENING = Typeface::EM / 28.0;
/// What an element of an outline holds, in bytes.
constexpr std::int64_t ELEMENT_BYTES = 24;
/// Of a run of touching glyphs, as many as are filled as one outline: a word of one script, of any length, is cut
/// only past this.
constexpr int MOST_GLYPHS_TOGETHER = bounds::GLYPHS_TOGETHER;
/// In pixels: how far the stroke's outline may stray from the true one.
constexpr double STROKE_CURVE_THRESHOLD = 1.0 / 64;

bool holdsPictures(const QRawFont& font) {
    return !font.fontTable("CBLC").isEmpty();
}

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

void TextPicture::addLine(const QList<QGlyphRun>& runs, Point origin, const Typeface& typeface) {
    // Glyphs that touch are filled as one outline, so that no seam shows where strokes of a joined script meet; glyphs
    // apart are outlines of their own. A scanline costs the square of the edges that it crosses in one outline, so a
    // line filled as one took milliseconds.
    QPainterPath outline;
    QRectF reach;
    int glyphsIn = 0;
    const auto close = [&] {
        if (outline.isEmpty()) return;
        charge_.grow(outline.elementCount() * ELEMENT_BYTES);
        chargeWork(outline.elementCount() * Account::Rates::OUTLINE);
        const QRectF bounds =
            outline.controlPointRect().adjusted(-strokeWidth_, -strokeWidth_, strokeWidth_, strokeWidth_);
        ink_ |= bounds;
        // A painter path has no move constructor; swapped into its place, it is not copied.
        outlines_.push_back({{}, bounds});
        outlines_.back().path.swap(outline);
        outline = QPainterPath();
        reach = {};
        glyphsIn = 0;
    };
    // Glyphs closer than this, in the picture's units, may share a pixel, and count as touching.
    const double apart = 2 + strokeWidth_;
    const std::size_t emojiBefore = emoji_.size();
    for (const QGlyphRun& run : runs) {
        const QRawFont font = run.rawFont();
        const bool pictures = holdsPictures(font);
        const QList<quint32> glyphs = run.glyphIndexes();
        const QList<QPointF> positions = run.positions();
        for (qsizetype i = 0; i < glyphs.size(); ++i) {
            const QTransform toPlace(scale_, 0, 0, scale_, origin.x + positions[i].x() * scale_,
                                     origin.y + positions[i].y() * scale_);
            if (!pictures) {
                QPainterPath glyph = toPlace.map(typeface.outlineOf(font, glyphs[i]));
                if (glyph.isEmpty()) continue;
                const QRectF bounds = glyph.controlPointRect();
                if (glyphsIn >= MOST_GLYPHS_TOGETHER ||
                    !bounds.adjusted(-apart, -apart, apart, apart).intersects(reach))
                    close();
                if (outline.isEmpty()) outline.setFillRule(Qt::WindingFill);
                outline.addPath(glyph);
                reach |= bounds;
                ++glyphsIn;
                continue;
            }
            const auto [bounds, width] = EmojiPictures::instance().shapeOf(font, glyphs[i]);
            if (width == 0) continue;
            emoji_.push_back({emojiFontOf(font), glyphs[i], width, toPlace.mapRect(bounds)});
            ink_ |= emoji_.back().place;
        }
    }
    close();
    charge_.grow(std::int64_t((emoji_.size() - emojiBefore) * sizeof(Emoji)));
}

std::size_t TextPicture::emojiFontOf(const QRawFont& font) {
    const auto known = std::ranges::find(emojiFonts_, font);
    if (known != emojiFonts_.end()) return std::size_t(known - emojiFonts_.begin());
    emojiFonts_.push_back(font);
    return emojiFonts_.size() - 1;
}

Rect TextPicture::inkBounds() const {
    return clip_ ? toRect(ink_).intersected(*clip_) : toRect(ink_);
}

void TextPicture::paint(QPainter& painter) const {
    if (clip_ && !toQt(*clip_).contains(ink_)) painter.setClipRect(toQt(*clip_), Qt::IntersectClip);
    // A line's picture is painted from the whole text, so only what lands in it is drawn.
    const QRectF reach = reachOf(painter);
    const QBrush brush(QColor::fromRgb(color_));
    chargeWork(std::int64_t(outlines_.size() + emoji_.size()) * Account::Rates::OUTLINE);
    for (const auto& [outline, bounds] : outlines_) {
        if (!reach.intersects(bounds)) continue;
        chargeWork(outline.elementCount() * Account::Rates::OUTLINE);
        if (strokeWidth_ == 0 && render::fillByArea(painter, outline, color_)) continue;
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
    chargeWork(std::int64_t(outlines_.size() + emoji_.size()) * Account::Rates::OUTLINE);
    for (const auto& [outline, bounds] : outlines_) {
        if (!reach.intersects(bounds)) continue;
        chargeWork(outline.elementCount() * Account::Rates::OUTLINE);
        shapes.push_back(outline);
        if (strokeWidth_ > 0) shapes.push_back(stroker.createStroke(outline));
    }
    fill(shapes, QBrush(QColor::fromRgb(color_)));
    paintEmoji(painter, reach);
}

void TextPicture::paintEmoji(QPainter& painter, const QRectF& reach) const {
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    const double toDevice = std::sqrt(std::abs(painter.transform().determinant()));
    EmojiPictures& pictures = EmojiPictures::instance();
    for (const Emoji& emoji : emoji_) {
        if (!reach.intersects(emoji.place)) continue;
        // Reduced beforehand where it is drawn smaller than its own size: the painter's smoothing aliases there.
        const double pixels = emoji.place.width() * toDevice;
        const int width = pixels >= emoji.width ? EmojiPictures::OWN_WIDTH : int(pixels) + 1;
        const QImage image = pictures.picture(emojiFonts_[emoji.font], emoji.glyph, width);
        if (!image.isNull()) painter.drawImage(emoji.place, image);
    }
}

}  // namespace varnelt::inline platform
