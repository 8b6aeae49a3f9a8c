/*
 * Renders the model's artwork for the window's shape into one bitmap and shows it in `picture_`. A
 * draw tints the artwork when its colour or the artwork itself has changed, mirrors it inside
 * `holder_` and paints it into the layer buffer, from which the thumbnail is made too. After
 * `createBigSnapshot`, draws place a frozen copy instead, until rendering is enabled again.
 */
#include "canvas/layers/frame_layer.h"

#include "canvas/events/canvas_notifications.h"
#include "canvas/layers/stamp_layer.h"
#include "document/layers/frame_layer_model.h"
#include "platform/movie/movie.h"

namespace varnelt::canvas {

FrameLayer::FrameLayer(std::shared_ptr<document::FrameLayerModel> model) : model_(std::move(model)) {}

void FrameLayer::onBuild() {
    setTouchEnabled(false);
    setTouchChildren(false);
    // The selection outline, when the frame is picked from the layer list, goes round the whole picture.
    setDecorated(picture_);
    addChild(picture_);
}

std::shared_ptr<document::LayerModel> FrameLayer::model() const {
    return model_;
}

// `Layer::build` reads this list once, so a name that `handleNotification` answers has to stand
// here too.
std::vector<std::string_view> FrameLayer::listNotificationInterests() const {
    return {CanvasNotification::CHANGE_ALPHA.name(), CanvasNotification::REDRAW_CURRENT.name()};
}

void FrameLayer::handleNotification(std::string_view name) {
    if (name == CanvasNotification::CHANGE_ALPHA.name()) {
        setAlpha(model_->alpha);
    } else if (name == CanvasNotification::REDRAW_CURRENT.name()) {
        invalidate();
    }
}

void FrameLayer::takeArtwork(const std::shared_ptr<document::FrameLayerModel>&) {
    // New artwork has not been tinted yet, whatever colour the model keeps.
    tinted_ = nullptr;
    invalidate();
}

void FrameLayer::onDraw() {
    // The frozen frame covers the window in which it was taken, wherever that lies in this one.
    if (showFrozen({picture_}, (frozenOffset_ - canvasOffset()) * zoom(), 0)) return;
    if (layerBitmap_) layerBitmap_->removeFromParent();
    const Size window = canvasSize();
    const auto& movie = window.height > window.width   ? model_->instanceTall()
                        : window.height < window.width ? model_->instanceWide()
                                                       : model_->instanceSquare();
    const Size design = window.height > window.width ? TALL : window.height < window.width ? WIDE : SQUARE;
    const Raster raster = Raster::plan(window.width * zoom(), window.height * zoom());
    BitmapData picture = orNoRoom(BitmapData::transparent(raster.width, raster.height));
    if (picture && movie) {
        if (model_->fillColor != currentColor_ || tinted_ != movie.get()) {
            colorize(*movie, movie->childByName("colorBox"), model_->fillColor);
            currentColor_ = model_->fillColor;
            tinted_ = movie.get();
        }
        // Drawing leaves out the drawn object's own matrix, so the movie is drawn as a child of
        // `holder_`, where its mirroring counts.
        holder_->removeChildren();
        holder_->addChild(movie);
        const Size loaded = movie->declaredSize();
        movie->setScale(model_->scaleX, model_->scaleY);
        // A negative scale flips the artwork across the origin. At -1, a width of 768 runs from 0
        // to -768, and the shift by 768 brings it back into the picture.
        movie->setPosition(model_->scaleX < 0 ? loaded.width : 0, model_->scaleY < 0 ? loaded.height : 0);
        // An uncapped raster of 500 by 1000 takes TALL, so sx is 500 / 768, about 0.65, and sy is
        // 1000 / 1024, about 0.98.
        const double sx = raster.width / design.width;
        const double sy = raster.height / design.height;
        picture.draw(*holder_, {.matrix = Matrix{}.scale(sx, sy), .smoothing = false});
    }
    setLayerBuffer(picture);
    layerBitmap_ = std::make_shared<Bitmap>(layerBuffer(), true);
    layerBitmap_->setScale(raster.scale);
    picture_->addChild(layerBitmap_);
    setAlpha(model_->alpha);
    if (!model_->visible) setVisible(false);
    // This follows `setLayerBuffer`, because a listener that asks for the thumbnail now gets it
    // from that buffer.
    markRedrawn();
}

void FrameLayer::createBigSnapshot() {
    Layer::createBigSnapshot();
    if (!layerBitmap_) return;
    captureFrozen({picture_}, picture_->boundsInParent());
    bigSnapshotOffset_ = {};
    frozenOffset_ = canvasOffset();
}

void FrameLayer::onSnapshot(BitmapData& thumbnail) {
    drawThumbnail(thumbnail, layerBuffer(), false);
}

void FrameLayer::onDestroy() {
    holder_->removeChildren();
    picture_->removeFromParent();
    Layer::onDestroy();
}

}  // namespace varnelt::canvas
