#pragma once

#include <memory>
#include <vector>

#include "canvas/events/canvas_events.h"
#include "platform/image/bitmap_data.h"

namespace varnelt::document {
class BackgroundLayerModel;
class FrameLayerModel;
class LayerModel;
}  // namespace varnelt::document

namespace varnelt::canvas {

class BackgroundLayer;
class CutoutLayer;
class FrameLayer;
class Layer;

/// Keeps the document's layer views, the background view and the selection for the canvas controller. It decides
/// which views react to touches, turns a tap on a view into `LayerEvent::SELECT`, passes on the views' transforms and
/// double taps, freezes views while another one is edited on a zoomed canvas, and makes the view of a new cutout.
///
/// It owns every view that it holds and destroys them. Which view lies above which is the canvas's business.
class LayersManager : public Object {
public:
    /// A view reported a transform step since the last press on a view or on the background.
    bool layerTransformed = false;

    /// Makes the background view, which starts loading; `LayerEvent::BACKGROUND_COMPLETE` follows once it has loaded.
    void addBackground(const std::shared_ptr<document::BackgroundLayerModel>& model);
    void push(const std::shared_ptr<Layer>& layer);
    /// The first view of that very model.
    std::shared_ptr<Layer> findByModel(const std::shared_ptr<document::LayerModel>& model) const;
    /// Puts `replacement` in the place of `old`, and selects it when `old` was current. The caller destroys `old`.
    void replace(const std::shared_ptr<Layer>& old, const std::shared_ptr<Layer>& replacement);
    /// The frame view takes the other model's artwork and redraws; none when there is no frame view.
    std::shared_ptr<FrameLayer> replaceFrame(const std::shared_ptr<document::FrameLayerModel>& model);
    /// Destroys the view, which leaves the list if it is in it.
    void removeLayer(const std::shared_ptr<Layer>& layer);
    void destroyCurrent();

    /// Selects the view unless its model is both locked and hidden.
    void select(const std::shared_ptr<Layer>& layer);
    void selectByModel(const std::shared_ptr<document::LayerModel>& model);
    void deselectCurrent();

    void lockChange(const Layer& layer);
    void visibilityChange(Layer& layer);

    /// Only the views of these models react, the others are dimmed.
    void enableOnlyMask(const std::vector<std::shared_ptr<document::LayerModel>>& models);
    /// Every view but masks and frames reacts again, at its own alpha.
    void enableAll();
    void disableExcept(const Layer& layer);
    void disableAll();
    /// Freezes every view but the exceptions.
    void disableInvalidate(const std::vector<std::shared_ptr<Layer>>& exceptions);
    void enableInvalidate();

    /// The view of a new cutout from `photo`, which becomes current. It joins no list.
    std::shared_ptr<CutoutLayer> createNewCutout(const BitmapData& photo);

    void destroy();

    const std::vector<std::shared_ptr<Layer>>& all() const { return layers_; }
    const std::shared_ptr<Layer>& currentLayer() const { return current_; }
    void setCurrentLayer(std::shared_ptr<Layer> layer) { current_ = std::move(layer); }
    const std::shared_ptr<Layer>& previousLayer() const { return previous_; }
    void setPreviousLayer(std::shared_ptr<Layer> layer) { previous_ = std::move(layer); }
    const std::shared_ptr<BackgroundLayer>& backgroundLayer() const { return background_; }

private:
    void addListeners(Layer& layer);
    void listenForTaps(Layer& layer);
    void removeListeners(Layer& layer);
    void makeCurrent(const std::shared_ptr<Layer>& layer);

    std::vector<std::shared_ptr<Layer>> layers_;
    std::shared_ptr<BackgroundLayer> background_;
    std::shared_ptr<Layer> current_;
    std::shared_ptr<Layer> previous_;
};

/// Frame views never take touches, and are never handled by tap.
bool isFrame(const Layer& layer);
bool isMask(const Layer& layer);

}  // namespace varnelt::canvas
