/*
 * Carries out what is tapped, typed or picked for the selected callout. registerCalloutCommands()
 * ties the commands to their notifications. A command that changes the model takes the layer from
 * the document's selection when it runs, not from the notification, and then asks the canvas to
 * redraw. Choosing a bubble ends later than its tap: the movie has to be read and the preset
 * applied before the redraw. Typed words pass a check for blanks and one for room before they
 * reach the layer.
 */
#include "tools/callouts/callout_commands.h"

#include "canvas/canvas/canvas.h"
#include "canvas/events/canvas_notifications.h"
#include "canvas/layers/layer.h"
#include "canvas/viewport/viewport.h"
#include "context/analytics.h"
#include "document/layers/callout_layer_model.h"
#include "document/layers/text_layer_model.h"
#include "document/style/apply_preset.h"
#include "document/template_proxy.h"
#include "editor/canvas/viewport_mediator.h"
#include "editor/help/context_help.h"
#include "editor/layers/layers_panel.h"
#include "editor/menu/main_menu_mediator.h"
#include "editor/panels/secondary_menu_mediator.h"
#include "editor/text_entry.h"
#include "platform/core/trace.h"
#include "platform/movie/movie.h"
#include "tools/callouts/callout_gallery.h"
#include "tools/common/editor_command.h"
#include "tools/text/text_input.h"
#include "ui/dialogs/dialogs.h"
#include "ui/dialogs/error_display.h"

