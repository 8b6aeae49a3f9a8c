/*
 * Answers what the canvas and the layer rows announce by changing the layer order, the document's
 * models and the selection, then telling the canvas, the strip and the secondary menu. The
 * registration at the end ties each notification to its command. A command looks up the proxies it
 * needs when it runs, and does nothing when one of them, or the item's model, is absent. The lock,
 * visibility and move commands change the state before they announce it, so that whoever hears
 * them reads the new values.
 */
#include "editor/layers/layer_order_commands.h"

#include "canvas/events/canvas_notifications.h"
#include "context/analytics.h"
#include "document/layers/mask_layer_model.h"
#include "document/template_proxy.h"
#include "editor/layers/layers_panel.h"
#include "editor/panels/secondary_menu_mediator.h"
#include "editor/selection.h"
#include "ui/dialogs/dialogs.h"

namespace varnelt::editor {
namespace {

using canvas::CanvasNotification;
using canvas::Layer;
using canvas::ViewportNotification;
using document::LayerModelType;
using Item = std::shared_ptr<LayerItem>;

void layerOrderEvent(std::string_view label) {
    context::TA::event("editor", "layer order", label);
}

class LayerAddedCommand : public mvc::Command {
public:
    void execute(const std::shared_ptr<Layer>& layer) {
        if (const auto order = proxy<LayerOrderProxy>(); order && layer) order->addLayer(layer);
    }
};

class LayerReplacedCommand : public mvc::Command {
public:
    // The names run against the order of the arguments: `destination` is the view being replaced
    // and `source` the one that takes its place. The row, its item and its position stay; only the
    // view behind them changes.
    void execute(const canvas::LayerReplacement& replacement) {
        const auto order = proxy<LayerOrderProxy>();
        if (order && replacement.destination && replacement.source) {
            order->replaceLayer(*replacement.destination, replacement.source);
        }
    }
};

class SelectLayerFromOrderCommand : public mvc::Command {
public:
    void execute(const Item& item) {
        const auto store = proxy<document::TemplateProxy>();
        if (!item || !item->layerModel() || !store) return;
        const auto model = item->layerModel();
        layerOrderEvent("select layer");
        showHelpButton(facade(), true);
        // A hidden layer is not selected on the canvas, and nothing else may stay selected there.
        model->visible ? sendNotification(CanvasNotification::SELECT_LAYER, item->layer())
                       : sendNotification(CanvasNotification::DESELECT);
        sendNotification(LayersPanelMediator::SELECT_LAYER, item);
        // The canvas and the strip have been told by now; the store comes before the menu, because
        // the mask check below reads the store's selection.
        store->selectModel(model);
        // `panelOf` may give nothing for a type, and then no panel is asked for.
        if (const auto panel = panelOf(model->type(), true)) {
            sendNotification(SecondaryMenuMediator::SELECT_PANEL, {*panel});
        }
        // Reads the selection just made, so it holds only when the tapped row is a mask. The face
        // options then depend on whether the mask has a photo.
        if (const auto mask = store->selected<document::MaskLayerModel>()) {
            sendNotification(mask->photo() ? SecondaryMenuMediator::SHOW_FACE_OPTIONS
                                           : SecondaryMenuMediator::HIDE_FACE_OPTIONS);
        }
    }
};

// Serves both `LAYERS_LOCK_ON` and `LAYERS_LOCK_OFF`; the notification it was sent as tells which.
// Unlocking also selects the layer and opens its panel, while locking takes the selection off the
// canvas.
class LayerOrderLockCommand : public mvc::Command {
public:
    void execute(const Item& item) {
        const auto store = proxy<document::TemplateProxy>();
        if (!item || !item->layerModel() || !store) return;
        const auto model = item->layerModel();
        const bool lock = sentAs(LAYERS_LOCK_ON);
        layerOrderEvent(std::string(lock ? "lock " : "unlock ") + std::string(document::nameOf(model->type())));
        // Written to the model, not to `item->locked`, which is only the value from when the item
        // was bound to its view.
        model->locked = lock;
        if (lock) {
            if (store->selectedModel()) {
                sendNotification(SecondaryMenuMediator::HIDE);
                sendNotification(CanvasNotification::DESELECT);
            }
        } else {
            // The mask reacts only while its photo is being placed.
            if (model->type() == LayerModelType::MASK) return;
            store->selectModel(model);
            sendNotification(LayersPanelMediator::SELECT_LAYER, item);
            sendNotification(CanvasNotification::SELECT_LAYER, item->layer());
            if (const auto panel = panelOf(model->type(), true)) {
                sendNotification(SecondaryMenuMediator::SELECT_PANEL, {*panel});
            }
        }
        sendNotification(CanvasNotification::LAYER_LOCK_CHANGE, item->layer());
    }
};

// One command for both directions, told apart by `sentAs`: `LAYERS_VISIBLE_ON` shows the layer,
// and `LAYERS_VISIBLE_OFF` hides it and clears the selection.
class LayerOrderVisibleCommand : public mvc::Command {
public:
    void execute(const Item& item) {
        const auto store = proxy<document::TemplateProxy>();
        if (!item || !item->layerModel() || !store) return;
        const bool show = sentAs(LAYERS_VISIBLE_ON);
        layerOrderEvent(show ? "visible" : "invisible");
        item->layerModel()->visible = show;
        if (!show && store->selectedModel()) {
            // The store's selection is cleared before the canvas and the menu are told, so neither
            // finds a model still selected when it reacts.
            store->selectModel(nullptr);
            sendNotification(CanvasNotification::DESELECT);
            // Its panel would edit nothing.
            sendNotification(SecondaryMenuMediator::SELECT_PANEL, {MenuPanelView::NONE});
            sendNotification(SecondaryMenuMediator::HIDE);
        }
        sendNotification(CanvasNotification::LAYER_VISIBILITY_CHANGE, item->layer());
        // A hidden view was not redrawn for changes made meanwhile.
        if (show && item->layer()) item->layer()->invalidate();
    }
};

class LayerOrderDoubleTapCommand : public mvc::Command {
public:
    void execute(const LayerItemRequest& request) {
        const auto item = request.listItem;
        if (!item || !item->layerModel()) return;
        const auto model = item->layerModel();
        // Either lock, the user's or the stage's, leaves a double tap without effect, and it is
        // not counted in the analytics either.
        if (model->locked || model->stageLocked) return;
        layerOrderEvent("double tap");
        switch (model->type()) {
            case LayerModelType::TEXT: return sendNotification(ViewportNotification::EDIT_TEXT, item->layer());
            case LayerModelType::CALLOUT:
                sendNotification(SecondaryMenuMediator::HIDE);
                return sendNotification(ViewportNotification::CALLOUT_EDIT_TEXT, item->layer());
            case LayerModelType::FRAME: return;
            default:
                // Layers with no text to edit are offered a move to the centre instead. The answer
                // comes later, when the item may have been destroyed and have no view left, so the
                // view is looked up again at that point.
                ui::dialog().ask("Selected item will be automatically repositioned to the middle of your design.",
                                 {"Cancel", "OK"}, pending([item](const std::string& button) {
                                     if (button == "OK" && item->layer()) item->layer()->center();
                                 }));
        }
    }
};

/// Deletes the layer that was asked about: a mask only loses its photo.
class LayerOrderDeleteCommand : public mvc::Command {
public:
    void execute(const LayerItemRequest& request) {
        const auto item = request.listItem;
        if (!item || !item->layerModel()) return;
        // A request from the menu deletes without asking; one from a row asks first.
        if (request.fromMenu) return erase(item);
        ui::dialog().ask("Are you sure you want to delete this layer?", {"Cancel", "OK"},
                         pending([this, item](const std::string& button) {
                             if (button == "OK") erase(item);
                         }));
    }

private:
    // Runs at once or after the dialog. If the item was destroyed while the dialog was open, its
    // model is null and nothing is deleted a second time.
    void erase(const Item& item) {
        const auto order = proxy<LayerOrderProxy>();
        const auto store = proxy<document::TemplateProxy>();
        const auto model = item->layerModel();
        if (!order || !store || !model) return;
        if (const auto mask = std::dynamic_pointer_cast<document::MaskLayerModel>(model)) {
            mask->deletePhoto();
            sendNotification(CanvasNotification::REDRAW_CURRENT);
            // Also when the mask is not the canvas's selection.
            if (item->layer()) item->layer()->invalidate();
            // Forced, because the view may not have announced a new snapshot yet, and the row
            // would go on showing the photo that was removed.
            item->update(true);
            return;
        }
        // Holds the view through the steps below: the order drops it in `deleteItem`, and the item
        // drops it in `destroy`, but the canvas still has to be told which one to delete.
        const auto layer = item->layer();
        order->deleteItem(item);
        store->deleteModel(model);
        sendNotification(CanvasNotification::DELETE_LAYER, layer);
        sendNotification(LAYERS_PANEL_REARRANGE);
        // Comes last, since `deleteItem` needs the item's view to take it off the list of views,
        // and the rearrange lets the row go while its item is still whole.
        item->destroy();
    }
};

}  // namespace

// Changes the order first and then hands the document the whole list of models, bottom first. With
// A, B, C from the bottom, moving A up gives B, A, C, numbered 0, 1, 2. At either end the shift
// does nothing, and the same list is stored and announced again.
template <LayerShift SHIFT>
void LayerOrderMoveCommand<SHIFT>::execute(const std::shared_ptr<LayerItem>& item) {
    const auto order = proxy<LayerOrderProxy>();
    const auto store = proxy<document::TemplateProxy>();
    if (!order || !store || !store->document()) return;
    constexpr bool up = SHIFT == LayerShift::Up;
    up ? order->shiftUp(item) : order->shiftDown(item);
    store->order(order->layerModels());
    sendNotification(LAYERS_PANEL_REARRANGE);
    sendNotification(CanvasNotification::REARRANGE);
    layerOrderEvent(up ? "up" : "down");
}
// The body of `execute` is in this file, so both directions are instantiated here for the classes
// that the header derives from them.
template class LayerOrderMoveCommand<LayerShift::Up>;
template class LayerOrderMoveCommand<LayerShift::Down>;

void registerLayerOrderCommands(mvc::Facade& facade) {
    offerViewModelBuilder<LayerOrderList<canvas::Layer>>(InteractiveViewID::LAYER_ORDER_LIST);
    facade.registerCommand<LayerAddedCommand>(ViewportNotification::LAYER_ADDED);
    facade.registerCommand<LayerReplacedCommand>(ViewportNotification::LAYER_REPLACED);
    facade.registerCommand<SelectLayerFromOrderCommand>(LAYERS_SELECT_FROM_ORDER);
    facade.registerCommand<LayerOrderMoveUpCommand>(LAYERS_MOVE_UP);
    facade.registerCommand<LayerOrderMoveDownCommand>(LAYERS_MOVE_DOWN);
    // The on and off notifications share a command class, which asks `sentAs` for the direction; a
    // further notification tied to it would count as "off".
    facade.registerCommand<LayerOrderLockCommand>(LAYERS_LOCK_ON);
    facade.registerCommand<LayerOrderLockCommand>(LAYERS_LOCK_OFF);
    facade.registerCommand<LayerOrderVisibleCommand>(LAYERS_VISIBLE_ON);
    facade.registerCommand<LayerOrderVisibleCommand>(LAYERS_VISIBLE_OFF);
    facade.registerCommand<LayerOrderDoubleTapCommand>(LAYERS_DOUBLE_TAP);
    facade.registerCommand<LayerOrderDeleteCommand>(LAYERS_DELETE);
}

}  // namespace varnelt::editor
