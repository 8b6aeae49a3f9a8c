/*
 * Draws a layer's artwork into a raster at its current size, shows that raster in a container over
 * a shadow, and writes the user's gestures back to the model. The model's `placement` is in canvas
 * units, and whatever is on display is that times `zoom()`. `onDraw` runs the steps in a fixed
 * order: tint, first fit, raster, position, shadow. During a gesture only the container's
 * transform changes; when the gesture ends it is folded into `placement`, and the redraw bakes the
 * new size into a fresh raster.
 */
#include "canvas/layers/artwork_layer.h"

#include <cmath>

#include "canvas/events/canvas_notifications.h"
#include "canvas/text/drop_shadow.h"
#include "context/resources/resources.h"
#include "document/layers/stamp_layer_model.h"
#include "platform/core/arithmetic.h"

namespace varnelt::canvas {

void colorize(Sprite& artwork, const std::shared_ptr<DisplayObject>& colorBox, std::optional<Color> color) {
    DisplayObject& target = colorBox ? *colorBox : artwork;
    target.setTint(color);
}

// The thumbnail is taken as square, since its width serves as the limit for both axes. With a side
// of 60, a 200 by 100 picture is scaled by 0.3 to 60 by 30 and, centred, starts at (0, 15). An
// empty picture leaves just the backdrop.
void drawThumbnail(BitmapData& thumbnail, const BitmapData& picture, bool centred) {
    const BitmapData backdrop = context::Resources::instance().getBitmapData("editor/layer-background");
    if (backdrop) thumbnail.copyPixels(backdrop, backdrop.rect(), {0, 0});
    if (!picture) return;
    const double side = thumbnail.width();
    const double scale = picture.width() > picture.height() ? side / picture.width() : side / picture.height();
    const Point at =
        centred ? Point{double(halve(side - picture.width() * scale)), double(halve(side - picture.height() * scale))}
                : Point{};
    thumbnail.draw(picture, {.matrix = Matrix{}.scale(scale).translate(at.x, at.y), .smoothing = true});
}

// `stamp_` is read through `model_`, not through the parameter, which has been moved from by then.
// This relies on `model_` being declared before `stamp_`.
ArtworkLayer::ArtworkLayer(std::shared_ptr<document::ArtworkLayerModel> model)
    : model_(std::move(model)), stamp_(model_->stamp()) {}

StampLayer::StampLayer(std::shared_ptr<document::StampLayerModel> model)
    : ArtworkLayer(model), stampModel_(std::move(model)) {}

void StampLayer::onBuild() {
    ArtworkLayer::onBuild();
    // A cutout is a picture, which is drawn smoothed at every scale.
    if (const auto& instance = stampModel_->instance(); instance && instance->numChildren() > 0) {
        if (const auto picture = std::dynamic_pointer_cast<Bitmap>(instance->displayChildren().front())) {
            picture->setSmoothing(true);
        }
    }
}

void ArtworkLayer::onBuild() {
    setDecorated(bitmapContainer_);
    // `container_` is not put on display here: it is the source that `render` draws from, while
    // `bitmapContainer_` carries the result.
    container_->addChild(stamp_);
    shadow_ = std::make_shared<DropShadow>();
    shadow_->setVisible(false);
    bitmapContainer_->addChild(bitmap_);
    addChild(bitmapContainer_);
    refuseTouchesIfLocked();
}

std::shared_ptr<document::LayerModel> ArtworkLayer::model() const {
    return model_;
}

std::vector<std::string_view> ArtworkLayer::listNotificationInterests() const {
    using N = CanvasNotification;
    return {N::REDRAW_SHADOW.name(),     N::TRANSLATE_SHADOW.name(),        N::REDRAW_CURRENT.name(),
            N::LAYER_LOCK_CHANGE.name(), N::LAYER_VISIBILITY_CHANGE.name(), N::CHANGE_ALPHA.name()};
}

// Every name handled here must also be in `listNotificationInterests`, so change the two together.
void ArtworkLayer::handleNotification(std::string_view name) {
    using N = CanvasNotification;
    if (name == N::REDRAW_SHADOW.name()) {
        drawShadow();
    } else if (name == N::TRANSLATE_SHADOW.name()) {
        translateShadow();
    } else if (name == N::REDRAW_CURRENT.name()) {
        invalidate();
    } else if (name == N::LAYER_LOCK_CHANGE.name()) {
        handleLock();
    } else if (name == N::LAYER_VISIBILITY_CHANGE.name()) {
        handleVisibility();
    } else if (name == N::CHANGE_ALPHA.name()) {
        setAlpha(model_->alpha);
    }
}

void ArtworkLayer::onSetOffset() {
    model_->placement.setOffset(canvasOffset());
}

void ArtworkLayer::onDraw() {
    const auto& placement = model_->placement;
    // When a frozen picture stands in, the model is left untouched here: `centerOnAdd` stays set,
    // and the fitting and centring wait for the next real draw.
    if (showFrozen(liveParts(), placement.position() * zoom(), placement.rotation)) return;
    // The tint has to be on the artwork before `render`, because the raster captures it.
    if (model_->fillColor != currentColor_) applyTint();
    // `fitOnAdd` must come before `render`, which reads the scale it sets, and before `place`,
    // which clears the `centerOnAdd` flag that it tests.
    fitOnAdd();
    render();
    place();
    drawShadow();
    if (!model_->visible) setVisible(false);
    setAlpha(model_->alpha);
    followPicture(true);
    markRedrawn();
}

// Centring needs the size of the rendered picture, so it cannot run before `render`. On a canvas
// 400 wide at zoom 2, a picture shown 200 wide gets x = (800 - 200) / 2 / 2 = 150 in canvas units,
// which is 300 on display.
void ArtworkLayer::place() {
    auto& placement = model_->placement;
    if (model_->centerOnAdd) {
        model_->centerOnAdd = false;
        const Size shown = bitmapContainer_->boundsInParent().size();
        placement.setX((canvasSize().width * zoom() - shown.width) / 2 / zoom());
        placement.setY((canvasSize().height * zoom() - shown.height) / 2 / zoom());
    }
    bitmapContainer_->setRotation(0);
    bitmapContainer_->setPosition(placement.position() * zoom());
    bitmapContainer_->setRotation(placement.rotation);
}

void ArtworkLayer::applyTint() {
    if (const auto& instance = model_->instance()) canvas::colorize(*instance, model_->colorBox(), model_->fillColor);
    currentColor_ = model_->fillColor;
}

// Shrinks a new layer to at most half the window on each axis; one that already fits keeps its
// scale. Artwork of 1000 by 500 at scale 1 in a 400 by 400 window gets 200 / 1000 = 0.2 on both
// axes, and its height of 100 then passes the second test. `copysign` keeps a mirrored axis
// mirrored.
void ArtworkLayer::fitOnAdd() {
    if (!model_->centerOnAdd) return;
    auto& placement = model_->placement;
    const Size instance = model_->instanceSize();
    const Size window = canvasSize();
    if (instance.width * std::abs(placement.scaleX) > window.width / 2 && instance.width > 0) {
        const double scale = window.width / 2 / instance.width;
        placement.scaleX = std::copysign(scale, placement.scaleX);
        placement.scaleY = std::copysign(scale, placement.scaleY);
    }
    if (instance.height * std::abs(placement.scaleY) > window.height / 2 && instance.height > 0) {
        const double scale = window.height / 2 / instance.height;
        placement.scaleX = std::copysign(scale, placement.scaleX);
        placement.scaleY = std::copysign(scale, placement.scaleY);
    }
}

void ArtworkLayer::render() {
    const auto& placement = model_->placement;
    // The magnitude alone sizes the raster, since a mirrored layer has a negative scale.
    const double sx = std::abs(placement.scaleX * zoom());
    const double sy = std::abs(placement.scaleY * zoom());
    const Size instance = model_->instanceSize();
    // At least a pixel, and capped for a stamp stretched far past the canvas: either way it shows in its place.
    const Raster raster = Raster::plan(sx * instance.width, sy * instance.height);
    // Artwork without an area would make the matrix below divide by zero, so it gets a blank
    // raster instead. If even that cannot be allocated, the previous picture stays.
    if (instance.width <= 0 || instance.height <= 0) {
        BitmapData empty = orNoRoom(BitmapData::transparent(raster.width, raster.height));
        if (empty) showPicture(std::make_shared<const SharedRaster>(std::move(empty)), raster.scale);
        return;
    }
    // Layers that show the same artwork alike at this size show one raster, drawn by the first of them.
    auto picture = drawShared(*container_, raster.width, raster.height,
                              Matrix{}.scale(raster.width / instance.width, raster.height / instance.height));
    // The raster is bounded, so only memory can be short for it; the layer does not go on without its artwork.
    if (!picture) throw std::bad_alloc();
    showPicture(*std::move(picture), raster.scale);
}

void ArtworkLayer::showPicture(std::shared_ptr<const SharedRaster> picture, double rasterScale) {
    // The pixels are fetched first because the next line moves `picture` away.
    const BitmapData pixels = picture->pixels();
    setLayerBuffer(pixels, std::move(picture));
    bitmap_->setBitmapData(pixels);
    bitmap_->setScale(rasterScale);
    rasterScale_ = rasterScale;
    // The raster already contains the whole scale, so a stretch left by a gesture would count
    // twice. After a pinch by 2 on a scale of 0.5, the raster is drawn at 1.0 and the container
    // returns to 1.
    bitmapContainer_->setScale(1);
}

void ArtworkLayer::drawShadow() {
    const document::Shadow& shadow = model_->shadow;
    shadow_->clear();
    shadow_->setVisible(shadow.hasShadow());
    if (!shadow.hasShadow() || !layerBuffer()) return;
    // The shadow joins the display list the first time there is one to draw, at index 0 so that it
    // lies behind the picture.
    if (shadow_->parent() != this) addChildAt(shadow_, 0);
    const auto& placement = model_->placement;
    // The blur grows with the layer: a blur of 4 at zoom 2 and scale 0.5 is 4 screen pixels.
    const Point blur{std::abs(shadow.blur() * zoom() * placement.scaleX),
                     std::abs(shadow.blur() * zoom() * placement.scaleY)};
    shadow_->draw({{layerBuffer(), {0, 0}}}, shadow.fill, blur, 1 / rasterScale_);
    shadow_->setScale(shadow.spread());
    shadow_->setRotation(bitmapContainer_->rotation());
    translateShadow();
}

void ArtworkLayer::translateShadow() {
    const auto& placement = model_->placement;
    // This is the size on screen even in mid-gesture: 300 raster pixels at a raster scale of 2 in
    // a container stretched by 1.5 make 900. The shift below uses the model's scale, which changes
    // only when the gesture ends.
    const Size size{layerBuffer().width() * rasterScale_ * bitmapContainer_->scaleX(),
                    layerBuffer().height() * rasterScale_ * bitmapContainer_->scaleY()};
    // A mirrored layer mirrors its shadow's offset.
    const Point offset = model_->shadow.position();
    const Point shift{offset.x * zoom() * placement.scaleX, offset.y * zoom() * placement.scaleY};
    shadow_->setPosition(shadowCentre(*bitmapContainer_, size, shift));
}

// With a window 400 wide at zoom 1, a box 100 wide at x = 50 belongs at 150, so the model's x
// grows by 100, whatever it was.
void ArtworkLayer::center() {
    auto& placement = model_->placement;
    const Rect box = bitmapContainer_->boundsInParent();
    const Size window = canvasSize();
    // The model keeps the unturned top left: it moves by as much as the turned box must.
    placement.setX(placement.x() + ((window.width * zoom() - box.width) / 2 - box.x) / zoom());
    placement.setY(placement.y() + ((window.height * zoom() - box.height) / 2 - box.y) / zoom());
    invalidate();
}

void ArtworkLayer::handleDecorateBegin(const Decoration&) {
    shadow_->clear();
    dispatch(LayerEvent::TRANSFORM_BEGIN, shared<Layer>());
}

void ArtworkLayer::handleTransform(const Decoration&) {
    shadow_->setRotation(bitmapContainer_->rotation());
    translateShadow();
    followPicture(false);
    dispatch(LayerEvent::TRANSFORM, shared<Layer>());
}

void ArtworkLayer::handleDecorateEnd(const Decoration& event) {
    auto& placement = model_->placement;
    // Copied before the first write, so that the callback given to `redrawOrTakeBack` can restore
    // the whole placement.
    const auto before = placement;
    placement.setX(bitmapContainer_->x() / zoom());
    placement.setY(bitmapContainer_->y() / zoom());
    // The container's scale is relative to a raster that already holds the model's scale, hence
    // the product: 0.5 stretched by 1.5 becomes 0.75. Position and rotation are absolute and are
    // simply replaced.
    placement.scaleX *= bitmapContainer_->scaleX();
    placement.scaleY *= bitmapContainer_->scaleY();
    placement.rotation = bitmapContainer_->rotation();
    if (event.redraw) redrawOrTakeBack([&] { placement = before; });
    translateShadow();
    dispatch(LayerEvent::TRANSFORM_END, shared<Layer>());
}

std::vector<std::shared_ptr<DisplayObject>> ArtworkLayer::liveParts() const {
    return {shadow_, bitmapContainer_};
}

void ArtworkLayer::createBigSnapshot() {
    Layer::createBigSnapshot();
    const auto parts = liveParts();
    // The parts are captured unturned, because `onDraw` hands the rotation to `showFrozen`
    // separately. They are turned back at the end.
    for (const auto& part : parts) part->setRotation(0);
    const Rect picture = bitmapContainer_->boundsInParent();
    Rect all = picture;
    for (const auto& part : parts) {
        // A shadow that is hidden or was never added must not widen the captured area.
        if (part != bitmapContainer_ && part->visible() && part->parent() == this)
            all = all.united(part->boundsInParent());
    }
    // Says how far the captured area starts from the picture's corner: a picture at (100, 100)
    // with a shadow reaching (90, 95) gives (-10, -5).
    bigSnapshotOffset_ = all.topLeft() - picture.topLeft();
    captureFrozen(parts, all);
    for (const auto& part : parts) part->setRotation(model_->placement.rotation);
}

void ArtworkLayer::onSnapshot(BitmapData& thumbnail) {
    drawThumbnail(thumbnail, layerBuffer(), true);
}

void ArtworkLayer::onDestroy() {
    // The stamp came from the model, so it is detached from this view's container and otherwise
    // left alone.
    stamp_->removeFromParent();
    bitmapContainer_->removeFromParent();
    shadow_->clear();
    shadow_->removeFromParent();
    bitmap_->setBitmapData({});
    Layer::onDestroy();
}

}  // namespace varnelt::canvas
