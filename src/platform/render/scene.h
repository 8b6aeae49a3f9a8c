#pragma once

#include <QBrush>
#include <QImage>
#include <QPainterPath>
#include <memory>
#include <optional>
#include <variant>
#include <vector>

#include "platform/core/color.h"
#include "platform/core/geometry.h"
#include "platform/image/bitmap_data.h"

namespace varnelt::inline platform {
class VectorPicture;
}

namespace varnelt::inline platform::render {

struct Step;

/// What to paint, bottom first, in the target's pixels. It refers to no display object and sees no later write to a
/// bitmap, so several threads can paint it at once, even into a bitmap that it shows.
using Scene = std::vector<Step>;

struct ImageStep {
    QImage image;
    Rect source;
    Matrix matrix;  ///< From the image's pixels to the target's.
    bool smooth = false;
};

struct FillStep {
    std::optional<QPainterPath> path;  ///< None fills the step's whole area.
    QBrush brush;
    bool smooth = false;  ///< For a brush of pixels.
};

/// The one step that only the app's thread may paint.
struct VectorStep {
    std::shared_ptr<const VectorPicture> picture;
    Matrix matrix;
};

/// Content that is painted apart first, in no more than the step's area, to be masked or recoloured as a whole.
struct LayerStep {
    Scene content;
    std::optional<Scene> mask;
    ColorTransform colorTransform;
};

struct Step {
    /// The step is clipped to it.
    QRect area;
    double alpha = 1;
    /// Whether the content fills all of `area` with opaque pixels.
    bool solid = false;
    std::variant<ImageStep, FillStep, VectorStep, LayerStep> content;
};

/// Around all steps.
QRect areaOf(const Scene& scene);

enum class Coverage {
    Painter,  ///< Qt's anti-aliasing, shape by shape.
    Exact,    ///< The share of each pixel that shapes cover, overlapping shapes of one colour counted once.
};

/// The pixels do not depend on the number of threads that help, so they are the same on every run.
/// A scene that erases consists of layers only.
void play(const Scene& scene, QImage& target, Blend blend = Blend::Normal, Coverage coverage = Coverage::Painter);

/// Paints with the settings that every `VectorPicture` can rely on.
void paintVector(QPainter& painter, const VectorPicture& picture);

}  // namespace varnelt::inline platform::render
