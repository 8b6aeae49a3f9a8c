/*
 * Turns what the viewport reports about a finger into changes of the selection, the panels and the
 * strip. `registerCanvasGestures` binds a command to each `ViewportNotification` it handles; the
 * command updates the document through `TemplateProxy` and tells the rest by notifications. Two
 * families of names meet here: a `ViewportNotification` says what happened on the canvas, while a
 * `CanvasNotification` orders the canvas to do something. Commands look up their proxies and
 * mediators on each run and cope with their absence.
 */
#include "editor/canvas/canvas_gestures.h"

#include "canvas/events/canvas_notifications.h"
#include "canvas/layers/layer.h"
#include "context/analytics.h"
#include "context/context.h"
#include "document/layers/frame_layer_model.h"
#include "document/layers/mask_layer_model.h"
#include "document/template_proxy.h"
#include "editor/canvas/viewport_mediator.h"
#include "editor/layers/layers_panel.h"
#include "editor/menu/main_menu_mediator.h"
#include "editor/panels/secondary_menu_mediator.h"
#include "editor/routing/select_menu.h"
#include "editor/selection.h"

namespace varnelt::editor {
namespace {

using canvas::CanvasNotification;
using canvas::Layer;
using canvas::ViewportNotification;
using document::LayerModelType;

/// For the right panel, which is not built.
inline constexpr mvc::Notification<std::shared_ptr<LayerItem>> LAYER_ORDER_VIEW_SELECT_LAYER{
    "LayerOrderViewSelectLayer"};

class SelectLayerCommand : public mvc::Command {
public:
    // The document's selection is set before the notifications go out, so that a receiver that
    // asks the store finds the new layer selected.
    void execute(const std::shared_ptr<Layer>& layer) {
        const auto store = proxy<document::TemplateProxy>();
        if (!layer || !store) return;
        const auto model = layer->model();
        store->selectModel(model);
        sendNotification(CanvasNotification::SELECT_LAYER, layer);
        sendNotification(LayersPanelMediator::SELECT_LAYER_MODEL, {model});
        const auto order = proxy<LayerOrderProxy>();
        // Without a `LayerOrderProxy` the notification still goes out, carrying null.
        sendNotification(LAYER_ORDER_VIEW_SELECT_LAYER, order ? order->getItemByLayer(*layer) : nullptr);
        // Selecting a mask leaves the help button as it was; any other type hides it until
        // `DeselectCommand` shows it again.
        if (model->type() != LayerModelType::MASK) showHelpButton(facade(), false);
        // A type that has no panel sends nothing, so the secondary menu keeps the panel it had.
        if (const auto panel = panelOf(model->type())) sendNotification(SecondaryMenuMediator::SELECT_PANEL, {*panel});
    }
};

class DeselectCommand : public mvc::Command {
public:
    // Sends no `CanvasNotification::DESELECT`: the canvas itself reports this event, and a command
    // that starts a deselection elsewhere, as the long tap does, has to send that order too.
    void execute() {
        if (const auto store = proxy<document::TemplateProxy>()) store->selectModel(nullptr);
        sendNotification(SecondaryMenuMediator::SELECT_PANEL, {MenuPanelView::NONE});
        sendNotification(SecondaryMenuMediator::HIDE);
        sendNotification(LayersPanelMediator::DESELECT);
        showHelpButton(facade(), true);
    }
};

/// Opens the overlays gallery, or hides it when it shows.
class CanvasBackgroundTapCommand : public mvc::Command {
public:
    void execute() {
        const auto host = mediator<SecondaryMenuMediator>();
        // Both conditions count. A visible menu on another panel switches to the gallery, and a
        // hidden menu that still holds the gallery shows it again; only a visible gallery is
        // hidden.
        const bool galleryShown =
            host && host->view().visible() && host->view().menuPanel().panelID() == MenuPanelView::OVERLAYS;
        galleryShown ? sendNotification(SecondaryMenuMediator::HIDE)
                     : sendNotification(SecondaryMenuMediator::SELECT_PANEL, {MenuPanelView::OVERLAYS});
        context::TA::event("editor", "canvas action", "tap");
    }
};

/// Starts positioning the photo in the first mask, with a way back to where it was.
class CanvasBackgroundLongTapCommand : public mvc::Command {
public:
    void execute() {
        const auto store = proxy<document::TemplateProxy>();
        const auto canvas = mediator<ViewportMediator>();
        if (!store || !store->hasMask() || !canvas) return;
        // All deselecting comes before `selectMask`, because `DeselectCommand` sets the document's
        // selection to null and would undo the choice of the mask if it ran later.
        sendNotification(ViewportNotification::DESELECT);
        sendNotification(LayersPanelMediator::DESELECT);
        sendNotification(LayersPanelMediator::HIDE);
        if (const auto strip = LayersPanelView::instance()) strip->setVisible(false);
        sendNotification(CanvasNotification::DESELECT);
        store->selectMask(0);
        const auto mask = store->selected<document::MaskLayerModel>();
        std::vector<std::shared_ptr<document::LayerModel>> only;
        if (mask) {
            // The backup is taken before positioning is offered, so it holds the place from before
            // this gesture.
            mask->backupPosition();
            only.push_back(mask);
        }
        MaskPositioning::instance().mask = mask;
        canvas->viewport().enableOnlyMask(only);
        sendNotification(MainMenuMediator::SHOW_TYPE, {MainMenuView::TYPE_POSITION_MASK_2});
        context::TA::event("editor", "canvas action", "long tap");
    }
};

/// Selects the frame, unless it is locked or hidden.
class CanvasBackgroundSwipeUpCommand : public mvc::Command {
public:
    void execute() {
        // Counted before the checks, so a swipe that finds no usable frame is counted as well; a
        // long tap is counted only once positioning has started.
        context::TA::event("editor", "canvas action", "swipe up");
        const auto store = proxy<document::TemplateProxy>();
        const auto frame = store ? store->findFrameModel() : nullptr;
        // A frame that is not null implies a store, so `store` needs no further test below.
        if (!frame || frame->locked || !frame->visible) return;
        sendNotification(CanvasNotification::SELECT_LAYER_BY_MODEL, frame);
        sendNotification(LayersPanelMediator::SELECT_LAYER_MODEL, {frame});
        store->selectModel(frame);
        sendNotification(SecondaryMenuMediator::SELECT_PANEL, {MenuPanelView::EDIT_FRAME});
    }
};

}  // namespace

template <SwipeSide SIDE>
void CanvasBackgroundSwipeCommand<SIDE>::execute() {
    constexpr bool left = SIDE == SwipeSide::Left;
    const bool landscape = context::Context::instance().isLandscape();
    // In portrait a left swipe shows the strip (true != false) and a right swipe hides it (false
    // != false); in landscape both results turn round.
    sendNotification(left != landscape ? LayersPanelMediator::SHOW : LayersPanelMediator::HIDE);
    context::TA::event("editor", "canvas action", left ? "swipe left" : "swipe right");
}
// `execute` is defined in this source and not in the header, so each side has to be instantiated
// here for other sources to link against it.
template class CanvasBackgroundSwipeCommand<SwipeSide::Left>;
template class CanvasBackgroundSwipeCommand<SwipeSide::Right>;

// Only `SELECT_LAYER` carries a layer, which is why its command alone takes an argument.
void registerCanvasGestures(mvc::Facade& facade) {
    facade.registerCommand<SelectLayerCommand>(ViewportNotification::SELECT_LAYER);
    facade.registerCommand<DeselectCommand>(ViewportNotification::DESELECT);
    facade.registerCommand<CanvasBackgroundTapCommand>(ViewportNotification::BACKGROUND_TAP);
    facade.registerCommand<CanvasBackgroundLongTapCommand>(ViewportNotification::LONG_TAP);
    facade.registerCommand<CanvasBacgroundSwipeLeftCommand>(ViewportNotification::BACKGROUND_SWIPE_LEFT);
    facade.registerCommand<CanvasBackgroundSwipeRightCommand>(ViewportNotification::BACKGROUND_SWIPE_RIGHT);
    facade.registerCommand<CanvasBackgroundSwipeUpCommand>(ViewportNotification::BACKGROUND_SWIPE_UP);
}

}  // namespace varnelt::editor
