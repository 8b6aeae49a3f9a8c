/*
 * Shows the document's layers on one canvas at a time and turns layer events and background
 * touches into viewport events. The working canvas is the usual one; a new cutout, a zoomed layer
 * or a save gets a canvas of its own, to which layers are moved, and `normalMode` or `restore`
 * brings them back. `currentCanvas_` is the canvas on the board, while `canvas_` can be another,
 * such as the save's. The manager holds the layers and the selection, which the dashed outline on
 * the overlay follows. `createCrop` makes the working canvas, so the modes need it first.
 */
#include "canvas/viewport/viewport.h"

#include <cmath>
#include <new>

#include "canvas/canvas/canvas.h"
#include "canvas/decorators/dashed_rectangle.h"
#include "canvas/decorators/transform_gesture_decorator.h"
#include "canvas/events/canvas_notifications.h"
#include "canvas/layers/background_layer.h"
#include "canvas/layers/callout_layer.h"
#include "canvas/layers/crop_layer.h"
#include "canvas/layers/cutout_layer.h"
#include "canvas/layers/frame_layer.h"
#include "canvas/layers/layers_manager.h"
#include "canvas/layers/mask_layer.h"
#include "canvas/layers/stamp_layer.h"
#include "canvas/layers/text_layer.h"
#include "context/context.h"
#include "document/layers/frame_layer_model.h"
#include "document/layers/stamp_layer_model.h"
#include "document/package/package_bounds.h"
#include "document/template.h"
#include "mvc/facade.h"
#include "platform/core/account.h"
#include "platform/core/arithmetic.h"
#include "platform/core/bounds.h"
#include "platform/display/stage.h"
#include "platform/input/touch.h"
#include "platform/time/event_loop.h"
#include "platform/time/slices.h"
#include "platform/time/tween.h"

