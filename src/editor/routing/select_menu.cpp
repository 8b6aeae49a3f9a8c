/*
 * Carries out the steps chosen in the main menu. One command receives the choice, switches on its
 * id, and brings the canvas, the menu bar, the bottom panel and the layers strip to the state of
 * the next step, mostly by notifications. Importing, searching and saving a cutout are only sent
 * on to other tools. The command keeps no state of its own: it looks up mediators and the template
 * proxy when it needs them and tests for their absence, and the mask being placed is remembered in
 * `MaskPositioning`. The registration at the end binds the command and offers the two menus for
 * placing a photo in a mask.
 */
#include "editor/routing/select_menu.h"

#include <cmath>

#include "canvas/canvas/canvas.h"
#include "canvas/events/canvas_notifications.h"
#include "canvas/viewport/viewport.h"
#include "context/analytics.h"
#include "context/notifications.h"
#include "document/layers/callout_layer_model.h"
#include "document/layers/fitting.h"
#include "document/layers/mask_layer_model.h"
#include "document/layers/text_layer_model.h"
#include "document/template_proxy.h"
#include "editor/canvas/viewport_mediator.h"
#include "editor/crop/crop_step.h"
#include "editor/help/context_help.h"
#include "editor/layers/layers_panel.h"
#include "editor/menu/main_menu_mediator.h"
#include "editor/menu/menu_type.h"
#include "editor/panels/secondary_menu_mediator.h"
#include "editor/text_entry.h"
#include "platform/runtime.h"
#include "ui/buttons/simple_image_button.h"
#include "ui/dialogs/dialogs.h"

namespace varnelt::editor {
namespace {

using canvas::CanvasNotification;
using canvas::ViewportNotification;
using M = MainMenuView;

// Sent on to the tools that carry them out.
inline constexpr mvc::Notification<> CUTOUT_IMPORT{"CutoutImportCommandEXEC"};
inline constexpr mvc::Notification<> CUTOUT_EDIT_SAVE{"CutoutEditSaveCommandExec"};
inline constexpr mvc::Notification<> CUTOUT_ONLINE_SEARCH{"CutoutOnlineViewSearchTap"};

// Does nothing while no strip exists, so steps can call it at any time.
void showStrip(bool shown) {
    if (const auto strip = LayersPanelView::instance()) strip->setVisible(shown);
}

class SelectMenuCommand : public mvc::Command {
public:
    void execute(const MenuItemChoice& choice) {
        // An id without a case is ignored.
        switch (choice.id) {
            case M::GALLERY: return askToLeave();
            case M::COMMIT_MASK: return leaveMaskPositioning();
            case M::BACK_MASK: return cancelMaskPositioning();
            case M::SAVE: return sendNotification(context::SAVE_EDITOR);
            case M::CANCEL_TEXT: return cancelText();
            case M::OK_TEXT: return commitText();
            // Back and done share one path, and the last argument parts them: true puts the stored
            // state back before leaving, false keeps the edits.
            case M::BACK_TEXT_ISOLATION:
                context::TA::event("editor", "text style", "back");
                return leaveIsolation<document::TextLayerModel>(MenuPanelView::EDIT_TEXT, true);
            case M::DONE_TEXT_ISOLATION:
                return leaveIsolation<document::TextLayerModel>(MenuPanelView::EDIT_TEXT, false);
            case M::BACK_CALLOUT_ISOLATION:
                context::TA::event("editor", "callout style", "back");
                return leaveIsolation<document::CalloutLayerModel>(MenuPanelView::CALLOUTS_EDIT, true);
            case M::DONE_CALLOUT_ISOLATION:
                return leaveIsolation<document::CalloutLayerModel>(MenuPanelView::CALLOUTS_EDIT, false);
            case M::CANCEL_CUTOUT_CREATE_NEW: return backToOverlays("CutoutSourceMediator");
            case M::CANCEL_CUTOUT_ADD_MORE: return backToOverlays("CutoutOnlineMediator");
            case M::SEARCH_CUTOUT_ADD_MORE: return sendNotification(CUTOUT_ONLINE_SEARCH);
            // The crop step is taken down before the source screen is opened again.
            case M::BACK_CUTOUT_CROP: facade().removeMediator(CropCommonMediator::NAME); return openCutoutSource();
            case M::NEXT_CUTOUT_CROP: return drawCutoutFromCrop();
            case M::CANCEL_CUTOUT_DRAW: return cancelCutoutDrawing();
            case M::IMPORT_CUTOUT_DRAW: return sendNotification(CUTOUT_IMPORT);
            case M::CANCEL_CUTOUT_EDIT:
                // Pan-zoom is ended first, before the canvas changes its mode. Nothing is written
                // to the cutout on this path.
                endPanZoom();
                sendNotification(CanvasNotification::NORMAL_MODE);
                sendNotification(MainMenuMediator::SHOW_TYPE, {M::TYPE_MAIN});
                return showStrip(true);
            case M::SAVE_CUTOUT_EDIT: return sendNotification(CUTOUT_EDIT_SAVE);
            case M::EXTRA_OVERLAYS: return toggleOverlays();
            case M::EXTRA_PAN_ZOOM:
                context::TA::event("editor", "top button", "toggle pan-zoom");
                return togglePanZoom();
            case M::EXTRA_LAYERS:
                context::TA::event("editor", "top button", "toggle layers");
                return sendNotification(LayersPanelMediator::TOGGLE);
            default: return;
        }
    }

private:
    // The pointer does not own the viewport, so fetch it again for each use and do not store it.
    // The method's name does not hide the namespace: lookup before `::` passes over functions.
    canvas::Viewport* canvas() const {
        const auto found = mediator<ViewportMediator>();
        return found ? &found->viewport() : nullptr;
    }
    void setButtonsVisible(bool visible) const {
        if (auto* found = canvas()) found->setButtonsVisible(visible);
    }
    // There can be a viewport without a current canvas, so both are tested.
    void showCanvas() const {
        if (auto* found = canvas(); found && found->currentCanvas()) found->currentCanvas()->setVisible(true);
    }

