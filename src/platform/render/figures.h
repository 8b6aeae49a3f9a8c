#pragma once

#include <QBrush>
#include <QPainterPath>
#include <optional>

#include "platform/display/graphics.h"

namespace varnelt::inline platform::render {

/// A figure in the target's pixels. Edges that run along the pixel grid are moved onto it, which keeps thin lines
/// sharp and leaves no seam between neighbours.
class PlacedFigure {
public:
    PlacedFigure(const Figure& figure, const Matrix& matrix);

    const QPainterPath& inside() const { return path_; }
    /// The inside, when that is a rectangle of whole pixels.
    const std::optional<Rect>& block() const { return block_; }
    /// What the stroke covers.
    QPainterPath outline() const;

private:
    void placeRectangle(const Figure& figure, const Matrix& matrix);
    void placePoints(const Figure& figure, const Matrix& matrix);

    QPainterPath path_;
    std::optional<Rect> block_;
    double strokeWidth_ = 0;
    Qt::PenJoinStyle join_ = Qt::RoundJoin;
};

/// `matrix` leads from the figure's coordinates to the target's. `Qt::NoBrush` for a paint that shows nothing.
QBrush brushOf(const Paint& paint, const Matrix& matrix);

}  // namespace varnelt::inline platform::render
