/*
 * Turns taps in the stamp and frame gallery and on the two edit panels into work on the open
 * picture. registerStamps binds the notifications to commands, then offers the panels and their
 * view models. Adding and copying a stamp runs in the shared artwork commands, set up by the STAMP
 * constant, while a frame has a command of its own because a new one can take the old one's place.
 * The two icon commands change no layer and only steer the selection and the secondary menu by
 * notifications.
 */
#include "tools/stamps/stamp_commands.h"

#include "canvas/events/canvas_notifications.h"
#include "context/analytics.h"
#include "document/layers/frame_layer_model.h"
#include "document/layers/stamp_layer_model.h"
#include "document/template_proxy.h"
#include "editor/overlays/overlays_panel.h"
#include "editor/panels/secondary_menu_mediator.h"
#include "mvc/actors.h"
#include "tools/common/artwork_commands.h"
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

// Passed to both stamp commands as a template argument, so it has to be a constant with static
// storage and cannot be a local. Its text is the action name that the stamp panel records as well.
const ArtworkKind<StampLayerModel> STAMP{ErrorDisplay::ERROR_LOADING_STAMP, CanvasNotification::ADD_STAMP,
                                         "stamp button"};
class AddStampCommand final : public AddArtworkCommand<StampLayerModel, STAMP, editor::StampChoice> {};
class StampCopyCommand final : public CopyArtworkCommand<StampLayerModel, STAMP> {};

/// The frame tapped in the gallery, in its three shapes; it takes the place of the picture's frame, if it has one.
class AddFrameCommand : public DocumentCommand {
public:
    // Without a chosen model or an open document the tap does nothing, and no error is shown.
    void execute(const editor::FrameChoice& choice) {
        const auto store = openDocument();
        if (!choice.model || !store) return;
        const auto layer = std::make_shared<FrameLayerModel>(choice.model);
        // The store is touched only once the artwork has been read, so a failed read shows the
        // error and leaves the present frame as it was.
        layer->loadArtwork(pending([this, store, layer](const Result<void>& loaded) {
            if (!loaded) return ErrorDisplay::show(ErrorDisplay::ERROR_LOADING_FRAME);
            const bool replaced = store->addFrame(layer);
            // After a replacement the listeners get the frame the store now finds, which need not
            // be the layer loaded here; the flag tells them which of the two cases it was.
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
        // A stamp locked to the stage keeps its selection, and the gallery stays shut.
        if (!stamp || stamp->stageLocked) return;
        sendNotification(ViewportNotification::DESELECT);
        sendNotification(CanvasNotification::DESELECT);
        // The panel goes first and the sub menu second, since STAMPS is a tab inside OVERLAYS.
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
