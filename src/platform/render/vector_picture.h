#pragma once

#include <QBrush>
#include <QPainterPath>
#include <functional>
#include <span>

#include "platform/core/geometry.h"

class QPainter;

namespace varnelt::inline platform {

/// Fills the union of shapes, in the painter's current coordinates, giving every pixel the share of it that they cover.
using ExactFill = std::function<void(std::span<const QPainterPath> shapes, const QBrush& brush)>;

/// Content that Qt draws at any scale: laid-out text, or a piece of a movie. It never changes once made, so the
/// renderer may keep pixels of it. Private to the platform.
class VectorPicture {
public:
    virtual ~VectorPicture() = default;

    /// Holds everything that `paint` touches.
    virtual Rect inkBounds() const = 0;
    /// Called on the app's thread only.
    virtual void paint(QPainter& painter) const = 0;
    /// At the best quality: the shapes that a picture fills go to `fill`, each colour's together, so that where they
    /// overlap they cover a pixel once. The base paints as `paint` does.
    virtual void paintExactly(QPainter& painter, const ExactFill& fill) const {
        (void)fill;
        paint(painter);
    }
};

}  // namespace varnelt::inline platform
