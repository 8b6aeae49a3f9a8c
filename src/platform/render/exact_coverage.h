#pragma once

#include <QBrush>
#include <QPainterPath>
#include <QRect>
#include <QTransform>
#include <span>
#include <vector>

/// Anti-aliasing by area: every pixel gets the share of it that a union of shapes covers, worked out from their
/// outlines instead of from samples. It looks like sampling each pixel 16 × 16 times, at the cost of one pass.
/// Private to the platform.
namespace varnelt::inline platform::render {

/// For each pixel of `area`, row by row, the share of it from 0 to 1 that the union of `shapes` covers, each shape
/// by its own fill rule. `toPixels` takes the shapes onto the pixels that `area` counts. Curves are cut into lines
/// that stray from them by no more than 1/32 of a pixel.
std::vector<float> coverageOf(std::span<const QPainterPath> shapes, const QTransform& toPixels, const QRect& area);

/// Paints `brush` by the coverage of the union of `shapes`, in the painter's coordinates, through its clip and with
/// its opacity.
void fillExactly(QPainter& painter, std::span<const QPainterPath> shapes, const QBrush& brush);

}  // namespace varnelt::inline platform::render
