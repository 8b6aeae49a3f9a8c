/*
 * Carries out what the user does with texts: opening the entry screen, taking the typed words,
 * copying a text and styling it. `registerTextCommands` binds the commands to notifications, which
 * also link them: `EditTextCommand` reaches `EditTextLayerCommand` through
 * `ViewportNotification::EDIT_TEXT`. Typed words arrive at `TextInputCommand`, which changes the
 * selected text in place or adds a new model and passes it on to `AddNewTextCommand` for styling
 * and display. The commands share the document's selection and the registration of
 * `TextInputMediator`, which tells whether an entry screen is open.
 */
#include "tools/text/text_commands.h"

#include "canvas/canvas/canvas.h"
#include "canvas/events/canvas_notifications.h"
#include "canvas/layers/layer.h"
#include "canvas/viewport/viewport.h"
#include "catalog/lists/list_proxies.h"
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
#include "platform/runtime.h"
#include "tools/common/editor_command.h"
#include "tools/text/text_input.h"
#include "ui/dialogs/dialogs.h"

namespace varnelt::tools {
namespace {

using canvas::CanvasNotification;
using canvas::ViewportNotification;
using editor::LayersPanelMediator;
using editor::MainMenuMediator;
using editor::MainMenuView;
using editor::MenuPanelView;
using editor::SecondaryMenuMediator;

/// What the text commands do to the editor's frame around the canvas.
class TextCommand : public EditorCommand {
protected:
    // Null while no entry screen is open. Callers look it up again at each use, since the screen
    // may have gone between a question and its answer.
    std::shared_ptr<TextInputMediator> entry() const { return TextInputMediator::of(facade()); }
    /// The entry screen over a hidden canvas, below EDIT TEXT.
    void openEntry(TextInputComponent::Options options) {
        showCanvas(false);
        sendNotification(MainMenuMediator::SHOW_TYPE, {MainMenuView::TYPE_EDIT_TEXT});
        openTextEntry(facade(), std::move(options));
        sendNotification(SecondaryMenuMediator::HIDE);
        setButtonsVisible(false);
    }
};

// Starts a text from nothing, from three different panels. The selection is cleared before the
// screen opens, so that no earlier layer stays current while the user types.
class CalloutAddNewTextCommand : public TextCommand {
public:
    void execute() {
        sendNotification(LayersPanelMediator::HIDE);
        sendNotification(ViewportNotification::DESELECT);
        sendNotification(CanvasNotification::DESELECT);
        showStrip(false);
        // Empty options leave the screen's `fromEdit()` false, the case in which `insert` adds a
        // model instead of changing the selected one.
        openEntry({});
    }
};

/// Double tap on a text, or its row in the layers strip. The selection stays as it is.
class EditTextLayerCommand : public TextCommand {
public:
    void execute(const std::shared_ptr<canvas::Layer>& layer) {
        sendNotification(LayersPanelMediator::HIDE);
        // An open screen keeps the words typed so far; a second request ends here, with the layers
        // panel already hidden.
        if (facade().hasMediator(TextInputMediator::NAME)) return;
        showStrip(false);
        // Null both for a missing layer and for a layer whose model is not a text.
        const auto text = layer ? std::dynamic_pointer_cast<document::TextLayerModel>(layer->model()) : nullptr;
        if (!text) return;
        auto* found = canvas();
        const bool zoomed = found && found->mode() == canvas::Viewport::ZOOM_TO_MODE;
        context::TA::event("editor", zoomed ? "text style" : "canvas action", "text double tap");
        // The current words make the screen's `fromEdit()` true, and the alignment ticks the
        // matching button, so pressing DONE at once writes back the same alignment.
        openEntry({.text = text->text, .align = text->justify});
    }
};

// Checks the typed words and puts them into the document. The input is a member because the user's
// answer to a question may come after `execute` has returned, and `insert` needs the words then.
class TextInputCommand : public TextCommand {
public:
    void execute(const editor::TextInput& input) {
        input_ = input;
        // Measured on the words as typed, while `input_` gets the trimmed ones. A line of 25
        // characters passes, one of 26 raises the question.
        const bool longLine = hasLongLine(input.text);
        input_.text = trimEnd(input.text);
        // The empty check goes first: thirty spaces count as a long line too, but they trim to
        // nothing and are refused instead of questioned.
        if (input_.text.empty()) return ask(EMPTY_TEXT, {"Close"});
        if (longLine) return ask(LONG_LINE, {"Cancel", "OK"});
        insert();
    }

private:
    /// The back key answers as the first button does, so the field comes back however the box closes.
    void ask(std::string_view question, const ui::ButtonSpecs& buttons) {
        // The native text box lies above the app's own content and would cover the dialog, so it
        // is hidden until the answer comes.
        if (const auto screen = entry()) screen->view().freeze();
        ui::dialog().ask(std::string(question), buttons, pending([this](const std::string& button) {
                             if (const auto screen = entry()) screen->view().unfreeze();
                             // "Close" and "Cancel" match nothing here: the entry screen stays
                             // open with its words, and the document is untouched.
                             if (button == "OK") insert();
                         }));
    }

