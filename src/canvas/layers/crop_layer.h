#pragma once

#include <memory>

#include "canvas/layers/layer.h"

namespace varnelt::document {
class CropLayerModel;
}

namespace varnelt::canvas {

class Canvas;
class DashedRectangle;
class DragDecorator;
class IDecorator;

/// Darkens a whole canvas but the crop window, which can be dragged and resized, and keeps the window in the
/// document's crop model, in whole template pixels.
class CropLayer : public Layer {
public:
    /// The shade over what lies outside the window.
    static constexpr Argb SHADE = 0xB4000000;

    explicit CropLayer(std::shared_ptr<document::CropLayerModel> model);

    std::shared_ptr<document::LayerModel> model() const override;

    /// Takes the canvas, and settles a window that did not come from a package. Before the first draw.
    void init(const std::shared_ptr<Canvas>& canvas);

    /// Corner handles that keep the window's shape, or edge handles that change it.
    void setUniform();
    void setNonUniform();

    /// The window's top left, in template pixels.
    double offsetX() const;
    double offsetY() const;

protected:
    void onBuild() override;
    void onDraw() override;
    void onDestroy() override;

private:
    void placeWindow();
    void centerWindow();
    void takeWindow(bool ended);
    void paintShade();
    std::shared_ptr<IDecorator> useConstraint(bool uniform);

    std::shared_ptr<document::CropLayerModel> model_;
    std::shared_ptr<Sprite> rectangle_;
    std::shared_ptr<DashedRectangle> border_;
    std::shared_ptr<Bitmap> shade_;
    std::shared_ptr<DragDecorator> drag_;
    std::shared_ptr<IDecorator> uniform_;
    std::shared_ptr<IDecorator> nonUniform_;
    Size canvasSize_;
    double zoom_ = 1;
};

}  // namespace varnelt::canvas
