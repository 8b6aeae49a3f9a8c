#pragma once

#include <memory>
#include <vector>

#include "canvas/layers/layer.h"
#include "platform/time/timer.h"

namespace varnelt::document {
class BackgroundLayerModel;
}

namespace varnelt::canvas {

/// The document's background, cut to its canvas's window at the canvas's zoom. An animated one steps a frame every
/// 100 ms while its canvas shows it. It raises `COMPLETE` once its picture is loaded, and `BACKGROUND_LAYER_DRAW` after
/// every draw.
class BackgroundLayer : public Layer {
public:
    static constexpr Duration FRAME_STEP = 100ms;

    explicit BackgroundLayer(std::shared_ptr<document::BackgroundLayerModel> model);

    std::shared_ptr<document::LayerModel> model() const override;

    /// The window, in template pixels. The zoom is set before.
    void createClippingRegion(double width, double height, double offsetX, double offsetY);

    /// Of the picture, or of one frame; zero until it is loaded.
    double realWidth() const { return realSize_.width; }
    double realHeight() const { return realSize_.height; }
    bool animated() const { return animated_; }
    int frames() const { return static_cast<int>(frames_.size()); }

protected:
    void onBuild() override;
    void onDraw() override;
    void onPause() override { timer_.stop(); }
    void onResume() override;
    void onDestroy() override;

private:
    void takePicture();

    std::shared_ptr<document::BackgroundLayerModel> model_;
    BitmapData picture_;
    /// In playing order: the next to show is the first.
    std::vector<BitmapData> frames_;
    bool animated_ = false;
    Size realSize_;
    Rect window_;
    Raster raster_;
    Timer timer_{FRAME_STEP};
};

}  // namespace varnelt::canvas
