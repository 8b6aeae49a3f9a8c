#pragma once

#include "platform/display/painter.h"
#include "platform/render/scene.h"

namespace varnelt::inline platform {
class DisplayObject;
class PictureCache;
}  // namespace varnelt::inline platform

namespace varnelt::inline platform::render {

/// What painting for a screen has, and painting into a bitmap has not. A screen is painted again and again, so it
/// reuses pixels (mip levels and `pictures`) where a bitmap gets the best resampling there is.
struct Screen {
    PictureCache& pictures;
    /// Whether the window enlarges or reduces the stage, which even bitmaps without smoothing are filtered for.
    bool scaled = false;
};

/// Walks the display list, on the app's thread, and adds what shows inside a clip to a scene.
/// It is a small value: each object is recorded by a copy that carries its matrix, alpha and clip.
class Recorder final : public Painter {
public:
    Recorder(Scene& scene, const Matrix& matrix, const QRect& clip, const Screen* screen = nullptr)
        : scene_(&scene), matrix_(matrix), clip_(clip), screen_(screen) {}

    /// Ignores the object's own transform, colour transform, alpha and visibility.
    void drawObject(const DisplayObject& object);

    void drawBitmap(const BitmapData& pixels, const Rect& source, const Rect& target, bool smoothing) override;
    void drawFigure(const Figure& figure) override;
    void drawVector(const std::shared_ptr<const VectorPicture>& picture) override;

private:
    void drawChild(const DisplayObject& child) const;
    /// From here on, the matrix is that of the object's content.
    void drawMasked(const DisplayObject& object);
    void drawClipped(const DisplayObject& object);
    void drawContent(const DisplayObject& object);

    Recorder into(Scene& scene) const;
    void addLayer(LayerStep layer, double alpha = 1) const;
    void addFill(const QPainterPath& path, const QBrush& brush, bool smooth) const;
    void reduce(ImageStep& step, const BitmapData& pixels) const;

    Scene* scene_;
    Matrix matrix_;
    QRect clip_;
    double alpha_ = 1;
    const Screen* screen_;
};

}  // namespace varnelt::inline platform::render
