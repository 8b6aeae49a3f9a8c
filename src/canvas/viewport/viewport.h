#pragma once

#include <memory>
#include <optional>
#include <string_view>
#include <vector>

#include "canvas/events/canvas_events.h"
#include "platform/core/scope.h"
#include "platform/display/sprite.h"
#include "platform/time/timer.h"

namespace varnelt::document {
class CalloutLayerModel;
class CutoutLayerModel;
class FrameLayerModel;
class LayerModel;
class MaskLayerModel;
class StampLayerModel;
class Template;
class TextLayerModel;
}  // namespace varnelt::document

namespace varnelt::canvas {

class BackgroundLayer;
class Canvas;
class DashedRectangle;
class Layer;
class LayersManager;
class SaveCanvas;
class TransformGestureDecorator;

/// The editor's canvas controller. It shows the document on a canvas fitted into the part of the screen left to it,
/// keeps one layer view per layer model through its layers manager, turns the editor's requests into changes of the
/// canvas, and touches on the canvas into `ViewportEvent`s, which are raised synchronously.
///
/// It builds nothing until `draw`, which loads the background; once the editor has settled the crop, `createCrop`
/// puts the working canvas on show. Views added before that are kept, and placed then.
class Viewport : public Object {
public:
    // Canvas modes.
    static constexpr std::string_view NORMAL_MODE = "NormalMode";
    static constexpr std::string_view NEW_CUTOUT_MODE = "NewCutoutMode";
    static constexpr std::string_view CUTOUT_EDIT_MODE = "CutoutEditMode";
    static constexpr std::string_view ZOOM_TO_MODE = "ZoomToMode";
    // Declared, and never set.
    static constexpr std::string_view CROP_MODE = "CropMode";
    static constexpr std::string_view EDIT_CUTOUT_MODE = "EditCutoutMode";

    static constexpr int VIEWPORT_MODE_PAN_ZOOM = 123;
    static constexpr int VIEWPORT_MODE_EDIT = 124;

    static constexpr Duration LONG_TAP = 600ms;
    /// dp that a finger may travel and still tap.
    static constexpr double TAP_TOLERANCE = 10;
    /// dp the outline lies outside the selected view.
    static constexpr double OUTLINE_MARGIN = 2;
    /// dp of space around the viewport rectangle.
    static constexpr double SCREEN_MARGIN = 10;

    /// `menuHeight` is the editor's menu bar, in pixels, which the canvas leaves free: along the top in portrait, along
    /// the left in landscape.
    Viewport(Sprite& editorView, std::shared_ptr<document::Template> document, double menuHeight);
    ~Viewport() override;

    /// Starts loading the background; `ViewportEvent::BACKGROUND_COMPLETE` follows.
    void draw();
    /// The account that what fingers do on the canvases is charged to: the picture's.
    void chargeInputTo(std::shared_ptr<Account> account) { board_->chargeInputTo(std::move(account)); }
    /// Puts the working canvas over the crop window on show, and every view on it.
    void createCrop();
    /// Takes the viewport rectangle of the context's orientation, and fits the canvas on show to it.
    void orientationChange();
    /// Lets every canvas and view go. It may run twice.
    void destroy();

    void addStamp(const std::shared_ptr<document::StampLayerModel>& model, bool select);
    void addCutout(const std::shared_ptr<document::CutoutLayerModel>& model, bool select);
    void addCallout(const std::shared_ptr<document::CalloutLayerModel>& model, bool select);
    /// Selects the new view itself, without an event.
    void addText(const std::shared_ptr<document::TextLayerModel>& model);
    void addMask(const std::shared_ptr<document::MaskLayerModel>& model);
    /// `replaced`: the document's frame took this one's artwork, and its view is redrawn.
    void addFrame(const std::shared_ptr<document::FrameLayerModel>& model, bool replaced);
    void replaceCutout(const std::shared_ptr<document::CutoutLayerModel>& source,
                       const std::shared_ptr<document::CutoutLayerModel>& destination);

    void deleteLayer(const std::shared_ptr<Layer>& layer);
    void deleteCurrentLayer();
    /// After the document's layers were reordered.
    void rearrangeLayers();
    void layerLockChange(const std::shared_ptr<Layer>& layer);
    void layerVisibilityChange(const std::shared_ptr<Layer>& layer);

    void selectLayer(const std::shared_ptr<Layer>& layer);
    void selectLayerByModel(const std::shared_ptr<document::LayerModel>& model);
    void deselect();

