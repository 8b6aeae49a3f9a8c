/*
 * Turns figures and paints into paths and brushes for Qt's painter, both already carried through
 * the matrix to device pixels. A `PlacedFigure` does its placing in the constructor: the stroke
 * width is scaled first, because the placing of rectangles and points then rounds it and lines the
 * path up by half of it. `outline` relies on that stored path, width and join. Paints take a
 * separate way through `brushOf`, where a brush without a style means that there is nothing to
 * paint.
 */
#include "platform/render/figures.h"

#include <QPainterPathStroker>

#include "platform/core/account.h"
#include "platform/core/arithmetic.h"
#include "platform/image/bitmap_access.h"
#include "platform/render/device_space.h"

namespace varnelt::inline platform::render {
namespace {

QColor colorOf(Color color, double alpha) {
    QColor result{QRgb(color)};
    // An alpha of 0.5 gives 127.5 and so 128; values outside 0 to 1 are held to the ends.
    result.setAlpha(std::clamp(roundHalfUp(alpha * 255), 0, 255));
    return result;
}

QGradientStops stopsOf(const GradientPaint& paint) {
    // Sorted here, and blended into the painter's ramp each time the brush paints.
    chargeWork(std::int64_t(paint.stops.size()) * Account::Rates::STOP);
    QGradientStops stops;
    for (const GradientStop& stop : paint.stops) {
        // Ratios run from 0 to 255: 51 becomes 0.2, and 300 becomes 1. A NaN fails the comparison
        // and becomes 0.
        stops.append({stop.ratio > 0 ? std::min(stop.ratio / 255, 1.0) : 0, colorOf(stop.color, stop.alpha)});
    }
    // Stable, so that stops at one ratio keep their given order, which decides the colour on
    // either side of a hard edge.
    std::ranges::stable_sort(stops, {}, &QGradientStop::first);
    // Qt keeps one colour for each position, and two stops in one place are a hard edge: set them a hair apart.
    constexpr double GAP = 1e-6;
    const auto count = double(stops.size());
    // The division keeps the shifted stops within 1: of two stops at 1, the last lands at 1.000001
    // / 1.000002.
    for (qsizetype i = 0; i < stops.size(); ++i)
        stops[i].first = (stops[i].first + double(i) * GAP) / (1 + count * GAP);
    return stops;
}

QBrush transformed(QBrush brush, const Matrix& matrix) {
    if (!isDrawable(matrix)) return {};
    brush.setTransform(toQt(matrix));
    return brush;
}

struct BrushMaker {
    const Matrix& matrix;

    QBrush operator()(std::monostate) const { return {}; }

    QBrush operator()(const SolidPaint& paint) const {
        return paint.alpha > 0 ? QBrush(colorOf(paint.color, paint.alpha)) : QBrush();
    }

    QBrush operator()(const BitmapPaint& paint) const {
        if (!paint.tile) return {};
        Matrix placement = paint.matrix.then(matrix);
        // Only the offset is rounded, so tiles start on a pixel boundary while scale and rotation
        // stay: 10.4 becomes 10.
        placement.tx = snapped(placement.tx);
        placement.ty = snapped(placement.ty);
        return transformed(BitmapAccess::read(paint.tile), placement);
    }

