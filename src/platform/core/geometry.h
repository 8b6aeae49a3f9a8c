#pragma once

#include <cmath>

namespace varnelt::inline platform {

struct Point {
    double x = 0;
    double y = 0;

    double length() const { return std::hypot(x, y); }

    friend constexpr Point operator+(Point a, Point b) { return {a.x + b.x, a.y + b.y}; }
    friend constexpr Point operator-(Point a, Point b) { return {a.x - b.x, a.y - b.y}; }
    friend constexpr Point operator*(Point p, double factor) { return {p.x * factor, p.y * factor}; }
    friend constexpr bool operator==(Point, Point) = default;
};

struct Size {
    double width = 0;
    double height = 0;

    friend constexpr bool operator==(Size, Size) = default;
};

struct Rect {
    double x = 0;
    double y = 0;
    double width = 0;
    double height = 0;

    /// The smallest rectangle with both points on its border.
    static Rect spanning(Point a, Point b);

    constexpr double right() const { return x + width; }
    constexpr double bottom() const { return y + height; }
    constexpr Point topLeft() const { return {x, y}; }
    constexpr Point bottomRight() const { return {right(), bottom()}; }
    constexpr Point center() const { return {x + width / 2, y + height / 2}; }
    constexpr Size size() const { return {width, height}; }
    constexpr bool empty() const { return !(width > 0 && height > 0); }

    /// The left and top edges are inside, the right and bottom edges outside.
    constexpr bool contains(Point p) const { return p.x >= x && p.x < right() && p.y >= y && p.y < bottom(); }

    constexpr Rect translated(Point by) const { return {x + by.x, y + by.y, width, height}; }
    constexpr Rect inflated(double dx, double dy) const { return {x - dx, y - dy, width + 2 * dx, height + 2 * dy}; }
    /// Both count, even an empty one.
    Rect united(const Rect& other) const;
    /// All zero when they do not meet.
    Rect intersected(const Rect& other) const;

    friend constexpr bool operator==(const Rect&, const Rect&) = default;
};

/// An affine map: x' = a·x + c·y + tx, y' = b·x + d·y + ty.
/// Each step applies after the ones before it: `Matrix{}.scale(2).translate(10, 0)` doubles and then shifts.
struct Matrix {
    double a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;

    Matrix& translate(double dx, double dy);
    Matrix& scale(double sx, double sy);
    Matrix& scale(double factor) { return scale(factor, factor); }
    /// Clockwise on screen.
    Matrix& rotate(double radians);
    Matrix& concat(const Matrix& next);

    [[nodiscard]] Matrix then(const Matrix& next) const { return Matrix(*this).concat(next); }
    /// A map that flattens the plane has no inverse; the result then sends every point to the origin.
    [[nodiscard]] Matrix inverted() const;

    constexpr Point map(Point p) const { return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty}; }
    /// Without the translation.
    constexpr Point mapVector(Point p) const { return {a * p.x + c * p.y, b * p.x + d * p.y}; }
    /// The bounding box of the mapped rectangle.
    Rect map(const Rect& rect) const;

    constexpr double determinant() const { return a * d - b * c; }
    /// How much the x axis is stretched; never negative.
    double scaleX() const { return std::hypot(a, b); }
    double scaleY() const { return std::hypot(c, d); }
    /// The direction of the x axis, in radians.
    double rotation() const { return std::atan2(b, a); }

    friend constexpr bool operator==(const Matrix&, const Matrix&) = default;
};

}  // namespace varnelt::inline platform
