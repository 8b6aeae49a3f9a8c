/*
 * Adds and copies callouts, and fills the grid that they are picked from. CalloutsPanel lists the
 * catalogue's bubbles and turns a tapped cell into a notification, which differs between the
 * gallery and the replacement grid. AddCalloutCommand answers the gallery's pick in a chain of
 * callbacks: artwork, room, document, preset, canvas and, after a short delay, the text entry.
 * CalloutAdding marks that chain as busy, so each way out of it has to clear the mark. A copy
 * takes the shorter way, without preset or entry.
 */
#include "tools/callouts/callout_gallery.h"

#include "canvas/canvas/canvas.h"
#include "canvas/events/canvas_notifications.h"
#include "canvas/viewport/viewport.h"
#include "catalog/lists/list_proxies.h"
#include "context/analytics.h"
#include "context/context.h"
#include "context/drawing/draw.h"
#include "context/resources/resources.h"
#include "document/layers/callout_layer_model.h"
#include "document/style/apply_preset.h"
#include "document/template_proxy.h"
#include "editor/canvas/viewport_mediator.h"
#include "editor/editor_view.h"
#include "editor/help/context_help.h"
#include "editor/layers/layers_panel.h"
#include "editor/menu/main_menu_mediator.h"
#include "editor/overlays/overlays_panel.h"
#include "editor/panels/secondary_menu_mediator.h"
#include "platform/core/trace.h"
#include "platform/runtime.h"
#include "tools/common/editor_command.h"
#include "tools/text/text_commands.h"
#include "tools/text/text_input.h"
#include "ui/dialogs/error_display.h"

namespace varnelt::tools {
namespace {

using canvas::CanvasNotification;
using document::CalloutLayerModel;
using editor::MainMenuMediator;
using editor::MainMenuView;
using ui::ErrorDisplay;

constexpr std::string_view GALLERY_LIST = "CalloutssPanelList";
// The time between showing the new callout on the canvas and opening its text entry.
constexpr auto ENTRY_DELAY = std::chrono::milliseconds(100);

/// The add-text cell's item: it stands for no callout.
struct AddNewTextItem {};

/// The first pattern on offer, which a face takes when a preset asks for a pattern that it has not got.
std::optional<int> firstPattern(const mvc::Facade& facade) {
    const auto patterns = facade.retrieveProxy<catalog::PatternListProxy>();
    if (!patterns) return std::nullopt;
    const auto offered = patterns->patterns();
    // front() of an empty list is undefined, so an empty catalogue answers as a missing one does.
    if (offered.empty()) return std::nullopt;
    return offered.front()->id();
}

/// An add that is under way, so that a second pick meanwhile does nothing.
struct CalloutAdding {
    // One mark for the whole runtime, shared by all add commands. The pointer in it is weak: if a
    // command goes away halfway, the mark expires with it and adding is not blocked for good.
    static CalloutAdding& instance() { return runtime().instanceOf<CalloutAdding>(); }
    std::weak_ptr<Object> running;
};

/// Puts the picked callout on top, styled by its preset and selected, and then opens its words for typing.
class AddCalloutCommand : public EditorCommand {
public:
    void execute(const CalloutChoice& choice) {
        auto& adding = CalloutAdding::instance();
        // Checked before anything changes, so a refused pick has no strip to bring back and no
        // mark to clear.
        if (!choice.model || !adding.running.expired() || !openDocument()) return;
        adding.running = weak_from_this();
        hideStrip();
        context::TA::event("editor", "add callout", std::to_string(choice.model->id()));
        layer_ = std::make_shared<CalloutLayerModel>(choice.model);
        layer_->loadArtwork(pending([this](const Result<void>& loaded) {
            if (!loaded) return fail(loaded.error());
            // Asked once the artwork is there and before the layer joins the document. A refusal
            // therefore only has to clear the mark and show the strip again.
            if (!hasRoomFor(*store(), *layer_)) {
                CalloutAdding::instance().running.reset();
                showStrip(true);
                return;
            }
            // Has to come before the preset, which may ask for a pattern. With no pattern on offer
            // the words go without a default.
            if (const auto pattern = firstPattern(facade())) layer_->constrainedText.setDefaultPattern(*pattern);
            store()->addLayer(layer_);
            store()->selectModel(layer_);
            // The layer is already in the document and selected at this point, but ADD_CALLOUT is
            // sent only from show(), once the preset has been applied.
            document::ApplyPreset::toCallout(*layer_, pending([this] { show(); }));
        }));
    }

private:
    // Reached only when the artwork fails, before addLayer(), so there is no layer to take out of
    // the document again.
    void fail(const Error& error) {
        trace("Callout: " + error.message);
        CalloutAdding::instance().running.reset();
        ErrorDisplay::show(ErrorDisplay::ERROR_LOADING_CALLOUT);
        showStrip(true);
        sendNotification(editor::LayersPanelMediator::SHOW);
    }

