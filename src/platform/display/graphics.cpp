/*
 * Records figures to be drawn and answers whether a point touches one of them. Each drawing method
 * turns its shape into a Figure with a box and hands it to add, which widens the total bounds by
 * half the stroke, stores the figure and calls onChange_. Hit testing works from the same figures:
 * those without points are tested by their box, the others edge by edge.
 */
#include "platform/display/graphics.h"

#include <algorithm>

namespace varnelt::inline platform {
namespace {

// Needs at least one point; drawPolygon and drawPolyline return early on an empty list.
Rect boxAround(const std::vector<Point>& points) {
    Rect box{points.front().x, points.front().y};
    for (const Point point : points) box = box.united({point.x, point.y});
    return box;
}

double strokeReach(const Figure& figure) {
    return figure.stroke ? figure.stroke->width / 2 : 0;
}

double distanceToSegment(Point point, Point from, Point to) {
    const Point along = to - from;
    const Point offset = point - from;
    const double lengthSquared = along.x * along.x + along.y * along.y;
    // Where the nearest point lies along the segment, 0 at its start and 1 at its end. Two equal
    // ends have no direction, so the start is used.
    const double t = lengthSquared > 0 ? (offset.x * along.x + offset.y * along.y) / lengthSquared : 0;
    return (offset - along * std::clamp(t, 0.0, 1.0)).length();
}

/// Whether the point lies in a rectangle or ellipse whose outline is moved outward by `growth`.
bool insideGrown(const Figure& figure, Point point, double growth) {
    const Rect box = figure.box.inflated(growth, growth);
    if (!box.contains(point)) return false;
    if (figure.kind == Figure::Kind::Ellipse) {
        const Point offset = point - box.center();
        // Dividing by the box turns the ellipse into a circle of diameter 1.
        return Point{offset.x / box.width, offset.y / box.height}.length() <= 0.5;
    }
    if (figure.cornerRadius <= 0) return true;
    const double radius = std::clamp(figure.cornerRadius + growth, 0.0, std::min(box.width, box.height) / 2);
    const Point offset = point - box.center();
    // Measures how far the point lies beyond the corner's centre, zero along the straight sides.
    // In a box of 100 by 60 with radius 10, the offset (48, 28) gives (8, 8), about 11.3 long, and
    // so lies outside.
    return Point{std::max(std::abs(offset.x) - box.width / 2 + radius, 0.0),
                 std::max(std::abs(offset.y) - box.height / 2 + radius, 0.0)}
               .length() <= radius;
}

bool figureContains(const Figure& figure, Point point) {
    const bool filled = !std::holds_alternative<std::monostate>(figure.paint);
    const double reach = strokeReach(figure);
    if (figure.points.empty()) {
        // Without a fill only the ring of the stroke counts: a box 20 wide with a stroke of 4 is
        // hit between the outlines 24 and 16 wide. With neither fill nor stroke the two outlines
        // coincide and nothing is hit.
        return insideGrown(figure, point, reach) && (filled || !insideGrown(figure, point, -reach));
    }

    const std::size_t count = figure.points.size();
    // A polygon has one more edge, from its last point back to the first.
    const std::size_t edges = figure.kind == Figure::Kind::Polygon ? count : count - 1;
    bool inside = false;
    for (std::size_t i = 0; i < edges; ++i) {
        const Point a = figure.points[i];
        const Point b = figure.points[(i + 1) % count];
        if (distanceToSegment(point, a, b) < reach) return true;
        // The uneven comparison counts a corner at the point's height for one side only, and skips
        // level edges, which would divide by zero below.
        const bool crosses = (a.y > point.y) != (b.y > point.y);
        if (crosses && point.x < a.x + (point.y - a.y) / (b.y - a.y) * (b.x - a.x)) inside = !inside;
    }
    return filled && inside;
}

}  // namespace

void Graphics::drawRect(const Rect& rect, Paint paint, std::optional<Stroke> stroke) {
    drawRoundRect(rect, 0, std::move(paint), stroke);
}

void Graphics::drawRoundRect(const Rect& rect, double cornerRadius, Paint paint, std::optional<Stroke> stroke) {
    const bool backwards = rect.width < 0 || rect.height < 0;
    const Rect box = backwards ? Rect::spanning(rect.topLeft(), rect.bottomRight()) : rect;
    add({Figure::Kind::Rectangle, box, cornerRadius, {}, std::move(paint), stroke});
}

void Graphics::drawCircle(Point center, double radius, Paint paint, std::optional<Stroke> stroke) {
    const Rect box = Rect{center.x, center.y}.inflated(std::abs(radius), std::abs(radius));
    add({Figure::Kind::Ellipse, box, 0, {}, std::move(paint), stroke});
}

void Graphics::drawPolygon(std::vector<Point> points, Paint paint, std::optional<Stroke> stroke) {
    if (points.empty()) return;
    // Braces evaluate from left to right, so the box is taken before the points are moved away.
    add({Figure::Kind::Polygon, boxAround(points), 0, std::move(points), std::move(paint), stroke});
}

void Graphics::drawPolyline(std::vector<Point> points, const Stroke& stroke) {
    if (points.empty()) return;
    add({Figure::Kind::Polyline, boxAround(points), 0, std::move(points), {}, stroke});
}

void Graphics::clear() {
    figures_.clear();
    bounds_.reset();
    onChange_();
}

bool Graphics::contains(Point point) const {
    return std::ranges::any_of(figures_, [&](const Figure& figure) { return figureContains(figure, point); });
}

void Graphics::add(Figure figure) {
    const Rect box = figure.box.inflated(strokeReach(figure), strokeReach(figure));
    // A figure with a NaN or infinite extent is dropped here, before it could spoil the bounds for
    // good.
    if (!std::isfinite(box.right() + box.bottom())) return;
    bounds_ = bounds_ ? bounds_->united(box) : box;
    figures_.push_back(std::move(figure));
    onChange_();
}

}  // namespace varnelt::inline platform