namespace varnelt::canvas {
namespace {

/// What the views of one picture may draw, in screen pixels.
constexpr double MOST_VIEW_PIXELS = bounds::VIEW_PIXELS;

/// The height of the style panel that a zoomed text leaves room for, in dp: portrait, landscape.
struct PanelBand {
    double portrait;
    double landscape;
};
constexpr PanelBand TABLET_BAND{312, 332};
constexpr PanelBand SMALL_PHONE_BAND{272, 300};
constexpr PanelBand PHONE_BAND{300, 300};

/// Of the zoom canvas, what the zoomed view's box takes.
constexpr double ZOOM_FILL = 0.95;
/// A canvas pinched smaller than this springs back.
constexpr double SMALLEST_PAN_SCALE = 0.8;
constexpr Duration RESET_ZOOM_TIME = 300ms;

bool portrait() {
    return !context::Context::instance().isLandscape();
}

}  // namespace

Viewport::Viewport(Sprite& editorView, std::shared_ptr<document::Template> document, double menuHeight)
    : template_(std::move(document)), menuHeight_(menuHeight), manager_(std::make_shared<LayersManager>()) {
    editorView.addChild(board_);
    editorView.addChild(overlay_);
    // The overlay lies over the board, so it must let touches through to the layers beneath.
    overlay_->setTouchEnabled(false);
    overlay_->setTouchChildren(false);
    dashed_ = overlay_->addChild(std::make_shared<DashedRectangle>(dp(OUTLINE_MARGIN)));
    dashed_->setVisible(false);
    // The usable rectangle must be known before a canvas is fitted.
    computeRect();

    listen(*manager_, LayerEvent::BACKGROUND_COMPLETE, [this](const std::shared_ptr<Layer>& background) {
        dispatch(ViewportEvent::BACKGROUND_COMPLETE, background);
    });
    listen(*manager_, LayerEvent::DOUBLE_TAP, [this](const std::shared_ptr<Layer>& layer) {
        if (std::dynamic_pointer_cast<TextLayer>(layer)) {
            dispatch(ViewportEvent::EDIT_TEXT, layer);
        } else if (std::dynamic_pointer_cast<CalloutLayer>(layer)) {
            dispatch(ViewportEvent::CALLOUT_EDIT_TEXT, layer);
        } else if (std::dynamic_pointer_cast<MaskLayer>(layer)) {
            dispatch(ViewportEvent::MASK_DOUBLE_TAP, layer);
        }
    });
    // Listeners hear of the selection before the outline is placed round the current layer.
    listen(*manager_, LayerEvent::SELECT, [this](const std::shared_ptr<Layer>& layer) {
        dispatch(ViewportEvent::SELECT_LAYER, layer);
        placeOutline();
    });
    // The outline is not moved along with a gesture: it goes when the transform starts and is
    // placed afresh at the end.
    listen(*manager_, LayerEvent::TRANSFORM, [this] { hideOutline(); });
    listen(*manager_, LayerEvent::TRANSFORM_END, [this] { placeOutline(); });
}

Viewport::~Viewport() = default;

// Finds the whole-pixel box that canvases are fitted into, and turns the board and the overlay
// together so that both keep the same coordinates. It moves no canvas itself; `orientationChange`
// fits the current one afterwards.
void Viewport::computeRect() {
    const auto& context = context::Context::instance();
    const double stageWidth = context.stageWidth();
    const double stageHeight = context.stageHeight();
    const double margin = dp(SCREEN_MARGIN);
    if (portrait()) {
        for (auto& layer : {board_, overlay_}) {
            layer->setRotation(0);
            layer->setPosition(0, 0);
        }
        // With a stage 1000 high, a menu of 100 and margins of 10, the box is 880 high and starts
        // at 110.
        height_ = toInt(stageHeight - menuHeight_ - 2 * margin);
        width_ = toInt(stageWidth - 2 * margin);
        x_ = halve(stageWidth - width_);
        y_ = toInt(menuHeight_ + margin);
    } else {
        for (auto& layer : {board_, overlay_}) {
            layer->setRotation(90);
            // Turning by 90 degrees about the origin swings the content off the stage, and the
            // shift by the stage's height brings it back. In landscape the menu takes its room
            // from the width instead of the height.
            layer->setPosition(stageHeight, 0);
        }
        height_ = toInt(stageHeight - 2 * margin);
        width_ = toInt(stageWidth - menuHeight_ - 2 * margin);
        x_ = toInt(menuHeight_ + margin);
        y_ = halve(stageHeight - height_);
    }
}

// Portrait centres the canvas across and keeps it at the top of the box; landscape keeps it at the
// left and centres it down. In portrait, a canvas 300 wide in a box of 400 starts 50 to the right
// of `x_`.
Point Viewport::fittedPosition(const Canvas& canvas) const {
    if (portrait()) return {x_ + double(halve(width_ - canvas.viewportWidth())), double(y_)};
    return {double(x_), y_ + double(halve(height_ - canvas.viewportHeight()))};
}

// The height is tried first, and the width is set only if the canvas then comes out wider than the
// box. The position comes last because it is worked out from the final size.
void Viewport::fitCanvas(Canvas& canvas) {
    canvas.setViewportHeight(height_);
    if (canvas.viewportWidth() > width_) canvas.setViewportWidth(width_);
    canvas.setPosition(fittedPosition(canvas));
}

void Viewport::orientationChange() {
    computeRect();
    if (currentCanvas_) fitCanvas(*currentCanvas_);
    // The detail depends on the working canvas's width on screen, which has just changed. While
    // another canvas is on show, the working one was not fitted, so there is nothing to recount.
    if (currentCanvas_ && currentCanvas_ == workingCanvas_) fitDetail();
}

// The count is kept, so that a turn of the screen can work out the detail again without being told
// it anew.
void Viewport::countPicture(double pixels) {
    picturePixels_ = pixels;
    fitDetail();
}

// Lowers the working canvas's detail when its views would draw more pixels than the limit. A
// canvas 2000 wide shown at 500 has a screen scale of 0.25, so 16,000,000 picture pixels count as
// 1,000,000 drawn.
void Viewport::fitDetail() {
    if (!workingCanvas_) return;
    const Canvas& canvas = *workingCanvas_;
    const double screen = canvas.canvasWidth() > 0 ? canvas.viewportWidth() / canvas.canvasWidth() : 1;
    const double drawn = picturePixels_ * screen * screen;
    // Pixels grow with the square of the detail, hence the root: four times the limit gives a
    // detail of 0.5. A picture under the limit stays at 1 and is never raised above it.
    workingCanvas_->setDetail(drawn > MOST_VIEW_PIXELS ? std::sqrt(MOST_VIEW_PIXELS / drawn) : 1);
}

void Viewport::draw() {
    manager_->addBackground(template_->background());
}

std::shared_ptr<BackgroundLayer> Viewport::backgroundLayer() const {
    return manager_->backgroundLayer();
}

std::shared_ptr<Layer> Viewport::currentLayer() const {
    return manager_->currentLayer();
}

// Puts a canvas on the board and makes it the current one. It does not take the former canvas off:
// whoever switches calls `removeFromParent` on that one first. `added` is called only once the
// canvas is fitted and has its parent.
void Viewport::show(const std::shared_ptr<Canvas>& canvas) {
    currentCanvas_ = canvas;
    fitCanvas(*canvas);
    board_->addChildAt(canvas, 0);
    canvas->added();
}

// Brings the background and all the manager's layers onto a canvas, then puts them in the
// template's order, which needs them to be there already. Each switch to a canvas that shows the
// whole picture ends with this.
void Viewport::fill(Canvas& canvas) {
    if (const auto background = manager_->backgroundLayer()) canvas.addBackground(background);
    canvas.addLayers(manager_->all());
    canvas.rearrangeLayers(template_->layers);
}

// Builds the working canvas from the crop window. Without a background layer there is no size to
// start from, and nothing is made.
void Viewport::createCrop() {
    const auto background = manager_->backgroundLayer();
    if (!background) return;
    defaultCanvas_ = std::make_shared<Canvas>(background->realWidth(), background->realHeight());
    fitCanvas(*defaultCanvas_);
    const auto crop = Layer::make<CropLayer>(template_->cropLayerModel());
    crop->init(defaultCanvas_);
    defaultCanvas_->addCropLayer(crop);
    // The crop layer is needed only while it is set up over the full-size canvas, so it is taken
    // off and destroyed at once.
    defaultCanvas_->removeLayer(*crop);
    crop->destroy();

    // The window is read after the crop layer was set up on the same model, so anything that
    // set-up changed in it is taken into account.
    const auto& window = *template_->cropLayerModel();
    workingCanvas_ = std::make_shared<Canvas>(window.width, window.height, window.offsetX, window.offsetY);
    canvas_ = workingCanvas_;
    attachPressHandler(*workingCanvas_);
    show(workingCanvas_);
    fitDetail();
    // A layer selected earlier must not stay so on the new canvas, where no outline would show it.
    if (const auto current = manager_->currentLayer()) current->deselect();
    hideOutline();
    fill(*workingCanvas_);
    workingCanvas_->addCheckeredBackground();
}

void Viewport::announce(const std::shared_ptr<Layer>& layer) {
    context::Context::instance().facade().sendNotification(ViewportNotification::LAYER_ADDED, layer);
}

// The canvas takes the layer first, and only then do the manager and the listeners learn of it, so
// a failure leaves neither with a layer that has no view. With no canvas on show, the layer is
// still registered and gets its place at the next `fill`.
void Viewport::addView(const std::shared_ptr<Layer>& layer) {
    try {
        if (currentCanvas_) currentCanvas_->addLayer(layer);
    } catch (...) {
        // A view that could not be drawn, as when the picture's allowance is spent, is not kept half made.
        if (currentCanvas_) currentCanvas_->removeLayer(*layer);
        layer->destroy();
        // The caller still hears of the failure, and the steps below are skipped.
        throw;
    }
    manager_->push(layer);
    announce(layer);
}

// `select` only sends the event, leaving the manager's selection to whoever listens. `addText`, by
// contrast, selects through the manager and places the outline itself.
void Viewport::addStamp(const std::shared_ptr<document::StampLayerModel>& model, bool select) {
    const auto layer = Layer::make<StampLayer>(model);
    addView(layer);
    if (select) dispatch(ViewportEvent::SELECT_LAYER, std::static_pointer_cast<Layer>(layer));
}

void Viewport::addCutout(const std::shared_ptr<document::CutoutLayerModel>& model, bool select) {
    const auto layer = Layer::make<CutoutLayer>(model);
    addView(layer);
    if (select) dispatch(ViewportEvent::SELECT_LAYER, std::static_pointer_cast<Layer>(layer));
}

void Viewport::addCallout(const std::shared_ptr<document::CalloutLayerModel>& model, bool select) {
    const auto layer = Layer::make<CalloutLayer>(model);
    addView(layer);
    if (select) dispatch(ViewportEvent::SELECT_LAYER, std::static_pointer_cast<Layer>(layer));
}

void Viewport::addText(const std::shared_ptr<document::TextLayerModel>& model) {
    const auto layer = Layer::make<TextLayer>(model);
    addView(layer);
    selectLayer(layer);
}

// A mask is added without being selected, and no outline is ever placed round one.
void Viewport::addMask(const std::shared_ptr<document::MaskLayerModel>& model) {
    addView(Layer::make<MaskLayer>(model));
}

// A replacement goes through the manager, not `addView`, and is announced only if the manager
// gives back a frame. The canvas returns to its fitted place in either case.
void Viewport::addFrame(const std::shared_ptr<document::FrameLayerModel>& model, bool replaced) {
    if (replaced) {
        if (const auto frame = manager_->replaceFrame(model)) announce(frame);
    } else {
        addView(Layer::make<FrameLayer>(model));
    }
    resetCanvasZoom();
}

// Here `destination` is the model whose layer goes, and `source` the one that takes its place. If
// no layer shows `destination`, nothing happens.
void Viewport::replaceCutout(const std::shared_ptr<document::CutoutLayerModel>& source,
                             const std::shared_ptr<document::CutoutLayerModel>& destination) {
    const auto old = manager_->findByModel(destination);
    if (!old) return;
    const auto replacement = Layer::make<CutoutLayer>(source);
    if (currentCanvas_) currentCanvas_->addLayer(replacement);
    manager_->replace(old, replacement);
    // Listeners are told while both layers are alive, so they can still use the old one; it is
    // taken off and destroyed only afterwards.
    context::Context::instance().facade().sendNotification(ViewportNotification::LAYER_REPLACED,
                                                           LayerReplacement{replacement, old});
    if (currentCanvas_) currentCanvas_->removeLayer(*old);
    old->destroy();
    // The new layer was simply added to the canvas, so the template's order has to be applied
    // again.
    if (currentCanvas_) currentCanvas_->rearrangeLayers(template_->layers);
}

// Whatever is selected is deselected, even if it is another layer than the one deleted.
void Viewport::deleteLayer(const std::shared_ptr<Layer>& layer) {
    if (!layer) return;
    deselect();
    // The layer's own canvas is asked, since it need not be the one on show.
    if (const auto on = layer->canvas()) on->removeLayer(*layer);
    manager_->removeLayer(layer);
}

void Viewport::deleteCurrentLayer() {
    if (const auto current = manager_->currentLayer()) deleteLayer(current);
}

void Viewport::rearrangeLayers() {
    if (currentCanvas_) currentCanvas_->rearrangeLayers(template_->layers);
}

void Viewport::layerLockChange(const std::shared_ptr<Layer>& layer) {
    if (layer) manager_->lockChange(*layer);
}

void Viewport::layerVisibilityChange(const std::shared_ptr<Layer>& layer) {
    if (layer) manager_->visibilityChange(*layer);
}

void Viewport::selectLayer(const std::shared_ptr<Layer>& layer) {
    manager_->select(layer);
    placeOutline();
}

void Viewport::selectLayerByModel(const std::shared_ptr<document::LayerModel>& model) {
    manager_->selectByModel(model);
    placeOutline();
}

void Viewport::deselect() {
    manager_->deselectCurrent();
    hideOutline();
}

// Passes a notification to the current layer alone, and only if it takes an interest. Handlers are
// tried in order, so `AccountExceeded` must stay ahead of the general `bad_alloc`: it leaves this
// method, while an ordinary shortage of memory ends at the layer.
void Viewport::notifyLayer(std::string_view name) {
    const auto current = manager_->currentLayer();
    if (!current || !current->interestedIn(name)) return;
    try {
        current->handleNotification(name);
    } catch (const AccountExceeded&) {
        // The picture's account refuses the change as a whole, and whoever made it takes it back and draws again.
        throw;
    } catch (const std::bad_alloc&) {
        current->ranOut();
    }
}

// While `onlyMask_` is set, background taps and long taps are not reported. With `deselectable`, a
// tap on the background still deselects the current layer; without it, presses there are not heard
// at all.
void Viewport::enableOnlyMask(const std::vector<std::shared_ptr<document::LayerModel>>& models, bool deselectable) {
    onlyMask_ = true;
    hideOutline();
    if (canvas_) {
        if (deselectable) {
            attachPressHandler(*canvas_);
        } else {
            removePressHandler(*canvas_);
        }
    }
    manager_->enableOnlyMask(models);
}

// Undoes `enableOnlyMask`, including a press handler that it removed; attaching one that is
// already there does no harm.
void Viewport::enableAll() {
    onlyMask_ = false;
    if (canvas_) attachPressHandler(*canvas_);
    manager_->enableAll();
}

// Fills the save canvas in one go, and gives null when there is no working canvas. The overload
// below does the same work in slices.
std::shared_ptr<SaveCanvas> Viewport::createSaveCanvas(int width, int height) {
    auto save = emptySaveCanvas(width, height);
    if (save) fill(*save);
    return save;
}

void Viewport::createSaveCanvas(int width, int height, Callback<Result<std::shared_ptr<SaveCanvas>>> done) {
    const auto save = emptySaveCanvas(width, height);
    if (!save) {
        // The error is posted to the loop, so `done` is not called from inside this call.
        return loop().post(std::move(done), Result<std::shared_ptr<SaveCanvas>>(
                                                Error{ErrorCode::Invalid, "There is no canvas to save"}));
    }
    // The background joins before the slices begin; only the other layers are spread over them.
    if (const auto background = manager_->backgroundLayer()) save->addBackground(background);
    // The working canvas empties at once, as it does when the layers move over in one go, rather than one by one
    // behind the save's box.
    for (const auto& layer : manager_->all()) workingCanvas_->removeLayer(*layer);
    // Each layer is drawn anew at the output's zoom as it joins, which is the save's longest work.
    auto ranOut = std::make_shared<bool>(false);
    // Each call adds one layer and returns whether more are left. For layers A, B and C with A
    // already on the save canvas, the first call skips A, adds B and returns true; the second adds
    // C and returns false. `next` lives in the closure, which is why it is mutable.
    auto slice = [save, done, ranOut, layers = manager_->all(), next = std::size_t{0}]() mutable {
        // Once nobody waits for the result, the remaining layers are not drawn.
        if (!done.active()) return false;
        for (; next < layers.size(); ++next) {
            if (save->hasLayer(*layers[next])) continue;
            try {
                save->addLayer(layers[next++]);
            } catch (const std::bad_alloc&) {
                *ranOut = true;
                // Stopping looks the same to the slicer as finishing, so the shared flag tells the
                // closing callback which it was.
                return false;
            }
            return next < layers.size();
        }
        return false;
    };
    inSlices(std::move(slice), pending([this, save, done = std::move(done), ranOut] {
                 if (!done.active()) return;
                 if (*ranOut) return done(SAVE_OUT_OF_MEMORY);
                 // The order can be set only now, when the last layer has joined.
                 save->rearrangeLayers(template_->layers);
                 done(save);
             }));
}

// Makes a canvas with the working canvas's size and offset, for the output's measures. The working
// canvas stays on the board as `currentCanvas_`, but without its press handler, and `canvas_`
// points to the save's until `restore`.
std::shared_ptr<SaveCanvas> Viewport::emptySaveCanvas(int width, int height) {
    if (!workingCanvas_) return nullptr;
    removePressHandler(*workingCanvas_);
    auto save = std::make_shared<SaveCanvas>(workingCanvas_->canvasWidth(), workingCanvas_->canvasHeight(),
                                             workingCanvas_->offset().x, workingCanvas_->offset().y);
    save->setViewportWidth(width);
    // The height is set last, so it has the final say; the output's width is then read back from
    // the canvas and rounded, rather than taken from `width`.
    save->setViewportHeight(height);
    save->setOutputSize(toInt(std::round(save->viewportWidth())), height);
    canvas_ = save;
    return save;
}

// Ends a save: the layers go back to the working canvas and it hears presses again.
void Viewport::restore() {
    if (!workingCanvas_) return;
    // When no save canvas was made, `canvas_` is the working canvas itself, which must not be
    // destroyed.
    if (canvas_ && canvas_ != workingCanvas_) canvas_->destroy();
    canvas_ = workingCanvas_;
    attachPressHandler(*workingCanvas_);
    fitCanvas(*workingCanvas_);
    if (const auto current = manager_->currentLayer()) current->deselect();
    hideOutline();
    fill(*workingCanvas_);
}

void Viewport::setButtonsVisible(bool visible) {
    const auto current = manager_->currentLayer();
    dashed_->setVisible(visible && current && !isMask(*current));
}

// Follows the current layer without changing whether the outline shows, whereas `placeOutline`
// also makes it visible.
void Viewport::updateBoundingDashed() {
    if (const auto current = manager_->currentLayer()) transformDashed(*current);
}

void Viewport::placeOutline() {
    const auto current = manager_->currentLayer();
    if (!current || isMask(*current)) return hideOutline();
    transformDashed(*current);
    dashed_->setVisible(true);
}

void Viewport::hideOutline() {
    dashed_->setVisible(false);
}

// Lays the outline over the layer's decorated container by carrying the container's matrix into
// the overlay's coordinates.
void Viewport::transformDashed(const Layer& layer) {
    const auto& container = layer.decorated();
    if (!container) return;
    const double rotation = container->rotation();
    // The sides are measured with the rotation taken off, so that they are the box's own and not
    // those of the upright bounds round a turned box. The rotation must be back before the matrix
    // is read.
    container->setRotation(0);
    const double width = container->width();
    const double height = container->height();
    container->setRotation(rotation);
    const Matrix toStage = container->globalMatrix();
    // The overlay turns with the board, so its coordinates are the stage's.
    const Matrix toOverlay = toStage.then(overlay_->globalMatrix().inverted());
    dashed_->setRotation(0);
    dashed_->setScale(1);
    dashed_->setPosition(toOverlay.tx, toOverlay.ty);
    // The lengths of the matrix's two axes are its scales: with a = 0 and b = 2, a width of 100
    // becomes 200 and the angle below is 90 degrees. The scale goes into the size, while the
    // outline's own scale stays 1.
    dashed_->setSize(width * std::hypot(toOverlay.a, toOverlay.b), height * std::hypot(toOverlay.c, toOverlay.d));
    dashed_->setRotation(toDegrees(std::atan2(toOverlay.b, toOverlay.a)));
}

// Touches on the background.

void Viewport::attachPressHandler(Canvas& canvas) {
    // Several paths attach without knowing whether a handler is there; dropping the old one first
    // keeps a press from being handled twice.
    unlisten(canvas, PRESS);
    // The canvas holds this handler, so a strong pointer to the canvas in it would keep the canvas
    // alive.
    listen(canvas, PRESS, [this, on = canvas.weak<Canvas>()](const TouchEvent& event) {
        const auto pressed = on.lock();
        const auto background = manager_->backgroundLayer();
        // Presses that land on another layer are not the background's concern.
        if (!pressed || !background || event.target.get() != background.get()) return;
        handlePress(*pressed);
    });
}

void Viewport::removePressHandler(Canvas& canvas) {
    unlisten(canvas, PRESS);
}

// Starts a touch that ends either as a tap in `handleRelease` or as a long tap in `handleLongTap`.
// The transformed flag is cleared first, so that it tells only of this touch.
void Viewport::handlePress(Canvas&) {
    manager_->layerTransformed = false;
    // A callback left from an earlier press must not answer for this one.
    touch_.cancel();
    stage().addEventListener(RELEASE, touch_.pending([this] { handleRelease(); }));
    tapOrigin_ = stage().pointerPosition();
    longTap_.start(touch_.pending([this] { handleLongTap(); }));
}

// A touch that has transformed the selected layer, or strayed from its start by the tolerance or
// more, is no long tap. The release stays pending then and is handled as usual.
void Viewport::handleLongTap() {
    if (manager_->currentLayer() && manager_->layerTransformed) return;
    if ((stage().pointerPosition() - tapOrigin_).length() >= dp(TAP_TOLERANCE)) return;
    // Cancelling the pending release keeps one touch from counting as both a long tap and a tap.
    touch_.cancel();
    if (!onlyMask_) dispatch(ViewportEvent::LONG_TAP, {});
}

void Viewport::handleRelease() {
    touch_.cancel();
    longTap_.stop();
    const auto current = manager_->currentLayer();
    // The finger was moving the selected layer, so lifting it must not deselect that layer.
    if (current && manager_->layerTransformed) return;
    // The first tap only clears the selection; a background tap is reported when nothing was
    // selected.
    if (current) {
        manager_->deselectCurrent();
        hideOutline();
        dispatch(ViewportEvent::DESELECT, {});
    } else if (!onlyMask_) {
        dispatch(ViewportEvent::BACKGROUND_TAP, {});
    }
}

// Canvas modes.

void Viewport::newCutoutMode(const BitmapData& photo) {
    if (!workingCanvas_) return;
    mode_ = NEW_CUTOUT_MODE;
    removePressHandler(*workingCanvas_);
    // The working canvas leaves the board but is kept, and `normalMode` puts it back.
    workingCanvas_->removeFromParent();
    const auto cutout = manager_->createNewCutout(photo);
    // The canvas has the photo's own size, one unit to a pixel.
    cutoutCanvas_ = std::make_shared<Canvas>(photo.width(), photo.height());
    show(cutoutCanvas_);
    cutoutCanvas_->addCheckeredBackground(false);
    hideOutline();
    manager_->disableExcept(*cutout);
    cutoutCanvas_->addLayer(cutout);
    // Editing starts only when the cutout is on its canvas.
    cutout->editMode();
}

// Cancels a new cutout and gives the selection back to the layer that had it. The cutout leaves
// its canvas before it is destroyed, and the previous layer is read before it is cleared.
void Viewport::deleteCutoutLayer() {
    if (mode_ != NEW_CUTOUT_MODE) return;
    if (const auto cutout = manager_->currentLayer()) {
        if (const auto on = cutout->canvas()) on->removeLayer(*cutout);
    }
    manager_->destroyCurrent();
    manager_->setCurrentLayer(manager_->previousLayer());
    manager_->setPreviousLayer(nullptr);
}

// Opens an existing cutout for editing on a canvas zoomed to it. The hold on invalidation set here
// lasts until `normalMode` lifts it.
void Viewport::zoomToCutout(const std::shared_ptr<document::CutoutLayerModel>& model) {
    const auto layer = std::dynamic_pointer_cast<CutoutLayer>(manager_->findByModel(model));
    if (!layer) return;
    mode_ = CUTOUT_EDIT_MODE;
    manager_->disableInvalidate({std::static_pointer_cast<Layer>(layer)});
    zoomCanvas(layer, false);
    hideOutline();
    manager_->disableExcept(*layer);
    layer->editMode();
}

// Differs from `zoomToCutout` in leaving room for the style panel and in disabling every layer, as
// this one is not edited by touch.
void Viewport::zoomToLayer(const std::shared_ptr<document::LayerModel>& model) {
    const auto layer = manager_->findByModel(model);
    if (!layer) return;
    mode_ = ZOOM_TO_MODE;
    manager_->disableInvalidate({layer});
    zoomCanvas(layer, true);
    hideOutline();
    manager_->disableAll();
}

// Shows the layer's surroundings on a new canvas whose window is cut to its bounds. With `band`,
// the bounds are first widened or heightened to the shape of the room that the panel leaves.
// `canvas_` keeps the canvas that is left, while `show` makes the zoomed one current.
void Viewport::zoomCanvas(const std::shared_ptr<Layer>& layer, bool band) {
    if (!currentCanvas_) return;
    canvas_ = currentCanvas_;
    const double zoom = canvas_->zoom();
    const Point offset = canvas_->offset();
    const Rect bounds = layer->boundsIn(*canvas_->container());
    Rect r = bounds;
    if (band) {
        const auto& context = context::Context::instance();
        const PanelBand panel = context.isTablet() ? TABLET_BAND : context.smallPhone() ? SMALL_PHONE_BAND : PHONE_BAND;
        const double aspect =
            portrait() ? width_ / (height_ - dp(panel.portrait)) : (width_ - dp(panel.landscape)) / height_;
        // For an aspect of 1.5, bounds of 100 by 100 grow to 150 wide and move 25 left; bounds of
        // 300 by 100 grow to 200 high and move 50 up. The layer stays in the middle either way.
        if (bounds.width / bounds.height < aspect) {
            r.width = aspect * bounds.height;
            r.x -= halve(r.width - bounds.width);
        } else {
            r.height = r.width / aspect;
            r.y -= halve(r.height - bounds.height);
        }
    }
    const double width = r.width / zoom / ZOOM_FILL;
    const double height = r.height / zoom / ZOOM_FILL;
    // Bounds are in zoomed units, so they are divided by the zoom first. With zoom 2, offset 10, x
    // 100 and width 190, the layer starts at 50 and is 95 wide; the window is 100 wide and starts
    // at 10 + 50 - 2.5 = 57.5.
    const double offsetX = offset.x + r.x / zoom - (width - r.width / zoom) / 2;
    const double offsetY = offset.y + r.y / zoom - (height - r.height / zoom) / 2;
    const auto zoomed = std::make_shared<Canvas>(width, height, offsetX, offsetY);
    removePressHandler(*canvas_);
    canvas_->removeFromParent();
    show(zoomed);
    fill(*zoomed);
    zoomed->addCheckeredBackground();
}

// Returns from a cutout or zoom canvas to the working one. `giveBack` marks the modes that worked
// on an existing layer, which stays selected; after a new cutout the selection is dropped.
void Viewport::normalMode() {
    bool giveBack = false;
    if (mode_ == CUTOUT_EDIT_MODE) {
        manager_->enableInvalidate();
        if (const auto cutout = std::dynamic_pointer_cast<CutoutLayer>(manager_->currentLayer())) cutout->normalMode();
        giveBack = true;
    } else if (mode_ == ZOOM_TO_MODE) {
        manager_->enableInvalidate();
        giveBack = true;
    }
    if (!workingCanvas_ || currentCanvas_ == workingCanvas_) return;
    // The canvas is held here until it is off the board and destroyed, and `show` below names the
    // new current one.
    const auto leaving = std::exchange(currentCanvas_, nullptr);
    removePressHandler(*leaving);
    leaving->removeFromParent();
    leaving->destroy();
    if (leaving == cutoutCanvas_) cutoutCanvas_.reset();
    // A canvas that was panned while it was left keeps no scale of that.
    workingCanvas_->setScale(1);
    canvas_ = workingCanvas_;
    show(workingCanvas_);
    if (!giveBack) {
        const auto current = manager_->currentLayer();
        manager_->deselectCurrent();
        // A new cutout that was never added to the manager's layers belongs to nobody else, so it
        // is destroyed here.
        if (current && std::ranges::find(manager_->all(), current) == manager_->all().end()) current->destroy();
        // What was selected before a new cutout was started, and not given back by a cancel, would still follow the
        // fingers on the working canvas.
        if (const auto previous = manager_->previousLayer()) {
            if (previous->isSelected()) previous->deselect();
            manager_->setPreviousLayer(nullptr);
        }
    }
    manager_->enableAll();
    hideOutline();
    attachPressHandler(*workingCanvas_);
    fill(*workingCanvas_);
    // Sent last, when the layer is back on the working canvas and enabled.
    if (giveBack) {
        if (const auto current = manager_->currentLayer()) dispatch(ViewportEvent::SELECT_LAYER, current);
    }
    mode_ = NORMAL_MODE;
}

void Viewport::panZoomToggle() {
    viewportMode_ == VIEWPORT_MODE_EDIT ? panViewMode() : editViewMode();
}

// Lets the fingers move and pinch the whole canvas instead of its layers.
void Viewport::panViewMode() {
    if (!currentCanvas_) return;
    viewportMode_ = VIEWPORT_MODE_PAN_ZOOM;
    const bool cutoutMode = mode_ == NEW_CUTOUT_MODE || mode_ == CUTOUT_EDIT_MODE;
    // A cutout being edited is only disabled, so its editing can go on afterwards. Another layer
    // is deselected directly, not through the manager, and `editViewMode` selects whatever the
    // manager still holds.
    if (cutoutMode) {
        if (const auto current = manager_->currentLayer()) current->disable();
    } else if (const auto current = manager_->currentLayer()) {
        current->deselect();
        dispatch(ViewportEvent::DESELECT, {});
        hideOutline();
    }
    removePressHandler(*currentCanvas_);
    // With its children deaf to touches, the canvas gets the gestures itself.
    currentCanvas_->setTouchChildren(false);
    transform_ = std::make_shared<TransformGestureDecorator>(TransformGestureDecorator::Handles::None);
    transform_->setHasRotation(false);
    transform_->decorate(*currentCanvas_);
    listen(*transform_, DecoratorEvent::DECORATE_END, [this] {
        // Let go at a scale of 0.7, the canvas springs back to 1; at 0.9 it stays as it is.
        if (currentCanvas_ && currentCanvas_->scaleX() < SMALLEST_PAN_SCALE) resetCanvasZoom();
    });
}

void Viewport::editViewMode() {
    viewportMode_ = VIEWPORT_MODE_EDIT;
    const bool cutoutMode = mode_ == NEW_CUTOUT_MODE || mode_ == CUTOUT_EDIT_MODE;
    if (cutoutMode) {
        if (const auto current = manager_->currentLayer()) current->enable();
    } else {
        if (const auto current = manager_->currentLayer()) dispatch(ViewportEvent::SELECT_LAYER, current);
    }
    // Whatever was selected, and whichever canvas was decorated, the canvas on show takes touches again.
    for (const auto& canvas : {currentCanvas_, workingCanvas_}) {
        if (canvas) canvas->setTouchChildren(true);
    }
    // Only the working canvas listens for background presses; cutout and zoomed canvases are shown
    // without a handler.
    if (currentCanvas_ && currentCanvas_ == workingCanvas_) attachPressHandler(*currentCanvas_);
    if (transform_) {
        // The listener goes before the decorator is destroyed, and the reset keeps `destroy` from
        // destroying it a second time.
        unlisten(*transform_);
        transform_->destroy();
        transform_.reset();
    }
}

// Glides back to the place where `fitCanvas` would put the canvas, at scale 1.
void Viewport::resetCanvasZoom() {
    if (!currentCanvas_) return;
    const Point fitted = fittedPosition(*currentCanvas_);
    Tween::to(*currentCanvas_, RESET_ZOOM_TIME, {.x = fitted.x, .y = fitted.y, .scaleX = 1, .scaleY = 1},
              {.ease = Ease::SineOut});
}

void Viewport::invalidateCanvas() {
    if (!currentCanvas_) return;
    // The scale left by panning is dropped first, so that the canvas is fitted and redrawn at its
    // plain size.
    currentCanvas_->setScale(1);
    fitCanvas(*currentCanvas_);
    currentCanvas_->invalidate();
}

// Runs once, however often it is called. The manager's layers go first, then pending touches and
// the long-tap timer, so that no callback finds the canvases gone.
void Viewport::destroy() {
    if (destroyed_) return;
    destroyed_ = true;
    manager_->destroy();
    touch_.end();
    longTap_.stop();
    if (transform_) transform_->destroy();
    // One canvas can stand here several times, as `currentCanvas_`, `workingCanvas_` and `canvas_`
    // do after `createCrop`, so these calls must bear being repeated. The list holds its own
    // pointers, which keep each canvas alive through the loop.
    for (const auto& canvas : {defaultCanvas_, currentCanvas_, cutoutCanvas_, workingCanvas_, canvas_}) {
        if (!canvas) continue;
        canvas->removeFromParent();
        removePressHandler(*canvas);
        canvas->destroy();
    }
    defaultCanvas_.reset();
    currentCanvas_.reset();
    cutoutCanvas_.reset();
    workingCanvas_.reset();
    canvas_.reset();
    // Drawing, filling and reordering all read the template, so none of them may be called from
    // here on.
    template_.reset();
}

}  // namespace varnelt::canvas