    // Two ways through: an edit swaps words and alignment in the selected text and closes the
    // screen here, while a new text is added to the document and the screen stays until
    // `AddNewTextCommand` has styled it.
    void insert() {
        const auto document = store();
        if (!document) return;
        if (input_.fromEdit) {
            if (const auto text = document->selected<document::TextLayerModel>()) {
                // The new words are priced on a clone, against the cost of the present text. When
                // there is no room, the return leaves the selected text unchanged and the entry
                // screen open.
                const auto longer = text->clone();
                longer->text = input_.text;
                if (!hasRoomFor(*document, document::costOf(*longer), document::costOf(*text))) return;
                // The old words and alignment are kept so that the callback can put both back if
                // the redraw does not go through.
                const std::string before = std::exchange(text->text, input_.text);
                const auto justified = std::exchange(text->justify, input_.align);
                redrawOrUndo(CanvasNotification::REDRAW_CURRENT, [&] {
                    text->text = before;
                    text->justify = justified;
                });
            }
            showCanvas(true);
            if (auto* found = canvas()) found->updateBoundingDashed();
            sendNotification(SecondaryMenuMediator::SELECT_PANEL, {MenuPanelView::EDIT_TEXT});
            sendNotification(MainMenuMediator::SHOW_TYPE, {MainMenuView::TYPE_MAIN});
            // Closes the screen as well, through the mediator's `onRemove`.
            facade().removeMediator(TextInputMediator::NAME);
            sendNotification(SecondaryMenuMediator::SHOW);
        } else {
            const auto text = std::make_shared<document::TextLayerModel>(input_.text);
            if (!hasRoomFor(*document, *text)) return;
            // The first pattern offered becomes the text's default. Without the proxy, or with an
            // empty list, the text keeps what its constructor gave it.
            if (const auto patterns = proxy<catalog::PatternListProxy>()) {
                if (const auto offered = patterns->patterns(); !offered.empty()) {
                    text->setDefaultPattern(offered.front()->id());
                }
            }
            document->addLayer(text);
            document->selectModel(text);
            text->justify = input_.align;
            // The words are taken: until the text reaches the canvas, DONE and CANCEL wait.
            if (const auto screen = entry()) screen->setBusy(true);
            // `AddNewTextCommand` takes over from here; it sends `ADD_TEXT` and removes the entry
            // screen.
            sendNotification(ADD_NEW_TEXT_EXEC, {text});
        }
        sendNotification(SecondaryMenuMediator::SHOW);
        setButtonsVisible(true);
        showStrip(true);
    }

