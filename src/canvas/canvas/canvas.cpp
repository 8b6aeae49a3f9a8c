/*
 * Stacks a background, layers and a crop layer in one container, with an overlay container above
 * it, and turns the viewport's size and the detail into the zoom they are drawn at. The viewport
 * setters and setDetail() work the zoom out in fit(), while invalidate() hands it to the
 * background and the layers and has them redrawn. A layer belongs to one canvas at a time, so
 * adding it here takes it from its former one. A snapshot draws both containers into one bitmap,
 * which SaveCanvas scales to its output size if one is set.
 */
#include "canvas/canvas/canvas.h"

#include <algorithm>
#include <cmath>
#include <unordered_map>

#include "canvas/events/canvas_events.h"
#include "canvas/layers/background_layer.h"
#include "canvas/layers/crop_layer.h"
#include "canvas/layers/layer.h"
#include "context/resources/resources.h"
#include "document/layers/layer_model.h"
#include "platform/core/arithmetic.h"

namespace varnelt::canvas {
namespace {

/// Past this, a view would be a blur of its own pixels.
constexpr double MIN_DETAIL = 0.25;

}  // namespace

Canvas::Canvas(double canvasWidth, double canvasHeight, double offsetX, double offsetY)
    : canvasWidth_(canvasWidth),
      canvasHeight_(canvasHeight),
      offset_{offsetX, offsetY},
      ratio_(canvasHeight > 0 ? canvasWidth / canvasHeight : 1) {
    addChild(container_);
    addChild(overlayContainer_);
}

// The height follows from the canvas's ratio: a canvas of 800x400 has the ratio 2, so a width of
// 600 gives a height of 300. Layers already added keep their old zoom until invalidate() places
// them again.
void Canvas::setViewportWidth(double width) {
    viewportWidth_ = width;
    viewportHeight_ = width / ratio_;
    fit();
}

void Canvas::setViewportHeight(double height) {
    viewportHeight_ = height;
    viewportWidth_ = height * ratio_;
    fit();
}

// A detail that is not finite counts as 1, and others are held between MIN_DETAIL and 1. An
// unchanged value returns early, which spares the redraw of all layers.
void Canvas::setDetail(double detail) {
    detail = std::isfinite(detail) ? std::clamp(detail, MIN_DETAIL, 1.0) : 1.0;
    if (detail == detail_) return;
    detail_ = detail;
    fit();
    invalidate();
}

void Canvas::fit() {
    // Lower detail draws fewer pixels and enlarges them by as much. A canvas 400 wide in a
    // viewport 800 wide has zoom 2 at full detail; at detail 0.5 the zoom is 1, the scroll
    // rectangle is 400 wide, and the container's scale of 2 shows it 800 wide again.
    zoom_ = (canvasWidth_ > 0 ? viewportWidth_ / canvasWidth_ : 1) * detail_;
    // All that the canvas holds is shown as a canvas zoomed from outside is, handles and outlines too.
    container_->setScale(1 / detail_);
    overlayContainer_->setScale(1 / detail_);
    container_->setScrollRect(Rect{0, 0, canvasWidth_ * zoom_, canvasHeight_ * zoom_});
}

bool Canvas::animated() const {
    return background_ && background_->animated();
}

int Canvas::frames() const {
    return background_ ? background_->frames() : 0;
}

void Canvas::addBackground(const std::shared_ptr<BackgroundLayer>& background) {
    if (background_ && background_ != background) unlisten(*background_);
    // The canvas that showed it before still tells whether the picture is animated, but draws no more of it.
    if (const auto before = background->canvas(); before && before.get() != this) before->unlisten(*background);
    background->setCanvas(shared<Canvas>(), canvasWidth_, canvasHeight_);
    background_ = background;
    // Dropping the earlier listener first keeps a background that is added twice from sending
    // CANVAS_DRAW twice for one draw.
    unlisten(*background, BACKGROUND_LAYER_DRAW);
    listen(*background, BACKGROUND_LAYER_DRAW, [this] { dispatch(CANVAS_DRAW); });
    background->setZoom(zoom_);
    background->createClippingRegion(canvasWidth_, canvasHeight_, offset_.x, offset_.y);
    container_->addChild(background);
}

void Canvas::place(Layer& layer) {
    layer.setZoom(zoom_);
    layer.setOffset(offset_.x, offset_.y);
    layer.setCanvas(shared<Canvas>(), canvasWidth_, canvasHeight_);
}

void Canvas::addLayer(const std::shared_ptr<Layer>& layer) {
    if (const auto old = layer->canvas(); old && old.get() != this) old->removeLayer(*layer);
    place(*layer);
    layer->invalidate();
    layer->setActive(true);
    // Adding a layer that is already here moves it to the end of the list instead of listing it
    // twice.
    std::erase(layers_, layer);
    layers_.push_back(layer);
    container_->addChild(layer);
}

void Canvas::addLayers(const std::vector<std::shared_ptr<Layer>>& layers) {
    for (const auto& layer : layers) {
        if (!hasLayer(*layer)) addLayer(layer);
    }
}

bool Canvas::hasLayer(const Layer& layer) const {
    // Asks the display tree, not layers_, so a crop layer on show counts too, though it is never
    // in that list.
    return layer.parent() == container_.get();
}

void Canvas::removeLayer(const Layer& layer) {
    if (cropLayer_.get() == &layer) {
        cropLayer_->removeFromParent();
        cropLayer_.reset();
        return;
    }
    const auto found = std::ranges::find_if(layers_, [&](const auto& held) { return held.get() == &layer; });
    if (found == layers_.end()) return;
    // Holds the layer past the erase, which may drop the last other reference to it while it is
    // still needed below.
    const auto keep = *found;
    layers_.erase(found);
    if (keep->parent() == container_.get()) keep->removeFromParent();
}

void Canvas::rearrangeLayers(const std::vector<std::shared_ptr<document::LayerModel>>& models) {
    std::unordered_map<const document::LayerModel*, std::shared_ptr<Layer>> viewOf;
    for (const auto& layer : layers_) viewOf.try_emplace(layer->model().get(), layer);
    std::vector<std::shared_ptr<Layer>> ordered;
    for (const auto& model : models) {
        const auto found = viewOf.find(model.get());
        if (found == viewOf.end()) continue;
        // Adding a child again puts it on top, so going through the models in order leaves the
        // last one uppermost. A model without a view here is skipped.
        container_->addChild(found->second);
        ordered.push_back(found->second);
    }
    layers_ = std::move(ordered);
}

void Canvas::addCropLayer(const std::shared_ptr<CropLayer>& crop) {
    cropLayer_ = crop;
    place(*crop);
    crop->invalidate();
    container_->addChild(crop);
}

Size Canvas::pictureSize() const {
    return background_ ? Size{background_->realWidth(), background_->realHeight()} : Size{};
}

void Canvas::addCheckeredBackground(bool onlyIfClipping) {
    if (onlyIfClipping) {
        const Size picture = pictureSize();
        // True when the canvas reaches past the picture on some side. With a picture 1000 wide, an
        // offset of 300 and a canvas 800 wide, only 700 remain, so the backdrop shows. Without a
        // background the picture's size is zero, so a canvas with any area counts as clipping.
        const bool clipping = offset_.x < 0 || offset_.y < 0 || picture.width - offset_.x < canvasWidth_ ||
                              picture.height - offset_.y < canvasHeight_;
        if (!clipping) return;
    }
    if (checkered_) {
        checkered_->bitmapData().dispose();
        checkered_->removeFromParent();
        checkered_.reset();
    }
    const BitmapData tile = context::Resources::instance().getBitmapData("editor/stamp-background");
    auto backdrop = BitmapData::opaque(std::max(1, toInt(viewportWidth_)), std::max(1, toInt(viewportHeight_)));
    if (!backdrop) return;
    if (tile) {
        // Rounded up so that the last tiles reach the edge: a viewport 100 wide with tiles of 32
        // takes 4 columns, the last one starting at 96 and running over.
        const int columns = toInt(std::ceil(viewportWidth_ / tile.width()));
        const int rows = toInt(std::ceil(viewportHeight_ / tile.height()));
        for (int row = 0; row < rows; ++row) {
            for (int column = 0; column < columns; ++column) {
                backdrop->copyPixels(tile, tile.rect(), {double(column * tile.width()), double(row * tile.height())});
            }
        }
    }
    checkered_ = std::make_shared<Bitmap>(*backdrop);
    container_->addChildAt(checkered_, 0);
}

Result<BitmapData> Canvas::takeSnapshot() const {
    for (const auto& layer : layers_) {
        // A hidden layer that failed does not stop the snapshot, since it would not be seen in it.
        if (layer->ranOutOfMemory() && layer->visible()) return SAVE_OUT_OF_MEMORY;
        if (layer->renderFailed() && layer->visible()) {
            return Error{ErrorCode::Invalid, "A text of the picture cannot be drawn in its font."};
        }
    }
    // Takes the detail back out, so that the size asked for does not depend on it: zoom 1 at
    // detail 0.5 gives 2, and a canvas 400 wide asks for 800 pixels, as at full detail.
    const double shown = zoom_ / detail_;
    const Raster size = Raster::plan(canvasWidth_ * shown, canvasHeight_ * shown);
    auto picture = BitmapData::opaque(size.width, size.height);
    if (!picture) return picture;
    const Rect area{0, 0, double(size.width), double(size.height)};
    picture->draw(*container_, {.matrix = container_->contentMatrix(), .clip = area});
    picture->draw(*overlayContainer_, {.matrix = overlayContainer_->matrix(), .clip = area});
    return picture;
}

Result<BitmapData> SaveCanvas::takeSnapshot() const {
    auto picture = Canvas::takeSnapshot();
    if (!picture || !output_) return picture;
    const int width = toInt(output_->width);
    const int height = toInt(output_->height);
    if (picture->width() == width && picture->height() == height) return picture;
    // A window whose shape is not quite that of the output: the picture fills the output all the same.
    return picture->scaled(width, height);
}

void Canvas::invalidate() {
    if (background_) {
        background_->setZoom(zoom_);
        background_->createClippingRegion(canvasWidth_, canvasHeight_, offset_.x, offset_.y);
    }
    if (cropLayer_) cropLayer_->invalidate();
    // Goes through a copy, so that a layer which is added or removed during the redraw cannot
    // upset the loop. Each layer gets the current zoom and offset before it redraws.
    for (const auto& layer : std::vector(layers_)) {
        place(*layer);
        layer->invalidate();
    }
}

void Canvas::pause() {
    if (background_) background_->pause();
    for (const auto& layer : layers_) layer->pause();
}

void Canvas::resume() {
    if (background_) background_->resume();
    for (const auto& layer : layers_) layer->resume();
}

void Canvas::added() {
    for (const auto& layer : layers_) layer->setActive(true);
}

void Canvas::destroy() {
    if (destroyed_) return;
    destroyed_ = true;
    if (background_) {
        // Another canvas may have taken the background over by now; it is detached only while it
        // still hangs in this container.
        if (background_->parent() == container_.get()) background_->removeFromParent();
        unlisten(*background_);
        background_.reset();
    }
    if (checkered_) {
        checkered_->bitmapData().dispose();
        checkered_->removeFromParent();
        checkered_.reset();
    }
}

}  // namespace varnelt::canvas
