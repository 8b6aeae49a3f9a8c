#pragma once

#include <QRectF>
#include <QTransform>

#include "platform/core/geometry.h"

// Between our geometry and Qt's. Private to the platform.
namespace varnelt::inline platform {

inline QRectF toQt(const Rect& rect) {
    return {rect.x, rect.y, rect.width, rect.height};
}

inline QTransform toQt(const Matrix& matrix) {
    return {matrix.a, matrix.b, matrix.c, matrix.d, matrix.tx, matrix.ty};
}

inline Rect toRect(const QRectF& rect) {
    return {rect.x(), rect.y(), rect.width(), rect.height()};
}

}  // namespace varnelt::inline platform