    editor::TextInput input_;
};

// Duplicates the selected text. The room check is made on the clone before the document changes,
// so a refusal leaves no trace.
class CopyTextCommand : public TextCommand {
public:
    void execute() {
        const auto document = store();
        const auto source = document ? document->selected<document::TextLayerModel>() : nullptr;
        if (!source) return;
        const auto copy = source->clone();
        if (!hasRoomFor(*document, *copy)) return;
        document->addLayer(copy);
        document->selectModel(copy);
        auto& placement = copy->placement;
        // Moves the copy off its source on both axes, with a new random number for each: 0.25
        // shifts by 0.25 * 100 - 50 = -25, and 0.5 leaves the coordinate as it was.
        placement.setX(placement.x() + runtime().random() * 100 - 50);
        placement.setY(placement.y() + runtime().random() * 100 - 50);
        sendNotification(CanvasNotification::ADD_TEXT, copy);
        // Follows `ADD_TEXT`, so that the canvas has been told of the copy before it is asked to
        // select its layer.
        sendNotification(CanvasNotification::SELECT_LAYER_BY_MODEL, copy);
        sendNotification(LayersPanelMediator::SELECT_LAYER_MODEL, {copy});
        context::TA::event("editor", "text button", "copy");
    }
};

/// From the layer options panel, which nothing opens: the entry screen over everything, with the canvas in view.
class NewTextCommand : public TextCommand {
public:
    void execute() {
        hideStrip();
        setButtonsVisible(false);
        // `openTextEntry` makes the same check, but here it also skips the help notification
        // below.
        if (facade().hasMediator(TextInputMediator::NAME)) return;
        openTextEntry(facade(), {}, TextEntryHost::OVERLAY);
        sendNotification(editor::CanvasHelpMediator::HIDE);
    }
};

// Opens nothing itself: it finds the canvas layer of the selected text and sends it on to
// `EditTextLayerCommand`, so that the panel buttons and the double tap share one way in.
class EditTextCommand : public TextCommand {
public:
    void execute() {
        hideStrip();
        const auto document = store();
        const auto text = document ? document->selected<document::TextLayerModel>() : nullptr;
        auto* found = canvas();
        if (text && found) {
            // The current layer must show the selected model itself; with a different layer
            // current, no edit is requested.
            if (const auto layer = found->currentLayer(); layer && layer->model() == text) {
                sendNotification(ViewportNotification::EDIT_TEXT, layer);
            }
        }
        setButtonsVisible(false);
    }
};

/// Styles a new text with the first preset, and then shows it and closes the entry screen.
class AddNewTextCommand : public TextCommand {
public:
    void execute(const NewText& body) {
        hideStrip();
        text_ = body.model;
        const auto presets = proxy<catalog::PresetListProxy>();
        if (!text_ || !presets || presets->presets().empty()) {
            // Without presets the text keeps its own look; it still arrives on a later turn.
            return loop().post(pending([this] { finish(); }));
        }
        preset_ = presets->presets().front();
        // `text_` and `preset_` are members so that both outlive this call while the styling is
        // under way; the callback needs them in `finish`.
        document::ApplyPreset::toText(*text_, preset_, pending([this] { finish(); }));
    }

private:
    // Both ways through `execute` end here. With a null model nothing is added to the canvas, but
    // the canvas is still shown and the entry screen closed, so the user is not left on a busy
    // screen.
    void finish() {
        if (text_) sendNotification(CanvasNotification::ADD_TEXT, text_);
        showCanvas(true);
        facade().removeMediator(TextInputMediator::NAME);
        sendNotification(SecondaryMenuMediator::SELECT_PANEL, {MenuPanelView::EDIT_TEXT});
        sendNotification(MainMenuMediator::SHOW_TYPE, {MainMenuView::TYPE_MAIN});
        sendNotification(MainMenuMediator::SELECT_MENU, {0});
        if (preset_) preset_->dispose();
    }

