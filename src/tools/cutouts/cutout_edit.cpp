/*
 * Opens a placed cutout for rubbing out and, on DONE, turns the result into stored pictures. The
 * save command picks its path from the number of layers that show the cutout and from whether it
 * is preinstalled, then either stores a new cutout and swaps the layer, or writes over the old
 * files. Both paths take the picture through the same step, which notes the layer's placement so
 * that a failed save can put it back. Both end by leaving the edit mode, selecting the layer and
 * handing the editor back.
 */
#include "tools/cutouts/cutout_edit.h"

#include "canvas/events/canvas_notifications.h"
#include "canvas/layers/cutout_layer.h"
#include "catalog/items/item_models.h"
#include "context/analytics.h"
#include "document/layers/stamp_layer_model.h"
#include "document/template_proxy.h"
#include "editor/editor_view.h"
#include "editor/layers/layers_panel.h"
#include "editor/menu/main_menu_mediator.h"
#include "editor/menu/menu_type.h"
#include "editor/panels/secondary_menu_mediator.h"
#include "platform/core/trace.h"
#include "platform/time/event_loop.h"
#include "tools/cutouts/cutout_layer_actions.h"
#include "tools/cutouts/cutout_steps.h"
#include "tools/cutouts/cutout_store.h"
#include "ui/dialogs/dialogs.h"
#include "ui/dialogs/error_display.h"

namespace varnelt::tools {
namespace {

using canvas::CanvasNotification;
using document::CutoutLayerModel;
using editor::MainMenuMediator;
using editor::MainMenuView;

constexpr std::string_view OK = "OK";
constexpr std::string_view SHIPPED_QUESTION = "Save the cutout?";

class CutoutEditCommand : public mvc::Command {
public:
    void execute() {
        const auto store = proxy<document::TemplateProxy>();
        const auto cutout = store ? store->selected<CutoutLayerModel>() : nullptr;
        // With no template, or with another kind of layer selected, nothing is sent and the menus
        // stay as they were.
        if (!cutout) return;
        context::TA::event("cutout", "edit cutout");
        sendNotification(CanvasNotification::ZOOM_TO_CUTOUT, cutout);
        sendNotification(MainMenuMediator::SHOW_TYPE, {MainMenuView::TYPE_CUTOUT_EDIT});
        sendNotification(editor::SecondaryMenuMediator::SELECT_PANEL, {editor::MenuPanelView::CUTOUT});
        if (const auto strip = editor::LayersPanelView::instance()) strip->setVisible(false);
    }
};

/// Layers that show the same cutout as `edited`, whatever their ids: its copies, and layers made from it again.
int layersShowing(const document::Template& document, const CutoutLayerModel& edited) {
    // The edited layer counts too if it is in the document, so 1 means that nobody else shows the
    // cutout, and one copy makes it 2. Every cutout layer must have a cutout, as both are
    // dereferenced here.
    const auto& cutout = *edited.cutout();
    int count = 0;
    for (const auto& layer : document.layers) {
        const auto* other = dynamic_cast<const CutoutLayerModel*>(layer.get());
        if (!other) continue;
        const auto& shown = *other->cutout();
        // The gid alone does not decide: a preinstalled cutout and a user's one with an equal gid
        // count as different.
        count += shown.gid() == cutout.gid() && shown.preinstalled() == cutout.preinstalled();
    }
    return count;
}

class CutoutEditSaveCommand : public mvc::Command {
public:
    void execute() {
        const auto store = proxy<document::TemplateProxy>();
        const auto edited = store ? store->selected<CutoutLayerModel>() : nullptr;
        const auto view = currentCutout(facade());
        // The canvas view must be showing the selected layer itself; otherwise one layer's strokes
        // would be saved into another.
        if (!edited || !store->document() || !view || view->cutoutModel() != edited) return;
        // Both scopes are named before the first dialog or store call, whose answers come back
        // later through `pending`.
        belongsTo(store->scope());
        belongsTo(edited->scope());
        edited_ = edited;
        view_ = view;

        // Overwriting would change the other layers as well, so a shared cutout becomes a new one
        // without a question. This test comes first: a preinstalled cutout shown by two layers
        // skips the question below.
        if (layersShowing(*store->document(), *edited) > 1) return saveAsNew();
        // A preinstalled cutout is never written over: the answer is either a new cutout or no
        // save.
        if (edited->cutout()->preinstalled()) {
            return ui::dialog().ask(std::string(SHIPPED_QUESTION), {"Cancel", std::string(OK)},
                                    pending([this](const std::string& button) {
                                        if (button == OK) saveAsNew();
                                    }));
        }
        const auto editorRoot = mediator<editor::EditorMediator>();
        if (!editorRoot) return;
        const auto prompt = std::make_shared<CutoutSavePromptView>();
        listen(*prompt, ui::ModalDialogEvent::BUTTON_CLICK, [this, prompt](const std::string& button) {
            // Comes before the button is looked at, so that Cancel removes the mediator too.
            facade().removeMediator(CutoutSavePromptMediator::NAME);
            if (button != OK) return;
            prompt->saveAsNew() ? saveAsNew() : overwrite();
        });
        facade().registerMediator(std::make_shared<CutoutSavePromptMediator>(prompt));
        editorRoot->view().addChild(prompt);
        prompt->show();
    }

private:
    /// The edited picture, trimmed; the layer moves by the trimmed margin, which `keepPlace` undoes.
    std::optional<BitmapData> takePicture() {
        const auto view = view_.lock();
        const auto edited = edited_.lock();
        if (!view || !edited) return std::nullopt;
        // Read before `makeBitmap`, which shifts the layer; read after it, `keepPlace` would
        // restore the shifted place.
        placement_ = edited->placement;
        auto picture = view->makeBitmap();
        if (!picture) {
            ui::ErrorDisplay::showMisc("Nothing is left of this cutout. Restore some of it, and tap DONE again.");
            return std::nullopt;
        }
        return *picture;
    }
    /// After a failure: the layer where it was, with the strokes on it.
    void keepPlace(const Error& error) {
        trace("Cutout: " + error.message);
        if (const auto edited = edited_.lock()) edited->placement = placement_;
        ui::ErrorDisplay::showSavingError(error);
    }

