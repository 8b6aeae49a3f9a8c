/*
 * Holds the layer views in a list, with the background apart, and passes their touch events on as
 * selection and transform events. `push` adds a view and its listeners, `makeCurrent` takes the
 * tap listener off the selected view, and `deselectCurrent` gives it back. `layerTransformed`
 * links the handlers: a press clears it, a transform sets it, and a tap is ignored while it is
 * set. Other methods limit input to some layers or freeze rendering, and `enableAll` and
 * `enableInvalidate` end those states.
 */
#include "canvas/layers/layers_manager.h"

#include <algorithm>

#include "canvas/layers/background_layer.h"
#include "canvas/layers/crop_layer.h"
#include "canvas/layers/cutout_layer.h"
#include "canvas/layers/frame_layer.h"
#include "canvas/layers/mask_layer.h"
#include "catalog/items/item_models.h"
#include "document/layers/frame_layer_model.h"
#include "document/layers/stamp_layer_model.h"
#include "platform/input/touch.h"

namespace varnelt::canvas {

bool isFrame(const Layer& layer) {
    return dynamic_cast<const FrameLayer*>(&layer) != nullptr;
}

bool isMask(const Layer& layer) {
    return dynamic_cast<const MaskLayer*>(&layer) != nullptr;
}

void LayersManager::addBackground(const std::shared_ptr<document::BackgroundLayerModel>& model) {
    background_ = Layer::make<BackgroundLayer>(model);
    listen(*background_, COMPLETE, [this] {
        // The listener goes at the first COMPLETE, so a later one from the same background is not
        // reported again.
        unlisten(*background_, COMPLETE);
        dispatch(LayerEvent::BACKGROUND_COMPLETE, std::static_pointer_cast<Layer>(background_));
    });
}

void LayersManager::push(const std::shared_ptr<Layer>& layer) {
    layers_.push_back(layer);
    // A frame gets no listeners, so a tap on it does not select it.
    if (!isFrame(*layer)) addListeners(*layer);
}

void LayersManager::listenForTaps(Layer& layer) {
    unlisten(layer, CLICK);
    // The listener holds the view weakly, since a shared pointer kept among the view's own
    // listeners could keep it alive.
    listen(layer, CLICK, [this, view = layer.weak<Layer>()] {
        if (layerTransformed) return;
        if (const auto tapped = view.lock()) dispatch(LayerEvent::SELECT, tapped);
    });
}

// Old listeners are removed before new ones are added, so this may run again on the same layer, as
// `enableAll` does, without events being reported twice.
void LayersManager::addListeners(Layer& layer) {
    listenForTaps(layer);
    unlisten(layer, PRESS);
    listen(layer, PRESS, [this] { layerTransformed = false; });
    for (const auto* type : {&LayerEvent::DOUBLE_TAP, &LayerEvent::TRANSFORM, &LayerEvent::TRANSFORM_END,
                             &LayerEvent::DRAG_END, &LayerEvent::DRAG_BEGIN}) {
        unlisten(layer, *type);
    }
    listen(layer, LayerEvent::DOUBLE_TAP,
           [this](const std::shared_ptr<Layer>& view) { dispatch(LayerEvent::DOUBLE_TAP, view); });
    listen(layer, LayerEvent::TRANSFORM, [this](const std::shared_ptr<Layer>& view) {
        layerTransformed = true;
        dispatch(LayerEvent::TRANSFORM, view);
    });
    listen(layer, LayerEvent::TRANSFORM_END,
           [this](const std::shared_ptr<Layer>& view) { dispatch(LayerEvent::TRANSFORM_END, view); });
    // The end of a drag is reported as the end of a transform with a null layer, so receivers of
    // TRANSFORM_END must accept null.
    listen(layer, LayerEvent::DRAG_END, [this] { dispatch(LayerEvent::TRANSFORM_END, std::shared_ptr<Layer>{}); });
    listen(layer, LayerEvent::DRAG_BEGIN, [] {});
}

void LayersManager::removeListeners(Layer& layer) {
    unlisten(layer);
}

std::shared_ptr<Layer> LayersManager::findByModel(const std::shared_ptr<document::LayerModel>& model) const {
    // Compares the model's address, not its content: an equal copy of a model finds nothing.
    const auto found = std::ranges::find_if(layers_, [&](const auto& layer) { return layer->model() == model; });
    return found == layers_.end() ? nullptr : *found;
}

// The replacement takes the old view's place in the list, so the order is kept. The old view is
// neither deselected nor destroyed here.
void LayersManager::replace(const std::shared_ptr<Layer>& old, const std::shared_ptr<Layer>& replacement) {
    const auto found = std::ranges::find(layers_, old);
    if (found == layers_.end()) return;
    *found = replacement;
    if (!isFrame(*replacement)) addListeners(*replacement);
    removeListeners(*old);
    // Has to follow `addListeners`, because `makeCurrent` takes off the tap listener that was
    // added there.
    if (current_ == old) makeCurrent(replacement);
}

// The first frame in the list keeps its view and redraws it with the new artwork. Null means that
// the list has no frame.
std::shared_ptr<FrameLayer> LayersManager::replaceFrame(const std::shared_ptr<document::FrameLayerModel>& model) {
    for (const auto& layer : layers_) {
        if (auto frame = std::dynamic_pointer_cast<FrameLayer>(layer)) {
            frame->takeArtwork(model);
            return frame;
        }
    }
    return nullptr;
}

void LayersManager::removeLayer(const std::shared_ptr<Layer>& layer) {
    if (!layer) return;
    if (std::erase(layers_, layer) > 0) removeListeners(*layer);
    if (current_ == layer) current_.reset();
    if (previous_ == layer) previous_.reset();
    // Runs for a layer outside the list as well, such as one from `createNewCutout` that was not
    // pushed.
    layer->destroy();
}

void LayersManager::destroyCurrent() {
    if (const auto current = std::exchange(current_, nullptr)) current->destroy();
}

// Does not deselect the layer that was current before; `select` does that first.
void LayersManager::makeCurrent(const std::shared_ptr<Layer>& layer) {
    current_ = layer;
    unlisten(*layer, CLICK);
    layer->select();
}

void LayersManager::select(const std::shared_ptr<Layer>& layer) {
    deselectCurrent();
    if (!layer) return;
    const auto model = layer->model();
    // Lock and invisibility bar selection only together: a layer that is just locked, or just
    // hidden, can still be selected.
    if (model && model->locked && !model->visible) return;
    makeCurrent(layer);
}

void LayersManager::selectByModel(const std::shared_ptr<document::LayerModel>& model) {
    const auto layer = findByModel(model);
    if (!layer) {
        deselectCurrent();
        return;
    }
    select(layer);
}

void LayersManager::deselectCurrent() {
    const auto current = std::exchange(current_, nullptr);
    if (!current) return;
    // The tap listener comes back only for a view that is still in the list and is neither a crop
    // layer nor a frame.
    if (!dynamic_cast<CropLayer*>(current.get()) && std::ranges::count(layers_, current) && !isFrame(*current)) {
        listenForTaps(*current);
    }
    current->deselect();
}

void LayersManager::lockChange(const Layer& layer) {
    const auto model = layer.model();
    if (!model) return;
    auto& view = const_cast<Layer&>(layer);
    const bool touchable = !model->locked && !isFrame(layer);
    view.setTouchEnabled(touchable);
    view.setTouchChildren(touchable);
}

void LayersManager::visibilityChange(Layer& layer) {
    if (const auto model = layer.model()) layer.setVisible(model->visible);
}

void LayersManager::enableOnlyMask(const std::vector<std::shared_ptr<document::LayerModel>>& models) {
    for (const auto& layer : layers_) {
        if (std::ranges::count(models, layer->model())) {
            addListeners(*layer);
            layer->enable();
            layer->restoreAlpha();
        } else {
            removeListeners(*layer);
            layer->disable();
            // Dims the view and not the model, so a layer whose model says 0.8 shows 0.5 here and
            // returns to 0.8 in `enableAll`.
            layer->setAlpha(0.5);
        }
    }
}

void LayersManager::enableAll() {
    for (const auto& layer : layers_) {
        layer->restoreAlpha();
        if (isFrame(*layer)) continue;
        if (isMask(*layer)) {
            // A mask that was dimmed has no alpha of its own to go back to.
            layer->setAlpha(1);
            layer->disable();
            continue;
        }
        layer->enable();
        addListeners(*layer);
        // `addListeners` has just given the selected layer its tap listener back, which a current
        // layer goes without.
        if (current_ == layer) unlisten(*layer, CLICK);
    }
}

// Takes off listeners only; touches, decorators and alpha stay as they are, unlike in
// `enableOnlyMask`.
void LayersManager::disableExcept(const Layer& except) {
    for (const auto& layer : layers_) {
        if (layer.get() != &except) removeListeners(*layer);
    }
}

void LayersManager::disableAll() {
    for (const auto& layer : layers_) removeListeners(*layer);
}

// Each layer outside `exceptions` keeps a picture of itself to show while rendering is off. The
// background is not in the list and is not frozen here.
void LayersManager::disableInvalidate(const std::vector<std::shared_ptr<Layer>>& exceptions) {
    for (const auto& layer : layers_) {
        if (std::ranges::count(exceptions, layer)) continue;
        layer->setInvalidateEnable(false);
        layer->createBigSnapshot();
    }
}

// Only sets the flag. A layer drops its frozen picture at its next draw.
void LayersManager::enableInvalidate() {
    for (const auto& layer : layers_) layer->setInvalidateEnable(true);
}

std::shared_ptr<CutoutLayer> LayersManager::createNewCutout(const BitmapData& photo) {
    const auto content = std::make_shared<catalog::CutoutModel>(catalog::Cutout{});
    const auto model = std::make_shared<document::CutoutLayerModel>(content);
    model->setPicture(photo);
    model->centerOnAdd = false;
    // The former current layer is remembered but not deselected. The new one becomes current
    // without `select`, and it is not in `layers_` until it is pushed.
    previous_ = current_;
    auto layer = Layer::make<CutoutLayer>(model);
    current_ = layer;
    return layer;
}

void LayersManager::destroy() {
    if (background_) {
        background_->removeFromParent();
        background_->destroy();
        background_.reset();
    }
    for (const auto& layer : std::exchange(layers_, {})) {
        layer->removeFromParent();
        removeListeners(*layer);
        layer->destroy();
    }
    // The current layer may be outside the list, as after `createNewCutout`, and then the loop
    // above has not destroyed it.
    if (current_ && !current_->destroyed()) current_->destroy();
    current_.reset();
    previous_.reset();
}

}  // namespace varnelt::canvas