    void askToLeave() {
        // An answer other than "OK" leaves the editor as it is.
        ui::dialog().ask(LEAVE_QUESTION, {"Cancel", "OK:b"}, pending([this](const std::string& button) {
                             if (button == "OK") sendNotification(context::EDITOR_TO_GALLERY, {});
                         }));
    }

    void leaveMaskPositioning() {
        // The common end of committing and cancelling. Anything that still needs the mask must be
        // done before this call, because both the remembered mask and the selection are dropped
        // here.
        MaskPositioning::instance().mask.reset();
        // The store gives up its selection before the three notifications go out, so a listener
        // that asks it finds none.
        if (const auto store = proxy<document::TemplateProxy>()) store->deselectModel();
        sendNotification(ViewportNotification::DESELECT);
        sendNotification(LayersPanelMediator::DESELECT);
        sendNotification(CanvasNotification::DESELECT);
        if (auto* found = canvas()) found->enableAll();
        showStrip(true);
        sendNotification(MainMenuMediator::SHOW_TYPE, {M::TYPE_MAIN});
    }

    /// Puts the photo of the mask that positioning began with back, and shows it so, even when a tap on the
    /// background has ended its selection.
    void cancelMaskPositioning() {
        // The remembered mask comes first, and the selection is only a fallback for when it was
        // not set or its model is gone.
        const auto store = proxy<document::TemplateProxy>();
        auto mask = MaskPositioning::instance().mask.lock();
        if (!mask && store) mask = store->selected<document::MaskLayerModel>();
        if (mask) {
            mask->restorePosition();
            // The layer to redraw is found through the layer order. If the order, the item or its
            // layer is missing, only the redraw is skipped and the position is still restored.
            if (const auto order = proxy<LayerOrderProxy>()) {
                if (const auto item = order->getItemByLayerModel(*mask); item && item->layer()) {
                    item->layer()->invalidate();
                }
            }
        }
        // Must come last, since it clears both places that the mask is looked up in.
        leaveMaskPositioning();
    }

    /// The open text entry screen, or null.
    TextEntry* textEntry() const {
        // The screen is found by its mediator name and then cast, so its concrete class need not
        // be known here. The pointer does not keep the screen alive: use it at once, and not after
        // the mediator has been removed.
        return dynamic_cast<TextEntry*>(facade().retrieveMediator<mvc::Mediator>(TextEntry::MEDIATOR).get());
    }

