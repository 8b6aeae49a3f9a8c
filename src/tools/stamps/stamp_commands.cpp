#include "tools/stamps/stamp_commands.h"

#include <random>

#include "canvas/events/canvas_notifications.h"
#include "context/analytics.h"
#include "document/layers/frame_layer_model.h"
#include "document/layers/stamp_layer_model.h"
#include "document/template_proxy.h"
#include "editor/overlays/overlays_panel.h"
#include "editor/panels/secondary_menu_mediator.h"
#include "mvc/actors.h"
#include "tools/stamps/stamp_panels.h"
#include "tools/stamps/stamp_view_models.h"
#include "ui/dialogs/error_display.h"

namespace varnelt::tools {
namespace {

using canvas::CanvasNotification;
using canvas::ViewportNotification;
using document::FrameLayerModel;
using document::StampLayerModel;
using editor::MenuPanelView;
using editor::OverlaysPanel;
using editor::SecondaryMenuMediator;
using ui::ErrorDisplay;

/// A command that works on the open document, and ends with it.
class DocumentCommand : public mvc::Command {
protected:
    /// Null when no editor is open; otherwise the command now ends with the document.
    std::shared_ptr<document::TemplateProxy> openDocument() {
        const auto store = proxy<document::TemplateProxy>();
        if (!store || !store->document()) return nullptr;
        belongsTo(store->scope());
        return store;
    }
};

/// The stamp tapped in the gallery goes on top of the picture once its artwork is read.
class AddStampCommand : public DocumentCommand {
public:
    void execute(const editor::StampChoice& choice) {
        const auto store = openDocument();
        if (!choice.model || !store) return;
        const auto layer = std::make_shared<StampLayerModel>(choice.model);
        layer->loadArtwork(pending([this, store, layer, select = choice.select](Result<void> loaded) {
            if (!loaded) return ErrorDisplay::show(ErrorDisplay::ERROR_LOADING_STAMP);
            store->addLayer(layer);
            sendNotification(CanvasNotification::ADD_STAMP, {layer, select});
        }));
    }
};

/// A copy of the selected stamp, read afresh, on top and a little beside it, and selected.
class StampCopyCommand : public DocumentCommand {
public:
    void execute() {
        const auto store = openDocument();
        const auto source = store ? store->selected<StampLayerModel>() : nullptr;
        if (!source) return;
        belongsTo(source->scope());
        const auto copy = source->clone();
        copy->loadArtwork(pending([this, store, copy](Result<void> loaded) {
            if (!loaded) return ErrorDisplay::show(ErrorDisplay::ERROR_LOADING_STAMP);
            static thread_local std::mt19937 random{std::random_device{}()};
            std::uniform_real_distribution<double> unit(0, 1);
            copy->placement.setX(copy->placement.x() + 100 * unit(random) - 50);
            copy->placement.setY(copy->placement.y() + 100 * unit(random) - 50);
            store->addLayer(copy);
            store->selectModel(copy);
            context::TA::event("editor", "stamp button", "copy");
            sendNotification(CanvasNotification::ADD_STAMP, {copy, true});
        }));
    }
};

/// The frame tapped in the gallery, in its three shapes; it takes the place of the picture's frame, if it has one.
class AddFrameCommand : public DocumentCommand {
public:
    void execute(const editor::FrameChoice& choice) {
        const auto store = openDocument();
        if (!choice.model || !store) return;
        const auto layer = std::make_shared<FrameLayerModel>(choice.model);
        layer->loadArtwork(pending([this, store, layer](Result<void> loaded) {
            if (!loaded) return ErrorDisplay::show(ErrorDisplay::ERROR_LOADING_FRAME);
            const bool replaced = store->addFrame(layer);
            sendNotification(CanvasNotification::ADD_FRAME, {replaced ? store->findFrameModel() : layer, replaced});
        }));
    }
};

/// The stamp panel's icon: the gallery on its stamps, with nothing selected.
class StampEditIconTapCommand : public mvc::Command {
public:
    void execute() {
        const auto store = proxy<document::TemplateProxy>();
        const auto stamp = store ? store->selected<StampLayerModel>() : nullptr;
        if (!stamp || stamp->stageLocked) return;
        sendNotification(ViewportNotification::DESELECT);
        sendNotification(CanvasNotification::DESELECT);
        sendNotification(SecondaryMenuMediator::SELECT_PANEL, {MenuPanelView::OVERLAYS});
        sendNotification(SecondaryMenuMediator::SELECT_SUB_MENU, {OverlaysPanel::STAMPS});
    }
};

/// The frame panel's icon: the gallery on its frames, with the frame still selected, so that a tile replaces it.
class FrameEditStyleCommand : public mvc::Command {
public:
    void execute() {
        sendNotification(SecondaryMenuMediator::SELECT_PANEL, {MenuPanelView::OVERLAYS});
        sendNotification(SecondaryMenuMediator::SELECT_SUB_MENU, {OverlaysPanel::FRAMES});
    }
};

/// Nothing sends it.
class StampEditStyleCommand : public mvc::Command {
public:
    void execute() {}
};

}  // namespace

void registerStamps(mvc::Facade& facade) {
    facade.registerCommand<AddStampCommand>(editor::STAMPS_TAB_SELECT);
    facade.registerCommand<AddFrameCommand>(editor::FRAMES_TAB_SELECT);
    facade.registerCommand<StampCopyCommand>(EDIT_STAMP_PANEL_DUPLICATE);
    facade.registerCommand<StampEditIconTapCommand>(EDIT_STAMP_PANEL_ICON_TAP);
    facade.registerCommand<FrameEditStyleCommand>(EDIT_FRAME_PANEL_ICON_TAP);
    facade.registerCommand<StampEditStyleCommand>(EDIT_STAMP_PANEL_EDIT_STYLE);
    offerStampPanels();
    offerStampViewModels();
}

}  // namespace varnelt::tools