    QBrush operator()(const GradientPaint& paint) const {
        if (paint.stops.empty()) return {};
        // Laid out in a unit square around the origin. The angle turns it there, before the
        // stretch onto the box, so a box that is not square slants the ramp too. A box without
        // width or height flattens the matrix, and `transformed` then gives no brush.
        QGradient gradient = QLinearGradient(-0.5, 0, 0.5, 0);
        if (paint.type == GradientType::Radial) gradient = QRadialGradient(0, 0, 0.5);
        gradient.setStops(stopsOf(paint));
        gradient.setInterpolationMode(QGradient::ComponentInterpolation);
        return transformed(gradient,
                           Matrix{}.rotate(paint.angle).concat(stretch({-0.5, -0.5, 1, 1}, paint.box)).concat(matrix));
    }
};

// True when each segment is level or upright; a line of fewer than two points passes as well.
bool runsAlongGrid(const QPolygonF& line) {
    const auto slants = [](QPointF from, QPointF to) {
        return std::min(std::abs(from.x() - to.x()), std::abs(from.y() - to.y())) > 1e-6;
    };
    return std::ranges::adjacent_find(line, slants) == line.end();
}

}  // namespace

PlacedFigure::PlacedFigure(const Figure& figure, const Matrix& matrix) {
    // The root of the determinant is the mean scale: under a scale of 2 by 8, a width of 3 becomes
    // 12. No stroke gets thinner than one pixel.
    if (figure.stroke) strokeWidth_ = std::max(1.0, figure.stroke->width * std::sqrt(std::abs(matrix.determinant())));
    switch (figure.kind) {
        case Figure::Kind::Rectangle: placeRectangle(figure, matrix); break;
        case Figure::Kind::Ellipse:
            path_.addEllipse(toQt(figure.box));
            path_ = toQt(matrix).map(path_);
            break;
        case Figure::Kind::Polygon:
        case Figure::Kind::Polyline: placePoints(figure, matrix); break;
    }
}

void PlacedFigure::placeRectangle(const Figure& figure, const Matrix& matrix) {
    join_ = Qt::MiterJoin;
    Matrix placement = matrix;
    const Rect box = matrix.map(figure.box);
    if (keepsAxes(matrix) && !box.empty()) {
        // The stroke straddles the border, so it is the stroke's outer edge that belongs on the grid.
        strokeWidth_ = snapped(strokeWidth_);
        // With a stroke of 3, a left edge at 10.3 has its outer edge at 8.8, which snaps to 9; the
        // path then runs at 10.5 and the stroke covers 9 to 12.
        const double half = strokeWidth_ / 2;
        const Rect placed = snapped(box.inflated(half, half)).inflated(-half, -half);
        placement.concat(stretch(box, placed));
        if (!figure.stroke && figure.cornerRadius <= 0) block_ = placed;
    }
    // Limited in the figure's own units, before placement: a box of 40 by 10 with a radius of 8
    // gets 5.
    const double radius = std::min({figure.cornerRadius, figure.box.width / 2, figure.box.height / 2});
    path_.addRoundedRect(toQt(figure.box), radius, radius);
    path_ = toQt(placement).map(path_);
}

void PlacedFigure::placePoints(const Figure& figure, const Matrix& matrix) {
    QPolygonF line;
    for (const Point point : figure.points) line << toQt(matrix).map(QPointF(point.x, point.y));
    const bool closed = figure.kind == Figure::Kind::Polygon && !line.empty();
    // The first point is repeated so that the closing side is tested too: a right triangle with
    // two sides on the axes still counts as slanted, and is not snapped.
    if (closed) line << QPointF(line.front());
    if (runsAlongGrid(line)) {
        strokeWidth_ = snapped(strokeWidth_);
        const double half = strokeWidth_ / 2;
        // Snaps the stroke's edge, not its middle: 10.3 goes to 10.5 for a width of 1, and to 10
        // for a width of 2.
        for (QPointF& point : line) point = {snapped(point.x() - half) + half, snapped(point.y() - half) + half};
    }
    path_.addPolygon(line);
    if (closed) path_.closeSubpath();
}

QPainterPath PlacedFigure::outline() const {
    QPainterPathStroker stroker;
    // The path is in device pixels already, as is this width, so the outline must not go through
    // the matrix again.
    stroker.setWidth(strokeWidth_);
    stroker.setCapStyle(Qt::RoundCap);
    stroker.setJoinStyle(join_);
    return stroker.createStroke(path_);
}

QBrush brushOf(const Paint& paint, const Matrix& matrix) {
    return std::visit(BrushMaker{matrix}, paint);
}

}  // namespace varnelt::inline platform::render
