#include "platform/render/device_space.h"

namespace varnelt::inline platform::render {
namespace {

/// Far above the error of a few products, and far below anything visible.
constexpr double EPSILON = 1e-7;

}  // namespace

bool keepsAxes(const Matrix& matrix) {
    return std::abs(matrix.b) + std::abs(matrix.c) < EPSILON || std::abs(matrix.a) + std::abs(matrix.d) < EPSILON;
}

bool isDrawable(const Matrix& matrix) {
    return std::isnormal(matrix.determinant()) && std::isfinite(matrix.tx) && std::isfinite(matrix.ty);
}

double snapped(double coordinate) {
    // Two ways of computing one half must not fall on different sides of it.
    return std::floor(coordinate + 0.5 + EPSILON);
}

Rect snapped(const Rect& rect) {
    const double left = snapped(rect.x), top = snapped(rect.y);
    return {left, top, std::max(snapped(rect.right()) - left, 1.0), std::max(snapped(rect.bottom()) - top, 1.0)};
}

Matrix stretch(const Rect& from, const Rect& to) {
    return Matrix{}
        .translate(-from.x, -from.y)
        .scale(to.width / from.width, to.height / from.height)
        .translate(to.x, to.y);
}

QRect pixelsOf(const Rect& rect, const QRect& clip) {
    const Rect inside = rect.intersected(toRect(clip));
    return inside.empty() ? QRect() : toQt(inside).toAlignedRect() & clip;
}

}  // namespace varnelt::inline platform::render