    /// Hands the words on by what they are for: a new text, the selected text or the selected callout.
    void commitText() {
        auto* entry = textEntry();
        // While the entry is busy the tap is dropped before anything changes.
        if (!entry || entry->busy()) return;
        sendNotification(CanvasHelpMediator::HIDE);
        setButtonsVisible(true);
        const auto store = proxy<document::TemplateProxy>();
        const auto selected = store ? store->selectedModel() : nullptr;
        const bool text = selected && selected->type() == document::LayerModelType::TEXT;
        if (!entry->fromEdit()) context::TA::event("editor", "add title text");
        // A new text is sent whatever is selected. An edit goes by the selected layer: a text
        // takes this path with `fromEdit` true, a callout takes the one below, and for another
        // kind of layer or none no words are sent.
        if (!entry->fromEdit() || text) {
            return sendNotification(TEXT_INPUT_EXEC, {entry->text(), entry->align(), entry->fromEdit()});
        }
        if (selected && selected->type() == document::LayerModelType::CALLOUT) {
            sendNotification(CALLOUT_TEXT_INPUT_EXEC, {entry->text(), entry->align(), entry->autofill()});
        }
    }

    void cancelText() {
        // The selection is read before the screen is removed, so the answer describes the state
        // that the user is going back to.
        const auto store = proxy<document::TemplateProxy>();
        const bool selected = store && store->selectedModel();
        if (const auto* entry = textEntry(); entry && entry->busy()) return;
        // Without an entry screen the menu and the panel stay as they are, but the strip and the
        // canvas buttons come back in either case.
        if (facade().hasMediator(TextEntry::MEDIATOR)) {
            facade().removeMediator(TextEntry::MEDIATOR);
            sendNotification(MainMenuMediator::SHOW_TYPE, {M::TYPE_MAIN});
            showCanvas();
            // The bottom panel returns only if there is a layer for it to edit.
            if (selected) sendNotification(SecondaryMenuMediator::SHOW);
        }
        showStrip(true);
        setButtonsVisible(true);
    }

    // `Model` is the kind of layer that was being styled. If the selected layer is of another
    // kind, or there is none, no model is touched, but the editor still returns to its main menu
    // and to `panel`.
    template <class Model>
    void leaveIsolation(int panel, bool restore) {
        setButtonsVisible(true);
        const auto store = proxy<document::TemplateProxy>();
        if (const auto model = store ? store->selected<Model>() : nullptr) {
            if (restore) model->restoreStoredState();
            // A fit that was asked for on the zoomed canvas is not for the working one.
            model->centerOnZoom = false;
        }
        // The model is put in order before this, so the canvas goes back to its normal mode with
        // the final values already in place.
        sendNotification(CanvasNotification::NORMAL_MODE);
        sendNotification(MainMenuMediator::SHOW_TYPE, {M::TYPE_MAIN});
        sendNotification(SecondaryMenuMediator::SELECT_PANEL, {panel});
        showStrip(true);
    }

    // `screen` is the name of the mediator to take down. The two cutout screens differ only in
    // that name, so both cancels end in the same state, with the overlays panel open and the
    // canvas and strip visible.
    void backToOverlays(std::string_view screen) {
        sendNotification(CanvasHelpMediator::SHOW);
        sendNotification(CanvasHelpMediator::RESET_POSITION);
        sendNotification(MainMenuMediator::SHOW_TYPE, {M::TYPE_MAIN});
        sendNotification(SecondaryMenuMediator::SELECT_PANEL, {MenuPanelView::OVERLAYS});
        sendNotification(SecondaryMenuMediator::SHOW);
        facade().removeMediator(screen);
        showCanvas();
        showStrip(true);
    }

    // The unfinished layer is deleted before the canvas returns to its normal mode. The panel and
    // the help are then hidden, as the source screen comes next.
    void cancelCutoutDrawing() {
        endPanZoom();
        sendNotification(CanvasNotification::CUTOUT_DELETE_LAYER);
        sendNotification(CanvasNotification::NORMAL_MODE);
        sendNotification(CanvasHelpMediator::HIDE);
        sendNotification(SecondaryMenuMediator::HIDE);
        openCutoutSource();
    }

    /// The bar of the source screen, and the screen itself, which the cutout maker builds.
    void openCutoutSource() {
        sendNotification(MainMenuMediator::SHOW_TYPE, {M::TYPE_CUTOUT_CREATE_NEW});
        // The screen is opened by the step stored under this id. If none is stored, only the bar
        // changes.
        if (const auto* step = MenuSteps::instance().find(M::BACK_CUTOUT_CROP)) (*step)();
    }