    std::shared_ptr<document::TextLayerModel> text_;
    std::shared_ptr<catalog::PresetModel> preset_;
};

/// Restyles the selected text; on its own on the zoomed canvas, the text is also fitted to it again. A template's
/// caption takes the preset into its box.
class SelectPresetCommand : public TextCommand {
public:
    void execute(const PresetChoice& choice) {
        const auto document = store();
        if (!document || !choice.model) return;
        if (const auto caption = document->selected<document::CalloutLayerModel>()) {
            // A callout that is not a caption takes no preset.
            if (!caption->isCaption()) return;
            return document::ApplyPreset::toCaption(
                *caption, choice.model, pending([this] { sendNotification(CanvasNotification::REDRAW_CURRENT); }));
        }
        auto text = document->selected<document::TextLayerModel>();
        if (!text) return;
        // On the zoomed canvas the text being shown there takes the preset in place of the
        // document's selected one. If the current layer is no text, the selected one stays the
        // target.
        if (auto* found = canvas(); found && found->mode() == canvas::Viewport::ZOOM_TO_MODE) {
            if (const auto layer = found->currentLayer()) {
                if (auto zoomed = std::dynamic_pointer_cast<document::TextLayerModel>(layer->model())) {
                    text = std::move(zoomed);
                }
            }
            // Set before the preset is applied, so the flag is in place when the redraw is asked
            // for.
            text->centerOnZoom = true;
        }
        document::ApplyPreset::toText(*text, choice.model,
                                      pending([this] { sendNotification(CanvasNotification::REDRAW_CURRENT); }));
    }
};

}  // namespace

// Counts in UTF-16 units, as the entry box does: thirteen emoji of four bytes each make 26 and are
// too long, twelve make 24 and are not. An empty text has no long line.
bool hasLongLine(std::string_view text) {
    int line = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        // CR LF resets the count twice, which changes nothing.
        if (c == '\r' || c == '\n') {
            line = 0;
            continue;
        }
        // Continuation bytes of UTF-8 add nothing, so a two-byte "é" counts once, at its first
        // byte.
        if ((static_cast<unsigned char>(c) & 0xC0) == 0x80) continue;
        line += static_cast<unsigned char>(c) >= 0xF0 ? 2 : 1;
        if (line > LONGEST_LINE) return true;
    }
    return false;
}

std::string trimEnd(std::string_view text) {
    // "ab \n" has its last kept character at index 1, so two characters remain. Text made up of
    // nothing but these characters gives `npos` and an empty result. Leading blanks stay.
    const auto end = text.find_last_not_of(" \t\r\n");
    return std::string(end == std::string_view::npos ? std::string_view{} : text.substr(0, end + 1));
}

void registerTextCommands(mvc::Facade& facade) {
    for (const auto* name : {&CALLOUTS_PANEL_NEW_TEXT, &EDIT_TEXT_PANEL_ADD_TEXT, &CALLOUTS_EDIT_PANEL_ADD_TEXT}) {
        facade.registerCommand<CalloutAddNewTextCommand>(*name);
    }
    facade.registerCommand<TextInputCommand>(editor::TEXT_INPUT_EXEC);
    facade.registerCommand<CopyTextCommand>(EDIT_TEXT_PANEL_DUPLICATE);
    facade.registerCommand<CopyTextCommand>(LAYER_OPTIONS_PANEL_COPY);
    facade.registerCommand<NewTextCommand>(LAYER_OPTIONS_PANEL_ADD);
    facade.registerCommand<EditTextCommand>(LAYER_OPTIONS_PANEL_EDIT);
    facade.registerCommand<EditTextCommand>(EDIT_TEXT_PANEL_EDIT_TEXT);
    // Reached from the viewport and from `EditTextCommand`, both with the layer to edit.
    facade.registerCommand<EditTextLayerCommand>(ViewportNotification::EDIT_TEXT);
    facade.registerCommand<AddNewTextCommand>(ADD_NEW_TEXT_EXEC);
    facade.registerCommand<SelectPresetCommand>(EDIT_TEXT_STYLE_PANEL_SELECT);
}

}  // namespace varnelt::tools