    /// Hands a notification for the selected view to it, if it lists the name.
    void notifyLayer(std::string_view name);

    /// Only the views of these models react. Callers deselect first.
    void enableOnlyMask(const std::vector<std::shared_ptr<document::LayerModel>>& models, bool deselectable = true);
    void enableAll();

    /// The canvas to save from, at `width` by `height`, holding the document in order. The working canvas stays on
    /// show, empty, until `restore`.
    std::shared_ptr<SaveCanvas> createSaveCanvas(int width, int height);
    /// The same, drawn in slices (`inSlices`), a layer or a few on each frame tick: `done` gets the canvas once every
    /// layer is on it, or a failure when there is no canvas to save or memory ran out drawing a layer. Cancelling
    /// `done` stops it between two layers; the working canvas is empty from the start, until `restore`.
    void createSaveCanvas(int width, int height, Callback<Result<std::shared_ptr<SaveCanvas>>> done);
    /// After a save that was cancelled: the views go back to the working canvas.
    void restore();

    /// The pixels that the picture holds, as its bounds count them. The working canvas draws its views with less
    /// detail where, at its zoom, they would draw more pixels than a picture may hold, so that what a picture's views
    /// cost does not grow with the screen.
    void countPicture(double pixels);

    void setButtonsVisible(bool visible);
    void updateBoundingDashed();

    // Canvas modes, zoom and pan.

    void newCutoutMode(const BitmapData& photo);
    void deleteCutoutLayer();
    void zoomToCutout(const std::shared_ptr<document::CutoutLayerModel>& model);
    void zoomToLayer(const std::shared_ptr<document::LayerModel>& model);
    void normalMode();
    void panZoomToggle();
    void invalidateCanvas();

    const std::shared_ptr<Canvas>& currentCanvas() const { return currentCanvas_; }
    std::shared_ptr<Layer> currentLayer() const;
    std::shared_ptr<BackgroundLayer> backgroundLayer() const;
    std::string_view mode() const { return mode_; }
    int viewportMode() const { return viewportMode_; }
    /// In board coordinates, which are the stage's in both orientations.
    Rect viewportRect() const { return {double(x_), double(y_), double(width_), double(height_)}; }
    const LayersManager& layersManager() const { return *manager_; }
    const DashedRectangle& outline() const { return *dashed_; }

private:
    void computeRect();
    void fitCanvas(Canvas& canvas);
    /// Of the working canvas, by the pixels counted.
    void fitDetail();
    Point fittedPosition(const Canvas& canvas) const;
    void show(const std::shared_ptr<Canvas>& canvas);
    /// Attaches the background and every view, and stacks them in document order.
    void fill(Canvas& canvas);
    /// The canvas to save from, in the working canvas's place, holding nothing yet.
    std::shared_ptr<SaveCanvas> emptySaveCanvas(int width, int height);
    void addView(const std::shared_ptr<Layer>& layer);
    void announce(const std::shared_ptr<Layer>& layer);

    void placeOutline();
    void transformDashed(const Layer& layer);
    void hideOutline();

    void attachPressHandler(Canvas& canvas);
    void removePressHandler(Canvas& canvas);
    void handlePress(Canvas& canvas);
    void handleLongTap();
    void handleRelease();

    void zoomCanvas(const std::shared_ptr<Layer>& layer, bool band);
    void resetCanvasZoom();
    void panViewMode();
    void editViewMode();

    std::shared_ptr<Sprite> board_ = std::make_shared<Sprite>();
    std::shared_ptr<Sprite> overlay_ = std::make_shared<Sprite>();
    std::shared_ptr<DashedRectangle> dashed_;
    std::shared_ptr<document::Template> template_;
    double menuHeight_;
    int x_ = 0, y_ = 0, width_ = 0, height_ = 0;
    std::shared_ptr<Canvas> defaultCanvas_;
    std::shared_ptr<Canvas> canvas_;
    std::shared_ptr<Canvas> currentCanvas_;
    std::shared_ptr<Canvas> cutoutCanvas_;
    std::shared_ptr<Canvas> workingCanvas_;
    double picturePixels_ = 0;
    std::string_view mode_;
    bool onlyMask_ = false;
    Point tapOrigin_;
    int viewportMode_ = VIEWPORT_MODE_EDIT;
    std::shared_ptr<TransformGestureDecorator> transform_;
    std::shared_ptr<LayersManager> manager_;
    Timer longTap_{LONG_TAP, 1};
    Scope touch_{scope()};
    bool destroyed_ = false;
};

}  // namespace varnelt::canvas