    /// The cutout is drawn on the chosen part of the photo, its longer side at most `CUTOUT_SIDE` pixels.
    void drawCutoutFromCrop() {
        constexpr int CUTOUT_SIDE = 1000;
        const auto crop = mediator<CropCommonMediator>();
        // Without an open crop step there is no picture, and the editor stays where it is.
        if (!crop) return;
        BitmapData picture = crop->view().bitmapData();
        // A part of 4000 by 3000 is fitted into 1000 by 750 and drawn at a scale of 0.25 both
        // ways, while one of 800 by 600 goes on unchanged. The scale is worked out for each axis
        // from the fitted size, so the drawing fills the smaller bitmap.
        if (const Size size{double(picture.width()), double(picture.height())}; document::exceeds(size, CUTOUT_SIDE)) {
            const Size fitted = document::fittedInto(size, CUTOUT_SIDE);
            BitmapData smaller = BitmapData::transparent(fitted.width, fitted.height).orEmpty();
            smaller.draw(picture, {.matrix = Matrix{}.scale(fitted.width / size.width, fitted.height / size.height)});
            // The large bitmap may go only now, since the draw above reads from it.
            picture.dispose();
            picture = std::move(smaller);
        }
        // The picture has been taken from the crop view by now, so the step can be removed.
        facade().removeMediator(CropCommonMediator::NAME);
        sendNotification(CanvasNotification::NEW_CUTOUT_MODE, picture);
        sendNotification(CanvasHelpMediator::SHOW);
        sendNotification(CanvasHelpMediator::CUTOUT_POSITION);
        sendNotification(MainMenuMediator::SHOW_TYPE, {M::TYPE_CUTOUT_DRAW});
        sendNotification(SecondaryMenuMediator::SELECT_PANEL, {MenuPanelView::CUTOUT});
    }

    // Each of the three notifications flips a state and does not set one. They must go out
    // together, or the viewport, the menu and the bottom panel fall out of step with each other.
    void togglePanZoom() {
        sendNotification(canvas::ViewportMediatorNotification::PANE_ZOOM_TOGGLE);
        sendNotification(MainMenuMediator::PANE_ZOOM_TOGGLE);
        sendNotification(SecondaryMenuMediator::VISIBILITY_TOGGLE);
    }

    /// A step that leaves the canvas's mode leaves pan-zoom first, so that the next one starts in editing.
    void endPanZoom() {
        // The test is needed because there is only a toggle: without it, a step taken while
        // editing would switch pan-zoom on.
        auto* found = canvas();
        if (found && found->viewportMode() == canvas::Viewport::VIEWPORT_MODE_PAN_ZOOM) togglePanZoom();
    }

    void toggleOverlays() {
        context::TA::event("editor", "top button", "toggle gallery");
        const auto host = mediator<SecondaryMenuMediator>();
        // Read before the deselect, whose hide ends only with its fade.
        const bool galleryShown =
            host && host->view().visible() && host->view().menuPanel().panelID() == MenuPanelView::OVERLAYS;
        // The selection is dropped both ways. With the overlays on show the tap closes the panel;
        // with it hidden, or open on another panel such as a text's, the tap brings the overlays
        // up.
        sendNotification(ViewportNotification::DESELECT);
        sendNotification(CanvasNotification::DESELECT);
        if (galleryShown) return sendNotification(SecondaryMenuMediator::HIDE);
        sendNotification(SecondaryMenuMediator::SELECT_PANEL, {MenuPanelView::OVERLAYS});
    }
};

/// Placing the user's photo in a mask, the first time.
class PositionMaskType final : public MenuType {
public:
    using MenuType::MenuType;
};

/// Placing the photo again, after a long tap on the canvas.
class PositionMask2Type final : public MenuType {
public:
    using MenuType::MenuType;
};

}  // namespace

// One object serves the whole run, so the code that starts a placement and the steps that end it
// share the same remembered mask.
MaskPositioning& MaskPositioning::instance() {
    return runtime().instanceOf<MaskPositioning>();
}

void registerMenuRouting(mvc::Facade& facade) {
    facade.registerCommand<SelectMenuCommand>(MainMenuView::SELECT);
    // The first placement: its left step leads to the question about leaving the editor, so there
    // is no way here to put an earlier position back.
    offerMenuType<PositionMaskType>(
        M::TYPE_POSITION_MASK,
        {.title = "POSITION YOUR IMAGE", .first = {M::GALLERY, "EXIT"}, .second = StepSpec{M::COMMIT_MASK, "NEXT"}});
    // The repeated placement: cancelling restores the earlier position and stays in the editor.
    // "DONE" sends the same id as "NEXT" above, so both menus commit by the same path.
    offerMenuType<PositionMask2Type>(M::TYPE_POSITION_MASK_2, {.title = "POSITION YOUR IMAGE",
                                                               .first = {M::BACK_MASK, "CANCEL"},
                                                               .second = StepSpec{M::COMMIT_MASK, "DONE"}});
}

}  // namespace varnelt::editor