    void show() {
        sendNotification(CanvasNotification::ADD_CALLOUT, {layer_, true});
        const auto editor = mediator<editor::EditorMediator>();
        // Touches stay off until openEntry() turns them on again, so a tap during the delay cannot
        // act on an editor that is about to change to typing.
        if (editor) editor->view().setTouchChildren(false);
        loop().after(ENTRY_DELAY, pending([this] { openEntry(); }));
        sendNotification(MainMenuMediator::SHOW_TYPE, {MainMenuView::TYPE_EDIT_TEXT});
    }

    void openEntry() {
        // The add counts as finished once typing begins; from here a new pick is accepted.
        CalloutAdding::instance().running.reset();
        if (const auto editor = mediator<editor::EditorMediator>()) editor->view().setTouchChildren(true);
        showCanvas(false);
        setButtonsVisible(false);
        const auto& text = layer_->constrainedText;
        openTextEntry(facade(),
                      {.text = text.text, .align = text.justify, .hasAutofill = true, .autofill = text.autofill});
        sendNotification(editor::SecondaryMenuMediator::HIDE);
        sendNotification(editor::CanvasHelpMediator::HIDE);
    }

    std::shared_ptr<CalloutLayerModel> layer_;
};

/// A copy of the selected callout with its bubble read anew, a little beside it, on top and selected.
class CopyCalloutCommand : public EditorCommand {
public:
    void execute() {
        const auto document = openDocument();
        const auto source = document ? document->selected<CalloutLayerModel>() : nullptr;
        if (!source) return;
        context::TA::event("editor", "callout button", "copy");
        const auto copy = source->clone();
        // The callback holds the copy, which belongs to no document until it is added. A failed
        // read or a lack of room just lets it go, and the source stays as it was.
        copy->loadArtwork(pending([this, copy](const Result<void>& loaded) {
            if (!loaded) {
                trace("Callout: " + loaded.error().message);
                return ErrorDisplay::show(ErrorDisplay::ERROR_LOADING_CALLOUT);
            }
            if (!hasRoomFor(*store(), *copy)) return;
            // Each axis draws its own number: 0.25 gives 0.25 * 100 - 50 = -25, and 0.75 gives 25.
            // Numbers from 0 to 1 keep the copy within 50 of its source either way.
            copy->placement.setX(copy->placement.x() + runtime().random() * 100 - 50);
            copy->placement.setY(copy->placement.y() + runtime().random() * 100 - 50);
            store()->addLayer(copy);
            store()->selectModel(copy);
            sendNotification(CanvasNotification::ADD_CALLOUT, {copy, true});
        }));
    }
};

}  // namespace

// The cell brings its own item, which is no CalloutModel; the panel's tap handler recognises it by
// that.
AddNewTextRenderer::AddNewTextRenderer(int index, int width, int height)
    : ThumbnailRenderer(ui::ListItem(std::make_shared<AddNewTextItem>()), index, width, height, {.stretch = true}) {
    // Index 0 puts the square behind everything else in the cell, so the picture shows over it.
    displayObject()->addChildAt(context::DrawSprite::drawRect({0, 0, double(width), double(height)}, 0x333333, 1), 0);
}

void AddNewTextRenderer::loadPicture(Callback<Result<BitmapData>> done) {
    // The cell gets a clone, so that letting go of its picture does not touch the one kept in the
    // resources.
    done(context::Context::instance().resources().getBitmapData("editor/add-new-text").clone());
}

// A padding of 5 % on each side leaves 90 %: in a cell 200 wide, 10 on either side and 180 for the
// icon.
CalloutRenderer::CalloutRenderer(ui::ListItem item, int index, int width, int height)
    : ThumbnailRenderer(std::move(item), index, width, height,
                        {.backdrop = "editor/stamp-background", .padding = width * 0.05}) {}

void CalloutRenderer::loadPicture(Callback<Result<BitmapData>> done) {
    const auto item = callout();
    // done is called here too, with an error, so that the cell is not left waiting for a picture.
    if (!item) return done(Error{ErrorCode::Invalid, "A cell without its callout"});
    item->load(done);
}

void CalloutRenderer::stopPicture() {
    if (const auto item = callout()) item->stopLoading();
}

void CalloutRenderer::releasePicture() {
    if (const auto item = callout()) item->dispose();
}

CalloutsPanel::CalloutsPanel(double width, double height, Use use, std::optional<int> cellSide)
    : PanelView(width, height), use_(use), cellSide_(cellSide) {}

void CalloutsPanel::onDraw(bool propagate) {
    const bool gallery = use_ == Use::GALLERY;
    const auto renderer = [gallery](const ui::ListItem& item, int index, int width,
                                    int height) -> std::shared_ptr<ui::ListRenderer> {
        // Goes by position alone, so it depends on the add-text item being the first one put into
        // the list below. The two have to stay in step.
        if (gallery && index == 0) return std::make_shared<AddNewTextRenderer>(index, width, height);
        return std::make_shared<CalloutRenderer>(item, index, width, height);
    };
    list_ = addView(ui::make<editor::VerticalOverlaysList>(renderer, getWidth(), getHeight(),
                                                           cellSide_.value_or(editor::overlayTileSide(getWidth()))));
    ui::ListModel items;
    if (gallery) {
        list_->setName(std::string(GALLERY_LIST));
        items.emplace_back(std::make_shared<AddNewTextItem>());
    }
    // Without the catalogue the grid still opens, with the add-text cell alone in the gallery and
    // empty as the replacement grid.
    if (const auto callouts = context().facade().retrieveProxy<catalog::CalloutsListProxy>()) {
        for (const auto& callout : callouts->bubbles()) items.emplace_back(callout);
    }
    list_->setData(std::move(items));
    listen(*list_, ui::VerticalListEvent::SELECT, [this, gallery](const std::shared_ptr<ui::ListRenderer>& cell) {
        // The add-text item gives null here. The replacement grid has no such item, and so its
        // taps go on to the notification with the callout.
        const auto callout = cell->getData().as<catalog::CalloutModel>();
        if (!callout) {
            context::TA::event("editor", "callouts gallery button", "add new text");
            return sendNotification(CALLOUTS_PANEL_NEW_TEXT);
        }
        sendNotification(gallery ? CALLOUTS_PANEL_SELECT : CALLOUTS_MODAL_PANEL_SELECT, {callout});
    });
    PanelView::onDraw(propagate);
    // Comes last, when the data and the listener are in place and the panel has been drawn.
    list_->load();
}

void registerCalloutGallery(mvc::Facade& facade) {
    facade.registerCommand<AddCalloutCommand>(CALLOUTS_PANEL_SELECT);
    facade.registerCommand<CopyCalloutCommand>(CALLOUTS_EDIT_PANEL_DUPLICATE);
    // Hands over a maker, not a panel. It leaves out the use and the cell side, so the tab gets
    // the gallery with cells of the usual size.
    editor::OverlaysTabs::instance().offer(editor::OverlaysTab{editor::OverlaysPanel::CALLOUTS},
                                           [](double width, double height) -> std::shared_ptr<ui::View> {
                                               return ui::make<CalloutsPanel>(width, height);
                                           });
}

}  // namespace varnelt::tools