    void saveAsNew() {
        context::TA::event("cutout", "edit - save as new");
        const auto picture = takePicture();
        if (!picture) return;
        ui::loadingBox().show("Saving");
        storeCutout(*picture, std::to_string(loop().clock().epochMilliseconds()),
                    pending([this](Result<StoredCutout> stored) {
                        // Hidden before the result is looked at, so that a failure does not leave
                        // the box over the error.
                        ui::loadingBox().hide();
                        if (!stored) return keepPlace(stored.error());
                        replaced(*stored);
                    }));
    }

    // `cloneIn` comes first, so that the new layer is filled from the edited one before the
    // document and the canvas get it. REPLACE_CUTOUT carries the new layer, then the old.
    // Selection waits until both swaps are done.
    void replaced(const StoredCutout& stored) {
        const auto edited = edited_.lock();
        const auto store = proxy<document::TemplateProxy>();
        const auto layer = makeStoredCutoutLayer(stored);
        if (!edited || !store || !layer) return;
        edited->cloneIn(*layer);
        store->replaceCurrentModel(layer);
        sendNotification(CanvasNotification::REPLACE_CUTOUT, {layer, edited});
        sendNotification(CanvasNotification::NORMAL_MODE);
        sendNotification(CanvasNotification::SELECT_LAYER_BY_MODEL, layer);
        handEditorBack(facade());
    }

    void overwrite() {
        context::TA::event("cutout", "edit - overwrite");
        const auto edited = edited_.lock();
        const auto picture = takePicture();
        if (!picture || !edited) return;
        // The whole picture is encoded before a file is touched, so an encoding error costs
        // nothing on disk. The same encoded pictures are then written and shown on the layer.
        auto pictures = encodeCutout(*picture);
        if (!pictures) return keepPlace(pictures.error());
        if (auto written = overwriteCutout(*edited->cutout(), *pictures); !written) return keepPlace(written.error());
        showCutoutPictures(*edited, *pictures);
        sendNotification(CanvasNotification::NORMAL_MODE);
        sendNotification(CanvasNotification::SELECT_LAYER_BY_MODEL, edited);
        handEditorBack(facade());
        sendNotification(CanvasNotification::REDRAW_CURRENT);
    }

    // Held weakly, since a dialog or the store may answer after the layer or its view has gone;
    // the later steps lock them again and stop on null.
    std::weak_ptr<CutoutLayerModel> edited_;
    std::weak_ptr<canvas::CutoutLayer> view_;
    // Means something only once `takePicture` has run.
    document::Placement placement_;
};

// Adds nothing to its base; it gives `offerMenuType` a type of its own for this mode.
class CutoutEditType final : public editor::MenuType {
public:
    using MenuType::MenuType;
};

}  // namespace

void registerCutoutEdit(mvc::Facade& facade) {
    facade.registerCommand<CutoutEditCommand>(EDIT_CUTOUT_PANEL_EDIT);
    facade.registerCommand<CutoutEditSaveCommand>(CUTOUT_EDIT_SAVE_EXEC);
    editor::offerMenuType<CutoutEditType>(MainMenuView::TYPE_CUTOUT_EDIT,
                                          {.first = {MainMenuView::CANCEL_CUTOUT_EDIT, "CANCEL"},
                                           .second = editor::StepSpec{MainMenuView::SAVE_CUTOUT_EDIT, "DONE"},
                                           .extraButtons = true,
                                           .onlyZoom = true});
}

}  // namespace varnelt::tools
