/*
 * Combines rectangles by their edges and affine maps by their axes. Union and intersection hand
 * two corners to one function that sorts them, and scaling and rotation reach the matrix as maps
 * of their own through `concat`.
 */
#include "platform/core/geometry.h"

#include <algorithm>

namespace varnelt::inline platform {

Rect Rect::spanning(Point a, Point b) {
    return {std::min(a.x, b.x), std::min(a.y, b.y), std::abs(a.x - b.x), std::abs(a.y - b.y)};
}

Rect Rect::united(const Rect& other) const {
    return spanning({std::min(x, other.x), std::min(y, other.y)},
                    {std::max(right(), other.right()), std::max(bottom(), other.bottom())});
}

Rect Rect::intersected(const Rect& other) const {
    const Point from{std::max(x, other.x), std::max(y, other.y)};
    const Point to{std::min(right(), other.right()), std::min(bottom(), other.bottom())};
    // Strict comparisons, so rectangles that only share an edge do not meet: 0..10 and 10..20 give
    // 10 < 10.
    return from.x < to.x && from.y < to.y ? spanning(from, to) : Rect{};
}

Matrix& Matrix::translate(double dx, double dy) {
    tx += dx;
    ty += dy;
    return *this;
}

Matrix& Matrix::scale(double sx, double sy) {
    return concat({.a = sx, .d = sy});
}

Matrix& Matrix::rotate(double radians) {
    // Quarter turns stay exact, so that a turned screen still lies on whole pixels.
    const auto snap = [](double value) { return std::abs(value) < 1e-12 ? 0 : value; };
    const double cos = snap(std::cos(radians));
    const double sin = snap(std::sin(radians));
    return concat({cos, sin, -sin, cos});
}

Matrix& Matrix::concat(const Matrix& next) {
    // Axes are directions and skip the translation of `next`; only the origin takes it. Doubling
    // after a shift of 10 therefore gives tx = 20.
    const Point xAxis = next.mapVector({a, b});
    const Point yAxis = next.mapVector({c, d});
    const Point origin = next.map(Point{tx, ty});
    return *this = {xAxis.x, xAxis.y, yAxis.x, yAxis.y, origin.x, origin.y};
}

Matrix Matrix::inverted() const {
    const double det = determinant();
    if (det == 0 || !std::isfinite(det)) return {.a = 0, .d = 0};
    return {d / det, -b / det, -c / det, a / det, (c * ty - d * tx) / det, (b * tx - a * ty) / det};
}

Rect Matrix::map(const Rect& rect) const {
    // Sizes come from the sides, not from differences of corners, so that a position cannot round them.
    const Point across = mapVector({rect.width, 0});
    const Point down = mapVector({0, rect.height});
    const Point origin = map(rect.topLeft());
    // A side that points left or up pulls the corner along. A 4×2 rectangle at the origin, turned
    // a quarter, has across (0, 4) and down (-2, 0), so the box starts at x = -2 and is 2 wide and
    // 4 high.
    return {origin.x + std::min(across.x, 0.0) + std::min(down.x, 0.0),
            origin.y + std::min(across.y, 0.0) + std::min(down.y, 0.0), std::abs(across.x) + std::abs(down.x),
            std::abs(across.y) + std::abs(down.y)};
}

}  // namespace varnelt::inline platform
