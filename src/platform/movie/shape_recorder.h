#pragma once

#include <QBrush>
#include <QPainterPath>
#include <QPen>
#include <QTransform>
#include <functional>
#include <vector>

class QPainter;

namespace varnelt::inline platform {

/// A path with all that is needed to paint it. Private to the platform.
struct RecordedShape {
    QPainterPath path;
    QTransform transform;
    QBrush brush;
    QPen pen;
    double opacity = 1;
};

/// The shapes that `draw` paints, in order. Nothing is rasterised, so it is cheap whatever they are.
std::vector<RecordedShape> recordShapes(const std::function<void(QPainter&)>& draw);

}  // namespace varnelt::inline platform