namespace varnelt::tools {
namespace {

using canvas::CanvasNotification;
using canvas::ViewportNotification;
using document::CalloutLayerModel;
using editor::LayersPanelMediator;
using editor::MainMenuMediator;
using editor::MainMenuView;
using editor::MenuPanelView;
using editor::SecondaryMenuMediator;
using ui::ErrorDisplay;

// callout() is null without a document store as well as without a fitting selection, so the
// commands test one pointer for both.
class CalloutCommand : public EditorCommand {
protected:
    std::shared_ptr<CalloutLayerModel> callout() const {
        const auto found = store();
        return found ? found->selected<CalloutLayerModel>() : nullptr;
    }
};

/// Gives the callout that was selected at the tap the tapped bubble, refitted to the zoomed canvas and styled by the
/// bubble's preset. The change belongs to that callout: a later choice, BACK or its deletion cancels it.
class CalloutEditStyleCommand : public CalloutCommand {
public:
    void execute(const CalloutChoice& choice) {
        const auto layer = callout();
        if (!layer || !choice.model) return;
        // Comes before pending() is asked of the same styling(), so it ends the earlier choice and
        // not the new one. Of two quick taps the second decides, whichever movie is read first.
        layer->styling().cancel();
        // The read belongs to the layer, and holds this command until it ends or is cancelled.
        choice.model->swfPath().loadMovie(layer->styling().pending(
            [this, self = shared_from_this(), layer, item = choice.model](Result<std::shared_ptr<Movie>> movie) {
                if (movie) {
                    // A bubble that the layer refuses is turned into a failed movie, so that a
                    // failed read and a failed setBubble() end in the same branch below.
                    if (const auto taken = layer->setBubble(item, *movie); !taken) movie = taken.error();
                }
                if (!movie) {
                    trace("Callout: " + movie.error().message);
                    return ErrorDisplay::show(ErrorDisplay::ERROR_LOADING_CALLOUT);
                }
                // Failures have returned above, so the colours picked for the old bubble are
                // dropped only once the new one is in. The preset comes after this, or the reset
                // would wipe out what it sets.
                layer->fillColor.reset();
                layer->constrainedText.restoreFill();
                layer->centerOnZoom = true;
                document::ApplyPreset::toCallout(
                    *layer, pending([this] { sendNotification(CanvasNotification::REDRAW_CURRENT); }));
            }));
    }
};

/// The bubble button: callout isolation, with the replacement grid. A template's caption has no bubble to replace,
/// and offers the text presets instead, as a text does.
class CalloutEditIconTapCommand : public CalloutCommand {
public:
    void execute() {
        context::TA::event("callout", "edit style");
        const auto found = store();
        const auto layer = found ? found->selectedModel() : nullptr;
        if (!layer || layer->stageLocked) return;
        const auto bubble = std::dynamic_pointer_cast<CalloutLayerModel>(layer);
        // Only a callout stores its state. A layer of another kind is isolated as well, and gets
        // the replacement grid, since isCaption() is asked only where the cast succeeded.
        if (bubble) bubble->storeState();
        isolate(layer, MainMenuView::TYPE_CALLOUT_ISOLATION,
                bubble && bubble->isCaption() ? MenuPanelView::TEXT_STYLE_MODAL : MenuPanelView::CALLOUTS_MODAL);
    }
};

/// Opens the selected callout's words for typing.
class CalloutEditTextCommand : public CalloutCommand {
public:
    void execute() {
        const auto layer = callout();
        // Two notifications lead here, the canvas's and the panel's. A registered entry means that
        // typing is already under way, and a second one would compete with it.
        if (!layer || facade().hasMediator(TextInputMediator::NAME)) return;
        hideStrip();
        showCanvas(false);
        auto* found = canvas();
        // A missing canvas counts as not zoomed. The mode chooses only the labels that are
        // recorded; the entry opens the same way in both cases.
        const bool zoomed = found && found->mode() == canvas::Viewport::ZOOM_TO_MODE;
        zoomed ? context::TA::event("editor", "callout style", "callout double tap")
               : context::TA::event("editor", "canvas action", "callout double tap");
        sendNotification(MainMenuMediator::SHOW_TYPE, {MainMenuView::TYPE_EDIT_TEXT});
        const auto& text = layer->constrainedText;
        openTextEntry(facade(),
                      {.text = text.text, .align = text.justify, .hasAutofill = true, .autofill = text.autofill});
        sendNotification(SecondaryMenuMediator::HIDE);
        sendNotification(editor::CanvasHelpMediator::HIDE);
        setButtonsVisible(false);
    }
    // The canvas's notification brings a layer, the panel's brings none. The layer is ignored, so
    // both edit the selected callout.
    void execute(const std::shared_ptr<canvas::Layer>&) { execute(); }
};

/// Takes the typed words into the selected callout, unless nothing but blanks is left of them.
class CalloutTextInputCommand : public CalloutCommand {
public:
    void execute(const editor::CalloutTextInput& input) {
        // Trims from the end only, every byte up to 32, so "Hi" followed by a space and a line
        // break becomes "Hi"; blanks at the start stay. Without the cast, bytes from 128 up, as in
        // UTF-8 letters, would be negative where char is signed, and would be cut off as blanks.
        std::string text = input.text;
        while (!text.empty() && static_cast<unsigned char>(text.back()) <= 32) text.pop_back();
        if (text.empty()) {
            // The entry stays registered behind the dialog, only frozen, so the user comes back to
            // the same field.
            const auto entry = TextInputMediator::of(facade());
            if (entry) entry->view().freeze();
            // The back key answers as Close does, so the field comes back either way.
            return ui::dialog().ask(EMPTY_CALLOUT_TEXT, {"Close"}, pending([this](const std::string&) {
                                        // Looked up again instead of captured, since the entry may
                                        // have gone while the dialog was up.
                                        if (const auto entry = TextInputMediator::of(facade())) {
                                            entry->view().unfreeze();
                                        }
                                    }));
        }
        const auto layer = callout();
        // The cost of the new words is taken from a clone, so a refusal leaves the layer
        // untouched. It also returns before the entry is removed, which keeps the typed words in
        // the open field.
        if (const auto document = store(); layer && document) {
            const auto longer = layer->clone();
            longer->constrainedText.text = text;
            if (!hasRoomFor(*document, document::costOf(*longer), document::costOf(*layer))) return;
        }
        facade().removeMediator(TextInputMediator::NAME);
        sendNotification(MainMenuMediator::SHOW_TYPE, {MainMenuView::TYPE_MAIN});
        showCanvas(true);
        setButtonsVisible(true);
        if (layer) {
            auto& words = layer->constrainedText;
            // Puts the three new values in and keeps the old ones in a single tuple for the way
            // back. The std::tie below has to name the fields in this same order.
            const auto before = std::tuple(std::exchange(words.text, text), std::exchange(words.justify, input.align),
                                           std::exchange(words.autofill, input.autofill));
            redrawOrUndo(CanvasNotification::REDRAW_TEXT,
                         [&] { std::tie(words.text, words.justify, words.autofill) = before; });
        } else {
            // Without a selected callout the typed words are dropped, but the editor still leaves
            // typing and brings its menus back.
            sendNotification(CanvasNotification::REDRAW_TEXT);
        }
        sendNotification(SecondaryMenuMediator::SELECT_PANEL, {MenuPanelView::CALLOUTS_EDIT});
        sendNotification(SecondaryMenuMediator::SHOW);
        showStrip(true);
    }
};

// fillColor is optional: a picked colour fills it, and while it is empty the bubble keeps its own
// colours.
class CalloutBaseColorCommand : public CalloutCommand {
public:
    void execute(const ColorPick& pick) {
        const auto layer = callout();
        if (!layer) return;
        layer->fillColor = pick.color;
        sendNotification(CanvasNotification::REDRAW_CURRENT);
    }
};

/// Only the colour changes: a face of a gradient or a pattern stays one.
class CalloutTextColorCommand : public CalloutCommand {
public:
    void execute(const ColorPick& pick) {
        const auto layer = callout();
        if (!layer) return;
        layer->constrainedText.fill.color = pick.color;
        sendNotification(CanvasNotification::REDRAW_CURRENT);
    }
};

// Takes back what both colour commands set. Emptying fillColor returns the bubble to its own
// colours, and restoreFill() deals with the whole fill of the words, where a pick touches just its
// colour.
class CalloutRevertColorCommand : public CalloutCommand {
public:
    void execute() {
        const auto layer = callout();
        if (!layer) return;
        layer->fillColor.reset();
        layer->constrainedText.restoreFill();
        sendNotification(CanvasNotification::REDRAW_CURRENT);
    }
};

/// Back to the panel of the selected layer's kind.
class CalloutColorCloseCommand : public CalloutCommand {
public:
    void execute() {
        const auto found = store();
        const auto layer = found ? found->selectedModel() : nullptr;
        if (!layer) return;
        // A text may be selected here too, so the type decides. For a layer of any other kind
        // nothing is sent, and the panel on show stays.
        if (layer->type() == document::LayerModelType::CALLOUT) {
            sendNotification(SecondaryMenuMediator::SELECT_PANEL, {MenuPanelView::CALLOUTS_EDIT});
        } else if (layer->type() == document::LayerModelType::TEXT) {
            sendNotification(SecondaryMenuMediator::SELECT_PANEL, {MenuPanelView::EDIT_TEXT});
        }
    }
};

// Asks for no callout itself: the panel is selected whatever the selection is.
class CalloutEditColorCommand : public CalloutCommand {
public:
    void execute() { sendNotification(SecondaryMenuMediator::SELECT_PANEL, {MenuPanelView::CALLOUT_EDIT_COLOR}); }
};

}  // namespace

// CALLOUTS_MODAL_PANEL_SELECT carries the same CalloutChoice as the gallery's
// CALLOUTS_PANEL_SELECT, which registerCalloutGallery() ties to adding. The notification alone
// tells replacing a bubble from adding a callout.
void registerCalloutCommands(mvc::Facade& facade) {
    facade.registerCommand<CalloutEditStyleCommand>(CALLOUTS_MODAL_PANEL_SELECT);
    facade.registerCommand<CalloutEditIconTapCommand>(CALLOUTS_EDIT_PANEL_ICON_TAP);
    facade.registerCommand<CalloutEditTextCommand>(ViewportNotification::CALLOUT_EDIT_TEXT);
    facade.registerCommand<CalloutEditTextCommand>(CALLOUTS_EDIT_PANEL_EDIT_TEXT);
    facade.registerCommand<CalloutTextInputCommand>(editor::CALLOUT_TEXT_INPUT_EXEC);
    facade.registerCommand<CalloutBaseColorCommand>(CALLOUT_BASE_COLOR_CHANGE);
    facade.registerCommand<CalloutTextColorCommand>(CALLOUT_TEXT_COLOR_CHANGE);
    facade.registerCommand<CalloutRevertColorCommand>(CALLOUTS_EDIT_PANEL_REVERT);
    facade.registerCommand<CalloutColorCloseCommand>(EDIT_COLOR_PANEL_CLOSE);
    facade.registerCommand<CalloutEditColorCommand>(CALLOUTS_EDIT_PANEL_EDIT_COLOR);
}

}  // namespace varnelt::tools
