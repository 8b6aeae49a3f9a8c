/*
 * Carries what the layer views share: sizing their rasters, owning the rendered pixels, selection
 * handles, touch locks, thumbnails and the frozen picture shown while rendering is off. Public
 * calls set the shared state and then run a hook that a kind of layer may override. A draw ends in
 * `markRedrawn`, which moves the handles and announces a new thumbnail. `captureFrozen` and
 * `showFrozen` work as a pair through `bigSnapshot_`, its scale and `oldZoom_`. `destroy` runs the
 * teardown once.
 */
#include "canvas/layers/layer.h"

#include <algorithm>
#include <cmath>

#include "canvas/canvas/canvas.h"
#include "canvas/decorators/transform_gesture_decorator.h"
#include "context/context.h"
#include "document/layers/layer_model.h"
#include "platform/core/account.h"
#include "platform/core/arithmetic.h"
#include "ui/dialogs/error_display.h"

namespace varnelt::canvas {

Raster Raster::plan(double width, double height) {
    // A length that is infinite or not a number counts as 1, so the divisions below stay defined.
    const auto side = [](double length) { return std::max(1.0, std::isfinite(length) ? std::round(length) : 1.0); };
    double w = side(width);
    double h = side(height);
    // The strictest limit wins. The pixel limit takes a square root because both sides shrink:
    // four times too many pixels halve each side. Were MAX_SIDE 4000, a side of 8000 would also
    // give 0.5.
    double shrink = std::min({1.0, MAX_SIDE / w, MAX_SIDE / h, std::sqrt(MAX_PIXELS / (w * h))});
    if (shrink >= 1) return {toInt(w), toInt(h), 1};
    // Rounding down keeps the sides within the limits, and a thin side still gets one pixel.
    const int cappedW = std::max(1, toInt(std::floor(w * shrink)));
    const int cappedH = std::max(1, toInt(std::floor(h * shrink)));
    return {cappedW, cappedH, w / cappedW};
}

Point shadowCentre(const DisplayObject& picture, Size size, Point offset) {
    // The picture turns about its own position, so its middle turns with it. For a size of 100 by
    // 40 at (200, 100) turned by 180 degrees, (50, 20) becomes (-50, -20) and the centre is (150,
    // 80) before the offset.
    const Point middle = Matrix{}.rotate(toRadians(picture.rotation())).mapVector({size.width / 2, size.height / 2});
    return picture.position() + middle + offset;
}

void drawPartsThumbnail(BitmapData& thumbnail, const Layer& layer,
                        const std::vector<std::shared_ptr<DisplayObject>>& parts, const Rect& box) {
    if (box.empty()) return;
    const double side = thumbnail.width();
    // The longer side fills the thumbnail. A box of 200 by 100 in a side of 130 gives k = 0.65 and
    // a drawing of 130 by 65, centred in the height that is left.
    const double k = box.width > box.height ? side / box.width : side / box.height;
    const Matrix place = Matrix{}
                             .translate(-box.x, -box.y)
                             .scale(k)
                             .translate(halve(side - box.width * k), halve(side - box.height * k));
    for (const auto& part : parts) {
        if (part && part->parent() == &layer && part->visible()) {
            thumbnail.draw(*part, {.matrix = part->matrix().then(place), .colorTransform = part->colorTransform()});
        }
    }
}

Layer::Layer() {
    scope().whenMemoryRunsOut([this] { ranOut(); });
}

Layer::~Layer() = default;

void Layer::ranOut() {
    ranOut_ = true;
    setLayerBuffer({});
    // The bitmap has to let go of the pixels too, since `setLayerBuffer` may just have disposed
    // them.
    if (layerBitmap_) layerBitmap_->setBitmapData({});
    ui::ErrorDisplay::show(context::ErrorTable::PICTURE_FULL);
}

// Only `AccountExceeded` is answered here. Other exceptions, and one thrown by the second drawing,
// go on to the caller.
void Layer::redrawOrTakeBack(const std::function<void()>& takeBack) {
    try {
        invalidate();
    } catch (const AccountExceeded& exceeded) {
        takeBack();
        // The refusal begins the editor's allowance anew, which the drawing as it was is charged to.
        if (const auto account = exceeded.account()) account->refuse();
        invalidate();
    }
}

// The hooks are virtual, so they run from here and not from the constructor, where the override of
// the derived view would not be reached.
void Layer::build() {
    interests_ = listNotificationInterests();
    onBuild();
}

bool Layer::interestedIn(std::string_view name) const {
    return std::ranges::find(interests_, name) != interests_.end();
}

void Layer::select() {
    selected_ = true;
    onSelect();
}

void Layer::deselect() {
    selected_ = false;
    onDeselect();
}

void Layer::setOffset(double offsetX, double offsetY) {
    canvasOffset_ = {offsetX, offsetY};
    onSetOffset();
}

void Layer::setCanvas(const std::shared_ptr<Canvas>& canvas, double width, double height) {
    canvas_ = canvas;
    canvasSize_ = {width, height};
}

void Layer::destroy() {
    if (destroyed_) return;
    // Set before the hook, so that a call to `destroy` made during the teardown returns at once.
    destroyed_ = true;
    onDestroy();
}

BitmapData Layer::snapshot() {
    const double side = std::trunc(dp(SNAPSHOT_SIZE));
    // When no new picture can be made, the thumbnail from the last call is returned unchanged.
    if (auto picture = BitmapData::transparent(side, side)) {
        layerSnapshot_ = *picture;
        onSnapshot(layerSnapshot_);
    }
    return layerSnapshot_;
}

void Layer::restoreAlpha() {
    if (const auto layer = model(); layer && layer->type() != document::LayerModelType::MASK) setAlpha(layer->alpha);
}

void Layer::refuseTouchesIfLocked() {
    const auto layer = model();
    if (!layer || !(layer->locked || layer->stageLocked)) return;
    setTouchEnabled(false);
    setTouchChildren(false);
}

void Layer::handleLock() {
    const auto layer = model();
    if (!layer) return;
    setTouchEnabled(!layer->locked);
    setTouchChildren(!layer->locked);
}

void Layer::handleVisibility() {
    if (const auto layer = model()) setVisible(layer->visible);
}

void Layer::onSelect() {
    const auto layer = model();
    if (!layer || layer->stageLocked) return;
    const auto decorator = std::make_shared<TransformGestureDecorator>(TransformGestureDecorator::Handles::Corners);
    decorator->decorate(*decorated_);
    listen(*decorator, DecoratorEvent::TRANSFORM, [this](const Decoration& event) { handleTransform(event); });
    listen(*decorator, DecoratorEvent::DECORATE_END, [this](const Decoration& event) { handleDecorateEnd(event); });
    listen(*decorator, DecoratorEvent::DECORATE_BEGIN, [this](const Decoration& event) { handleDecorateBegin(event); });
    if (const auto on = canvas()) {
        decorator->setGestureTarget(*on);
        decorator->setHandleContainer(*on->overlayContainer());
    }
    transformDecorator_ = decorator;
    addDecorator(decorator);
}

void Layer::onDeselect() {
    if (!transformDecorator_) return;
    // The member is empty and the listeners are gone before the decorator is destroyed, so events
    // raised by that no longer reach this view.
    const auto decorator = std::exchange(transformDecorator_, nullptr);
    unlisten(*decorator);
    decorator->destroy();
    removeDecorator(decorator);
}

void Layer::onDisable() {
    setTouchEnabled(false);
    setTouchChildren(false);
    if (active_) {
        for (const auto& decorator : decorators_) decorator->disable();
    }
}

// `onDisable` turns touches off whatever the lock says, so the lock is asked again here: a locked
// view stays untouchable, though its decorators are enabled.
void Layer::onEnable() {
    const auto layer = model();
    if (!layer || !(layer->stageLocked || layer->locked)) {
        setTouchEnabled(true);
        setTouchChildren(true);
    }
    if (active_) {
        for (const auto& decorator : decorators_) decorator->enable();
    }
}

void Layer::checkForSnapshot() {
    if (!redrawSnapshot_) return;
    // Cleared before the dispatch, so that a listener that redraws the view can raise it anew.
    redrawSnapshot_ = false;
    dispatch(LayerEvent::UPDATE_SNAPSHOT);
}

void Layer::markRedrawn() {
    if (transformDecorator_) transformDecorator_->moveHandles();
    redrawSnapshot_ = true;
    checkForSnapshot();
}

void Layer::addDecorator(const std::shared_ptr<IGestureDecorator>& decorator) {
    if (std::ranges::find(decorators_, decorator) == decorators_.end()) decorators_.push_back(decorator);
}

void Layer::removeDecorator(const std::shared_ptr<IGestureDecorator>& decorator) {
    std::erase(decorators_, decorator);
}

void Layer::setLayerBuffer(BitmapData pixels, std::shared_ptr<const void> holder) {
    // Pixels that came with a holder are not disposed here; dropping the holder below gives up
    // this view's share. The old holder must therefore be tested before it is replaced.
    if (layerBuffer_ && !layerBufferHolder_ && !(layerBuffer_ == pixels)) layerBuffer_.dispose();
    layerBuffer_ = std::move(pixels);
    layerBufferHolder_ = std::move(holder);
}

bool Layer::showFrozen(const std::vector<std::shared_ptr<DisplayObject>>& live, Point at, double rotation) {
    if (!bigSnapshot_) return false;
    if (!invalidateEnable_) {
        for (const auto& part : live) part->removeFromParent();
        // The frozen picture is stretched from the zoom of its capture. Taken at zoom 1 with a
        // scale of 1.5 and shown at zoom 2, it gets ratio 2 and scale 3.
        const double ratio = zoom_ / oldZoom_;
        addChild(bigSnapshot_);
        bigSnapshot_->setScale(ratio * bigSnapshotScale_);
        bigSnapshot_->setRotation(0);
        const Matrix turn = Matrix{}.rotate(toRadians(rotation));
        const Point offset = turn.mapVector(bigSnapshotOffset_ * ratio);
        bigSnapshot_->setPosition(at + offset);
        bigSnapshot_->setRotation(rotation);
        return true;
    }
    // Rendering is on again. This draw brings back the live parts as they were before the freeze,
    // and the next one, finding no `bigSnapshot_`, renders them at the new zoom.
    bigSnapshot_->removeFromParent();
    bigSnapshot_->bitmapData().dispose();
    bigSnapshot_.reset();
    for (const auto& part : live) {
        if (part) addChild(part);
    }
    return true;
}

void Layer::captureFrozen(const std::vector<std::shared_ptr<DisplayObject>>& what, const Rect& box) {
    if (bigSnapshot_) bigSnapshot_->removeFromParent();
    const Raster raster = Raster::plan(box.width, box.height);
    BitmapData picture = orNoRoom(BitmapData::transparent(raster.width, raster.height));
    if (!picture) return;
    // The corner of the box moves to the raster's origin, and a capped raster takes the content
    // smaller: at a scale of 2 it is drawn at half size, which `showFrozen` makes up for with
    // `bigSnapshotScale_`.
    const Matrix toPicture = Matrix{}.translate(-box.x, -box.y).scale(1 / raster.scale);
    for (const auto& part : what) {
        if (!part || !part->visible() || part->parent() != this) continue;
        picture.draw(*part, {.matrix = part->matrix().then(toPicture), .colorTransform = part->colorTransform()});
    }
    bigSnapshot_ = std::make_shared<Bitmap>(picture, true);
    bigSnapshotScale_ = raster.scale;
}

void Layer::onDestroy() {
    setLayerBuffer({});
    layerSnapshot_ = {};
    // Only its listeners go here. It is also in `decorators_`, so the loop below destroys it.
    if (transformDecorator_) unlisten(*std::exchange(transformDecorator_, nullptr));
    canvas_.reset();
    for (const auto& decorator : std::exchange(decorators_, {})) decorator->destroy();
    removeFromParent();
    if (layerBitmap_) {
        layerBitmap_->removeFromParent();
        layerBitmap_.reset();
    }
    if (bigSnapshot_) {
        bigSnapshot_->removeFromParent();
        bigSnapshot_->bitmapData().dispose();
        bigSnapshot_.reset();
    }
    interests_.clear();
}

}  // namespace varnelt::canvas
