#include "platform/render/area_painting.h"

#include <QPainter>
#include <algorithm>
#include <cmath>
#include <optional>

#include "platform/core/account.h"
#include "platform/core/bounds.h"
#include "platform/image/image_planes.h"
#include "platform/image/pixels/area_fill.h"
#include "platform/render/qt_geometry.h"

namespace varnelt::inline platform::render {
namespace {

/// How far the lines that stand for a curve may stray from it, in pixels: as close as the painter's own filling keeps.
constexpr double CURVE_TOLERANCE = 1.0 / 20;
/// Past this many pixels around one outline, the painter fills it, in bands of its own.
constexpr double MOST_FILLED_BY_AREA = bounds::AREA_FILLED_PIXELS;

/// Where the painter would fill `outline` on a plain image, the pixels that it may change there; none where it
/// blends, turns or clips in a way of its own, or when the outline covers too many pixels.
std::optional<QRect> areaFillWindow(const QPainter& painter, const QPainterPath& outline) {
    auto* image = dynamic_cast<QImage*>(painter.device());
    if (!image || image->format() != QImage::Format_ARGB32_Premultiplied) return std::nullopt;
    if (painter.compositionMode() != QPainter::CompositionMode_SourceOver || painter.opacity() != 1)
        return std::nullopt;
    if (!painter.testRenderHint(QPainter::Antialiasing) || outline.fillRule() != Qt::WindingFill) return std::nullopt;
    // To the image's pixels, its density included.
    const QTransform& transform = painter.deviceTransform();
    if (transform.type() > QTransform::TxScale) return std::nullopt;
    QRect window = transform.mapRect(outline.controlPointRect()).toAlignedRect() & image->rect();
    if (painter.hasClipping()) {
        const QRegion clip = painter.clipRegion();
        if (clip.rectCount() > 1) return std::nullopt;
        window &= transform.mapRect(painter.clipBoundingRect()).toRect();
    }
    if (double(window.width()) * window.height() > MOST_FILLED_BY_AREA) return std::nullopt;
    return window;
}

/// A cubic's span in lines, each within the tolerance of the curve: a line strays at most ¾ of the larger second
/// difference of the control points over the square of the lines.
int linesForCurve(const QPointF& a, const QPointF& b, const QPointF& c, const QPointF& d) {
    const QPointF first = a - 2 * b + c;
    const QPointF second = b - 2 * c + d;
    const double bend = std::sqrt(std::max(QPointF::dotProduct(first, first), QPointF::dotProduct(second, second)));
    return std::clamp(int(std::ceil(std::sqrt(0.75 * bend / CURVE_TOLERANCE))), 1, 256);
}

void fill(QPainter& painter, const QPainterPath& outline, const QRect& window, Color color) {
    const Charge held(std::int64_t(window.width() + 2) * window.height() * std::int64_t(sizeof(float)));
    chargePixels(double(window.width()) * window.height());
    pixels::AreaFill fill(toRect(QRectF(window)));
    const QTransform& transform = painter.deviceTransform();
    const auto at = [&](int i) { return transform.map(QPointF(outline.elementAt(i))); };
    QPointF start;
    QPointF last;
    const auto lineTo = [&](const QPointF& to) {
        fill.line({last.x(), last.y()}, {to.x(), to.y()});
        last = to;
    };
    for (int i = 0; i < outline.elementCount(); ++i) {
        const QPainterPath::Element element = outline.elementAt(i);
        if (element.isMoveTo()) {
            lineTo(start);
            start = last = at(i);
        } else if (element.isLineTo()) {
            lineTo(at(i));
        } else if (element.isCurveTo() && i + 2 < outline.elementCount()) {
            const QPointF from = last;
            const QPointF b = at(i);
            const QPointF c = at(i + 1);
            const QPointF d = at(i + 2);
            i += 2;
            const int lines = linesForCurve(from, b, c, d);
            for (int step = 1; step < lines; ++step) {
                const double t = double(step) / lines;
                const double u = 1 - t;
                lineTo(u * u * u * from + 3 * u * u * t * b + 3 * u * t * t * c + t * t * t * d);
            }
            lineTo(d);
        }
    }
    lineTo(start);
    fill.paint(targetOf(*dynamic_cast<QImage*>(painter.device())), opaqueArgb(color));
}

}  // namespace

bool fillByArea(QPainter& painter, const QPainterPath& outline, Color color) {
    const std::optional<QRect> window = areaFillWindow(painter, outline);
    if (!window) return false;
    if (!window->isEmpty()) fill(painter, outline, *window, color);
    return true;
}

}  // namespace varnelt::inline platform::render
