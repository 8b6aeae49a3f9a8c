#pragma once

#include <memory>

#include "canvas/layers/layer.h"
#include "platform/time/timer.h"

namespace varnelt::document {
class MaskLayerModel;
}

namespace varnelt::canvas {

class TransformGestureDecorator;

/// Shows the user's photo through a template's mask: the mask's alpha cuts the photo, which the user moves, pinches
/// and turns by an invisible frame of the photo's size. A flipped photo shows mirrored in its place. Without a photo
/// it shows nothing and takes no gesture. It is never outlined and raises no `LayerEvent`.
class MaskLayer : public Layer {
public:
    explicit MaskLayer(std::shared_ptr<document::MaskLayerModel> model);

    std::shared_ptr<document::LayerModel> model() const override;
    void handleNotification(std::string_view name) override;

    /// The invisible frame that gestures move, which stands for the photo.
    const std::shared_ptr<Sprite>& photoFrame() const { return photoFrame_; }

protected:
    std::vector<std::string_view> listNotificationInterests() const override;
    void onBuild() override;
    void onDraw() override;
    void onSelect() override {}
    void onDeselect() override {}
    void onSetOffset() override;
    void onSnapshot(BitmapData& thumbnail) override;
    void handleDecorateBegin(const Decoration& event) override;
    void handleDecorateEnd(const Decoration& event) override;
    void onDestroy() override;

private:
    void fitPhoto();
    void drawPhoto();
    /// The mask's box on the canvas.
    Rect maskBox() const;
    bool mirrored() const;

    std::shared_ptr<document::MaskLayerModel> model_;
    std::shared_ptr<Bitmap> maskBitmap_ = std::make_shared<Bitmap>();
    std::shared_ptr<Sprite> photoFrame_ = std::make_shared<Sprite>();
    std::shared_ptr<Bitmap> photoDisplay_ = std::make_shared<Bitmap>(BitmapData{}, true);
    std::shared_ptr<TransformGestureDecorator> gesture_;
    BitmapData maskSource_;
    Raster maskRaster_;
    FrameTicker ticker_;
};

}  // namespace varnelt::canvas
