/*
 * Loads the model's picture and paints the part of it inside a window, at the current zoom, into
 * the layer buffer. `createClippingRegion` makes that buffer and, for an animated picture, starts
 * the timer that redraws it. It does so only if `COMPLETE` has been raised, as until then the view
 * knows neither picture nor frames.
 */
#include "canvas/layers/background_layer.h"

#include "document/layers/background_layer_model.h"

namespace varnelt::canvas {

BackgroundLayer::BackgroundLayer(std::shared_ptr<document::BackgroundLayerModel> model) : model_(std::move(model)) {}

void BackgroundLayer::onBuild() {
    layerBitmap_ = addChild(std::make_shared<Bitmap>(BitmapData{}, true));
    // A model that has loaded already is not decoded again, and still answers on a later turn.
    listen(*model_, COMPLETE, [this] {
        unlisten(*model_, COMPLETE);
        takePicture();
        dispatch(COMPLETE);
    });
    model_->load();
}

std::shared_ptr<document::LayerModel> BackgroundLayer::model() const {
    return model_;
}

void BackgroundLayer::takePicture() {
    animated_ = model_->animated();
    if (animated_) {
        frames_ = model_->getFrames();
        picture_ = frames_.empty() ? BitmapData{} : frames_.front();
    } else {
        picture_ = model_->getBitmap();
    }
    realSize_ = picture_.size();
}

void BackgroundLayer::createClippingRegion(double width, double height, double offsetX, double offsetY) {
    window_ = {offsetX, offsetY, width, height};
    // The window is in picture pixels. At 400 wide and zoom 2 it covers 800 screen pixels; were
    // the raster scale 2, the buffer would be 400 wide and the bitmap would be enlarged by 2.
    raster_ = Raster::plan(width * zoom(), height * zoom());
    setLayerBuffer(orNoRoom(BitmapData::transparent(raster_.width, raster_.height)));
    layerBitmap_->setBitmapData(layerBuffer());
    layerBitmap_->setScale(raster_.scale);
    onDraw();
    if (animated_) timer_.start(pending([this] { onDraw(); }));
}

void BackgroundLayer::onDraw() {
    BitmapData shown = picture_;
    if (animated_ && !frames_.empty()) {
        shown = frames_.front();
        // The frame shown goes to the back, so A, B, C becomes B, C, A and the animation loops.
        // Each draw advances it, not just the timer's.
        std::rotate(frames_.begin(), frames_.begin() + 1, frames_.end());
    }
    BitmapData buffer = layerBuffer();
    if (buffer && shown) {
        const double scale = zoom() / raster_.scale;
        // Without clearing, the last frame would show through transparent pixels.
        buffer.fillRect(buffer.rect(), 0);
        buffer.draw(shown, {.matrix = Matrix{}.translate(-window_.x, -window_.y).scale(scale)});
    }
    dispatch(BACKGROUND_LAYER_DRAW);
}

void BackgroundLayer::onResume() {
    if (animated_) timer_.start(pending([this] { onDraw(); }));
}

void BackgroundLayer::onDestroy() {
    timer_.stop();
    // The pictures are the model's, and other canvases may show them.
    picture_ = {};
    frames_.clear();
    Layer::onDestroy();
}

}  // namespace varnelt::canvas
