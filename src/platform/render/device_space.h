#pragma once

#include <QRect>

#include "platform/core/geometry.h"
#include "platform/render/qt_geometry.h"

/// Geometry in the pixels of whatever is being painted.
namespace varnelt::inline platform::render {

/// Whether rectangles stay upright: scales, mirrors and quarter turns.
bool keepsAxes(const Matrix& matrix);

/// False for a matrix that flattens everything, or has overflowed.
bool isDrawable(const Matrix& matrix);

/// The nearest pixel boundary.
double snapped(double coordinate);
/// Moves each edge to the nearest pixel boundary, so that rectangles which touch still do. It keeps one pixel at least.
Rect snapped(const Rect& rect);

/// Maps `from` onto `to`.
Matrix stretch(const Rect& from, const Rect& to);

/// The pixels of `clip` that `rect` touches.
QRect pixelsOf(const Rect& rect, const QRect& clip);

}  // namespace varnelt::inline platform::render
