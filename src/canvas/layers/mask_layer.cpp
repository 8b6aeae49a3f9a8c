/*
 * Cuts the user's photo to a mask's shape by drawing both into off-screen bitmaps and showing the
 * result in one display bitmap. A full draw places the invisible photo frame from the model,
 * renders the mask at raster resolution and then composes the picture. During a gesture only the
 * frame moves, and a ticker composes again from it; the model learns the new place when the
 * gesture ends. Photo coordinates in the model are unzoomed and include the canvas offset, while
 * those of the frame are zoomed and exclude it.
 */
#include "canvas/layers/mask_layer.h"

#include <cmath>
#include <tuple>

#include "canvas/decorators/transform_gesture_decorator.h"
#include "canvas/events/canvas_notifications.h"
#include "context/drawing/draw.h"
#include "document/layers/mask_layer_model.h"
#include "platform/core/arithmetic.h"

namespace varnelt::canvas {

MaskLayer::MaskLayer(std::shared_ptr<document::MaskLayerModel> model) : model_(std::move(model)) {}

// The frame has no size yet: its rectangle is drawn in `onDraw()` once there is a photo. Its alpha
// of 0 hides it, and the picture that the user sees comes from `photoDisplay_`.
void MaskLayer::onBuild() {
    maskBitmap_->setBitmapData(model_->mask);
    setDecorated(photoFrame_);
    photoFrame_->setAlpha(0);
    addChild(photoFrame_);
    gesture_ = std::make_shared<TransformGestureDecorator>(TransformGestureDecorator::Handles::None);
    gesture_->decorate(*photoFrame_);
    listen(*gesture_, DecoratorEvent::DECORATE_BEGIN, [this](const Decoration& event) { handleDecorateBegin(event); });
    listen(*gesture_, DecoratorEvent::DECORATE_END, [this](const Decoration& event) { handleDecorateEnd(event); });
    addDecorator(gesture_);
    refuseTouchesIfLocked();
}

std::shared_ptr<document::LayerModel> MaskLayer::model() const {
    return model_;
}

std::vector<std::string_view> MaskLayer::listNotificationInterests() const {
    using N = CanvasNotification;
    return {N::REDRAW_CURRENT.name(), N::LAYER_LOCK_CHANGE.name(), N::LAYER_VISIBILITY_CHANGE.name()};
}

void MaskLayer::handleNotification(std::string_view name) {
    using N = CanvasNotification;
    if (name == N::REDRAW_CURRENT.name()) {
        invalidate();
    } else if (name == N::LAYER_LOCK_CHANGE.name()) {
        handleLock();
    } else if (name == N::LAYER_VISIBILITY_CHANGE.name()) {
        handleVisibility();
    }
    // Runs after every notification, whether or not a branch above handled it.
    checkForSnapshot();
}

void MaskLayer::onSetOffset() {
    model_->placement.setOffset(canvasOffset());
}

// Only the sign of `scaleX` tells a flip, so code that writes the scale has to carry that sign
// over.
bool MaskLayer::mirrored() const {
    return model_->placement.scaleX < 0;
}

Rect MaskLayer::maskBox() const {
    return {model_->placement.x() * zoom(), model_->placement.y() * zoom(), model_->mask.width() * zoom(),
            model_->mask.height() * zoom()};
}

void MaskLayer::onDraw() {
    const bool newPhoto = model_->newPhoto;
    const Rect mask = maskBox();
    // A mask's angle does not turn its shape: the mask stays upright, and only the photo turns.
    maskBitmap_->setRotation(0);
    maskBitmap_->setScale(zoom());
    maskBitmap_->setPosition(mask.topLeft());
    maskBitmap_->setVisible(false);
    addChild(maskBitmap_);

    const BitmapData photo = model_->photo();
    photoFrame_->removeChildren();
    if (photo) {
        photoFrame_->addChild(
            context::DrawSprite::drawRect({0, 0, double(photo.width()), double(photo.height())}, 0xFFFFFF, 1));
        // A new photo is fitted once. One that comes from a save keeps its stored place, but the
        // flag is cleared for it too. With no photo the flag stays set until there is one.
        if (newPhoto) {
            model_->newPhoto = false;
            if (!model_->fromSave) fitPhoto();
        }
        auto& placement = model_->placement;
        photoFrame_->setRotation(0);
        // The frame gets the scale without its sign; `drawPhoto()` does the mirroring by itself.
        photoFrame_->setScale(std::abs(placement.scaleX * zoom()), std::abs(placement.scaleY * zoom()));
        photoFrame_->setPosition((model_->photoX - canvasOffset().x) * zoom(),
                                 (model_->photoY - canvasOffset().y) * zoom());
        photoFrame_->setRotation(model_->photoRotation);
        // The frame is added after the display, so it lies above the picture and gets the touches.
        addChild(photoDisplay_);
        addChild(photoFrame_);
        maskRaster_ = Raster::plan(mask.width, mask.height);
        photoDisplay_->setPosition(mask.topLeft());
        photoDisplay_->setScale(maskRaster_.scale);
        maskSource_ = orNoRoom(BitmapData::transparent(maskRaster_.width, maskRaster_.height));
        // The display is scaled by `maskRaster_.scale`, so the mask is drawn that much smaller. At
        // zoom 2 and a raster scale of 4 it is drawn at 0.5, and the display brings it back to 2.
        maskSource_.draw(model_->mask, {.matrix = Matrix{}.scale(zoom() / maskRaster_.scale)});
        drawPhoto();
    } else {
        photoDisplay_->setBitmapData({});
        photoDisplay_->removeFromParent();
    }
    markRedrawn();
    if (!model_->visible) setVisible(false);
}

// Covers the mask's box with the photo, centred. The larger ratio wins, so no edge of the box
// stays bare: a photo of 600 by 300 in a box of 300 by 200 gives 0.5 and 0.667, is shown at 400 by
// 200, and starts 50 to the left of the box. An earlier flip survives in the sign of `scaleX`.
void MaskLayer::fitPhoto() {
    const Rect mask = maskBox();
    const BitmapData photo = model_->photo();
    const double cover = std::max(mask.width / photo.width(), mask.height / photo.height());
    const double shownWidth = photo.width() * cover;
    const double shownHeight = photo.height() * cover;
    auto& placement = model_->placement;
    placement.scaleX = std::copysign(cover / zoom(), placement.scaleX);
    placement.scaleY = cover / zoom();
    model_->photoX = (mask.x + halve(mask.width - shownWidth)) / zoom() + canvasOffset().x;
    model_->photoY = (mask.y + halve(mask.height - shownHeight)) / zoom() + canvasOffset().y;
}

// Composes from the frame's present transform and not from the model, so that it can follow a
// gesture under way. It needs the `maskSource_` and `maskRaster_` that `onDraw()` prepared.
void MaskLayer::drawPhoto() {
    const BitmapData photo = model_->photo();
    if (!photo || !maskSource_) return;
    const Rect mask = maskBox();
    // A flipped photo is mirrored within its own box, so it stays where it was.
    Matrix place;
    if (mirrored()) place.scale(-1, 1).translate(photo.width(), 0);
    // The order matters: scale and turn about the photo's own corner, then move relative to the
    // mask's corner, which is the bitmap's origin, and last go from canvas to raster pixels.
    place.scale(photoFrame_->scaleX(), photoFrame_->scaleY())
        .rotate(toRadians(photoFrame_->rotation()))
        .translate(photoFrame_->x() - mask.x, photoFrame_->y() - mask.y)
        .scale(1 / maskRaster_.scale);
    BitmapData drawn = orNoRoom(BitmapData::transparent(maskSource_.width(), maskSource_.height()));
    BitmapData shown = orNoRoom(BitmapData::transparent(maskSource_.width(), maskSource_.height()));
    if (!drawn || !shown) return;
    drawn.draw(photo, {.matrix = place, .smoothing = model_->highQuality});
    // Only the part inside the mask shows, with the mask's soft edge.
    shown.copyPixels(drawn, drawn.rect(), {0, 0}, maskSource_, {0, 0});
    drawn.dispose();
    setLayerBuffer(shown);
    photoDisplay_->setBitmapData(shown);
    // Smoothing is used for one composed picture per request; the following frames of a gesture
    // are drawn without it until the flag is set again.
    model_->highQuality = false;
}

void MaskLayer::handleDecorateBegin(const Decoration&) {
    if (!ticker_.running()) ticker_.start(pending([this] { drawPhoto(); }));
}

void MaskLayer::handleDecorateEnd(const Decoration&) {
    // The ticker stops before the last composing, which brings the picture to the frame's final
    // transform.
    ticker_.stop();
    drawPhoto();
    auto& placement = model_->placement;
    // The tuple holds copies, so the callback below can put back all four values after the model
    // has changed.
    const auto before = std::tuple(placement, model_->photoX, model_->photoY, model_->photoRotation);
    model_->photoX = photoFrame_->x() / zoom() + canvasOffset().x;
    model_->photoY = photoFrame_->y() / zoom() + canvasOffset().y;
    // The flip is kept in the sign, which a gesture does not know of.
    placement.scaleX = std::copysign(photoFrame_->scaleX() / zoom(), placement.scaleX);
    placement.scaleY = photoFrame_->scaleY() / zoom();
    model_->photoRotation = photoFrame_->rotation();
    redrawOrTakeBack([&] { std::tie(placement, model_->photoX, model_->photoY, model_->photoRotation) = before; });
}

// Fits the longer side of the mask into the thumbnail's width. A mask of 400 by 200 in a thumbnail
// of 100 gives 0.25; the buffer is in raster pixels, so the raster scale is multiplied in. A
// display without a parent means that there is no photo to show.
void MaskLayer::onSnapshot(BitmapData& thumbnail) {
    const Rect mask = maskBox();
    if (mask.empty() || !layerBuffer() || !photoDisplay_->parent()) return;
    const double side = thumbnail.width();
    const double scale = mask.width > mask.height ? side / mask.width : side / mask.height;
    thumbnail.draw(layerBuffer(), {.matrix = Matrix{}.scale(maskRaster_.scale * scale), .smoothing = true});
}

void MaskLayer::onDestroy() {
    // The ticker goes first, since its callback draws with the bitmaps released below.
    ticker_.stop();
    if (gesture_) unlisten(*gesture_);
    gesture_.reset();
    maskSource_.dispose();
    photoDisplay_->setBitmapData({});
    Layer::onDestroy();
}

}  // namespace varnelt::canvas
