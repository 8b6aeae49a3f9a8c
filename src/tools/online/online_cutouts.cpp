/*
 * Runs the online cutout gallery from opening to import, as commands that answer notifications
 * sent by the views. CutoutAddMoreCommand builds the gallery and its mediator, and a tap on a cell
 * downloads a preview that opens as a second view above it. The preview's buttons lead to two
 * commands that share one download path: fetch, decode, check the id, store, then a stored() step
 * of their own. A mediator's registration stands for its view being open, so commands test for it
 * before opening and remove it to close. Downloads answer later, so the commands keep their entry
 * and pending work in members.
 */
#include "tools/online/online_cutouts.h"

#include <algorithm>

#include "canvas/events/canvas_notifications.h"
#include "catalog/config.h"
#include "context/analytics.h"
#include "context/drawing/draw.h"
#include "context/resources/loader_context.h"
#include "document/layers/stamp_layer_model.h"
#include "document/template_proxy.h"
#include "editor/editor_view.h"
#include "editor/help/context_help.h"
#include "editor/layers/layers_panel.h"
#include "editor/menu/main_menu_mediator.h"
#include "editor/menu/menu_type.h"
#include "editor/menu/step_buttons.h"
#include "editor/panels/secondary_menu_mediator.h"
#include "online/api/addresses.h"
#include "online/api/responses.h"
#include "online/server/server_connection.h"
#include "platform/core/arithmetic.h"
#include "platform/core/trace.h"
#include "platform/display/bitmap.h"
#include "platform/display/stage.h"
#include "platform/host/services.h"
#include "platform/image/codecs.h"
#include "platform/storage/file_system.h"
#include "platform/time/event_loop.h"
#include "tools/common/editor_command.h"
#include "tools/cutouts/cutout_maker.h"
#include "tools/cutouts/cutout_steps.h"
#include "tools/cutouts/cutout_store.h"
#include "tools/online/search_online.h"
#include "ui/buttons/labelled_buttons.h"
#include "ui/dialogs/dialogs.h"
#include "ui/dialogs/error_display.h"
#include "ui/view/image_view.h"
#include "ui/view/text_view.h"

namespace varnelt::tools {
namespace {

using editor::MainMenuView;

// Lengths from here to the end of the block are passed through dp() where they are used; the row
// counts and the colour are not.
constexpr double CELL_GAP = 10;
// Rows per requested page, multiplied by the column count. A phone asks for 3 x 20 = 60 cutouts
// upright and 6 x 10 = 60 turned; a tablet asks for 80 either way.
constexpr int ROWS_UPRIGHT = 20;
constexpr int ROWS_TURNED = 10;

constexpr double BAR = 96;
constexpr double BACK_CELL = 90;
constexpr double TITLE_SIZE = 24;
constexpr double BUTTON_HEIGHT = 96;
// Taken off the stage's width for the upright buttons. They are centred, so half of it, 50 dp,
// stays free on each side.
constexpr double BUTTON_SPARE = 100;
constexpr double LOWER_BUTTON_RISE = 40;
constexpr double BUTTON_GAP = 8;
constexpr double PICTURE_MARGIN = 10;
constexpr Color BACKDROP = 0x1A1A1A;
constexpr double TURNED_BACK_CELL = 130;
constexpr double TURNED_BUTTON_WIDTH = 300;
constexpr double TURNED_BUTTON_MARGIN = 20;

// The answer depends on the orientation at the moment of the call. The gallery asks once, in its
// constructor, and keeps the number.
int columnsNow() {
    const auto& context = context::Context::instance();
    if (context.isLandscape()) return context.isTablet() ? 8 : 6;
    return context.isTablet() ? 4 : 3;
}

// Null when the gallery is not open. The pointer is borrowed from the mediator's view, so look it
// up again for each use and do not keep it across a callback.
CutoutOnlineView* onlineGallery(mvc::Facade& facade) {
    const auto gallery = facade.retrieveMediator<CutoutOnlineMediator>();
    return gallery ? &gallery->view() : nullptr;
}

/// Opens the gallery over the hidden canvas.
struct CutoutAddMoreCommand : mvc::Command {
    // Does nothing if the gallery is already open. The view is added before load(), because load()
    // has no effect until onDraw has made the content. The model may arrive before or after
    // drawing: setListProxy and onDraw each pass it to the content if it is there.
    void execute() {
        const auto editorRoot = mediator<editor::EditorMediator>();
        if (!editorRoot || facade().hasMediator(CutoutOnlineMediator::NAME)) return;
        context::TA::event("cutout", "add more cutout");
        sendNotification(editor::CanvasHelpMediator::HIDE);
        sendNotification(editor::SecondaryMenuMediator::HIDE);
        sendNotification(editor::MainMenuMediator::SHOW_TYPE, {MainMenuView::TYPE_CUTOUT_ADD_MORE});
        showEditorCanvas(facade(), false);
        const auto view = ui::make<CutoutOnlineView>();
        editorRoot->view().addView(view);
        facade().registerMediator(std::make_shared<CutoutOnlineMediator>(view));
        view->setListProxy(proxy<online::OnlineListsProxy>());
        view->load();
        sendNotification(editor::LayersPanelMediator::HIDE);
        if (const auto strip = editor::LayersPanelView::instance()) strip->setVisible(false);
    }
};

struct OnlineCutoutSearchTapCommand : mvc::Command {
    void execute() {
        const auto editorRoot = mediator<editor::EditorMediator>();
        if (!editorRoot || facade().hasMediator(SearchOnlineMediator::NAME)) return;
        mvc::Facade& bus = facade();
        // The callback holds the facade and not this command, and looks the gallery up when it
        // runs, since the gallery may have closed by then.
        openOnlineSearch(bus, editorRoot->view(), SearchOnlineView::CUTOUTS_TYPE, [&bus] {
            if (auto* gallery = onlineGallery(bus)) gallery->resume();
        });
    }
};

/// The preview's picture, downloaded as a plain picture: no token, no cache.
class OnlineCutoutSelectCommand : public mvc::Command {
public:
    // The entry is kept in a member because the answer comes after this method has returned.
    // Nothing is requested for a null entry or while a preview is open.
    void execute(const std::shared_ptr<online::OnlineCutoutEntry>& entry) {
        if (!entry || facade().hasMediator(OnlineCutoutBigMediator::NAME)) return;
        entry_ = entry;
        ui::loadingBox().show("Loading...", {"Cancel"});
        // The download's callback and the decoder's both come from work_, so one cancel covers
        // whichever stage is running.
        listen(ui::loadingBox(), ui::ModalDialogEvent::BUTTON_CLICK, [this](const std::string&) {
            work_.cancel();
            ui::loadingBox().hide();
        });
        // A transport error is shown with the text that refusalOf gives for it; an unsuccessful
        // HTTP status or an undecodable body is shown without one.
        const Callback<Result<HttpResponse>> done = work_.pending([this](Result<HttpResponse> answer) {
            if (!answer) return failed(online::refusalOf(answer.error()));
            if (!answer->successful()) return failed();
            decodeImage(std::move(answer->body), work_.pending([this](Result<BitmapData> picture) {
                if (!picture || !*picture) return failed();
                opened(std::move(*picture));
            }),
                        context::GlobalLoaderContext::swfContext());
        });
        // With no HTTP service the error is posted to the event loop and not handled on the spot,
        // so it reaches the same callback as a real network failure, after execute() has returned.
        if (!host().http) return loop().post(done, Result<HttpResponse>(Error{ErrorCode::Unavailable, "No network"}));
        host().http->send({.method = HttpMethod::Get, .url = entry->previewURL}, done);
    }

private:
    // The box is closed before the editor is looked up, so it does not stay on screen when there
    // is no editor to show the preview in.
    void opened(BitmapData preview) {
        ui::loadingBox().hide();
        const auto editorRoot = mediator<editor::EditorMediator>();
        if (!editorRoot) return;
        const auto view = ui::make<OnlineCutoutBigView>(std::move(preview), entry_);
        editorRoot->view().addView(view);
        facade().registerMediator(std::make_shared<OnlineCutoutBigMediator>(view));
    }

    void failed(const std::string& refusal = {}) {
        ui::loadingBox().hide();
        ui::ErrorDisplay::show(ui::ErrorDisplay::ERROR_DOWNLOADING_TEMPLATE, refusal);
    }

    std::shared_ptr<online::OnlineCutoutEntry> entry_;
    Scope work_{scope()};
};

// Removing the mediator is enough: its onRemove closes the view and resumes the gallery.
struct OnlineCutoutBigBackCommand : mvc::Command {
    void execute() { facade().removeMediator(OnlineCutoutBigMediator::NAME); }
};

/// Downloads the full cutout and stores it as the user's, under the entry's id. Cancel abandons the download and its
/// decoding; a failure closes the box and says so. Either way the preview stays, and nothing is stored.
class OnlineCutoutDownloadCommand : public mvc::Command {
protected:
    // Shared start of both imports; `action` only labels the analytics event. It needs the preview
    // open, since the entry comes from its view. The entry is held here as well because the view
    // drops its own when it is destroyed.
    void download(std::string_view action) {
        const auto preview = mediator<OnlineCutoutBigMediator>();
        const auto server = proxy<online::ServerProxy>();
        if (!preview || !server) return;
        entry_ = preview->view().model();
        context::TA::event("cutout", action, entry_->id + " " + entry_->name);
        connection_ = server->server();
        // The listener is attached before the fetch starts, so that no answer can come ahead of
        // it.
        connection_->addListener(
            work_.pending([this](const online::ServerConnectionEvent& event) { answered(event); }));
        connection_->fetchCutout(entry_->imageUrl);
        ui::loadingBox().show("Downloading...", {"Cancel"});
        listen(ui::loadingBox(), ui::ModalDialogEvent::BUTTON_CLICK, [this](const std::string&) {
            // Both are needed: the first drops the callbacks waiting here, including the
            // decoder's, and the second stops the connection itself.
            work_.cancel();
            connection_->cancel();
            ui::loadingBox().hide();
        });
    }

    // Called once the cutout has been stored, with the loading box already hidden. It is not
    // called after a cancel or a failure.
    virtual void stored(const StoredCutout& cutout) = 0;

    std::shared_ptr<online::OnlineCutoutEntry> entry_;

private:
    // Events that carry another kind of response are passed over and leave the listener in place.
    // The first cutout response removes it, so a later event cannot start a second decode. An
    // empty body counts as a failure even when no error is set.
    void answered(const online::ServerConnectionEvent& event) {
        const auto* answer = dynamic_cast<const online::OnlineCutoutResponse*>(event.response.get());
        if (!answer) return;
        connection_->clearListeners();
        if (answer->error || answer->bytes.empty()) {
            return failed("The cutout could not be downloaded", answer->refusal);
        }
        decodeImage(answer->bytes, work_.pending([this](Result<BitmapData> picture) {
            if (!picture || !*picture) return failed("The cutout is not a picture");
            store(*picture);
        }),
                    context::GlobalLoaderContext::swfContext());
    }

    // Hiding the box first takes Cancel away before the write begins. The id is checked here,
    // after the download, so the check sees the user's cutouts as they are just before the write
    // and an existing one is not overwritten.
    void store(const BitmapData& picture) {
        ui::loadingBox().hide();
        if (!isImportableGid(entry_->id, proxy<catalog::CutoutListProxy>().get())) {
            return failed("The cutout's id cannot name a cutout: " + entry_->id);
        }
        storeCutout(picture, entry_->id, work_.pending([this](Result<StoredCutout> cutout) {
            if (!cutout) return failed(cutout.error().message);
            stored(*cutout);
        }));
    }

    // `why` goes to the trace only. The user sees the general download error, with the server's
    // refusal if there was one.
    void failed(const std::string& why, const std::string& refusal = {}) {
        trace("Online cutout: " + why);
        ui::loadingBox().hide();
        ui::ErrorDisplay::show(ui::ErrorDisplay::ERROR_DOWNLOADING_TEMPLATE, refusal);
    }

    // Kept in a member because the Cancel handler and answered() both use the connection after
    // download() has returned.
    std::shared_ptr<online::ServerConnection> connection_;
    Scope work_{scope()};
};

struct OnlineCutoutBigImportCommand : OnlineCutoutDownloadCommand {
    void execute() { download("online cutouts import"); }

    // The preview is removed while the gallery is still registered, so its onRemove resumes the
    // gallery, which the next line then closes.
    void stored(const StoredCutout& cutout) override {
        facade().removeMediator(OnlineCutoutBigMediator::NAME);
        facade().removeMediator(CutoutOnlineMediator::NAME);
        const auto layer = makeStoredCutoutLayer(cutout);
        const auto store = proxy<document::TemplateProxy>();
        // The cutout is already stored at this point. If no layer can be made, no document is open
        // or there is no room for the layer, the user still keeps the cutout, and the editor comes
        // back without a new layer.
        if (!layer || !store || !store->document() || !hasRoomFor(*store, *layer)) return handEditorBack(facade());
        // The order matters: the document gets the layer first, then the canvas is told to add it,
        // and only then is it selected, since the selection names it by its model.
        store->addLayer(layer);
        sendNotification(canvas::CanvasNotification::ADD_CUTOUT, {layer, true});
        sendNotification(canvas::CanvasNotification::SELECT_LAYER_BY_MODEL, layer);
        handEditorBack(facade());
    }
};

struct OnlineCutoutBigContinueCommand : OnlineCutoutDownloadCommand {
    void execute() { download("online cutouts save & continue"); }

    void stored(const StoredCutout&) override {
        // The gallery stays open here, so its cells must learn of the new cutout. The refresh
        // badges only ids that the user's cutout list already holds, which is why it waits for the
        // store to finish.
        sendNotification(REFRESH_DOWNLOADED);
        facade().removeMediator(OnlineCutoutBigMediator::NAME);
        sendNotification(editor::SecondaryMenuMediator::SELECT_SUB_MENU, {4});
    }
};

// Sent by the preview's three buttons and bound to commands in registerOnlineCutouts. They are
// private to this namespace, so nothing outside can name these constants.
inline constexpr mvc::Notification<> BIG_BACK{"OnlineCutoutBigViewBack"};
inline constexpr mvc::Notification<> BIG_IMPORT{"OnlineCutoutBigViewImportSave"};
inline constexpr mvc::Notification<> BIG_CONTINUE{"OnlineCutoutBigViewSaveContinue"};

// Adds nothing to MenuType; it gives offerMenuType a type of its own for this menu.
class CutoutAddMoreType final : public editor::MenuType {
public:
    using MenuType::MenuType;
};

}  // namespace

// A null list skips only the list test; the form of the id and the files are still checked. Both
// paths must resolve before they are dereferenced, which the order of the && chain ensures. A
// picture or icon left on disk without a list entry also refuses the id.
bool isImportableGid(std::string_view id, const catalog::CutoutListProxy* cutouts) {
    if (!online::isCutoutId(id) || (cutouts && cutouts->hasCutout(id))) return false;
    const auto picture = catalog::Config::resolveCutout(id);
    const auto icon = catalog::Config::resolveCutoutIcon(id);
    return picture && icon && !files().exists(*picture) && !files().exists(*icon);
}

// The column count is fixed for the view's life, because the page size and the cell size are both
// worked out from it and must agree.
CutoutOnlineView::CutoutOnlineView()
    : PanelView(overEditorSize().width, overEditorSize().height), columns_(columnsNow()) {}

// Takes up a model already registered under MODEL_ID, otherwise creates one. The proxy is held
// weakly, so the gallery does not keep it alive; onDestroy locks it again to destroy the model.
void CutoutOnlineView::setListProxy(const std::shared_ptr<online::OnlineListsProxy>& proxy) {
    if (!proxy) return;
    lists_ = proxy;
    model_ = proxy->getModel<online::CutoutListModel>(MODEL_ID);
    if (!model_) {
        const int perPage = columns_ * (context().isLandscape() ? ROWS_TURNED : ROWS_UPRIGHT);
        model_ = std::dynamic_pointer_cast<online::CutoutListModel>(
            proxy->createModel(online::OnlineListsProxy::TYPE_CUTOUT_GALLERY, std::string(MODEL_ID), perPage));
        if (model_) model_->setCutoutListProxy(cutoutList());
    }
    if (content_) content_->setModel(model_);
}

// Looked up on each call and may be null, so callers must check it.
std::shared_ptr<catalog::CutoutListProxy> CutoutOnlineView::cutoutList() const {
    return context().facade().retrieveProxy<catalog::CutoutListProxy>();
}

void CutoutOnlineView::onDraw(bool propagate) {
    setName("CutoutOnlineView");
    addChild(context::DrawSprite::drawRect({0, 0, panelWidth(), panelHeight()}, BACKDROP, 1));
    // One gap is counted per column, not one fewer. With a width of 720, a gap of 10 and 3
    // columns, a cell is (720 - 30) / 3 = 230.
    const int cell = roundHalfUp((panelWidth() - columns_ * dp(CELL_GAP)) / columns_);
    content_ = addView(ui::make<OnlineCutoutsContent>(panelWidth(), panelHeight(),
                                                      OnlineGalleryLook{.gridName = std::string(LIST_NAME),
                                                                        .columns = columns_,
                                                                        .cellSize = cell,
                                                                        .enterCategory = "editor",
                                                                        .filterCategory = "cutout",
                                                                        .tabAction = "online cutouts tab",
                                                                        .refreshAction = "online cutouts refresh"}));
    // The model is still null here if drawing came before setListProxy, which then hands it over
    // itself.
    content_->setModel(model_);
    listen(*content_, ui::VerticalListEvent::SELECT, [this](const std::shared_ptr<ui::ListRenderer>& cell) {
        const auto entry = cell->getData().as<online::OnlineCutoutEntry>();
        // This is what makes a badged cell ignore taps: the flag on the entry decides, not the
        // badge.
        if (!entry || entry->downloaded) return;
        context::TA::event("editor", "select online cutout", entry->name + " id:" + entry->id);
        sendNotification(SELECT_ONLINE_CUTOUT, entry);
    });
    PanelView::onDraw(propagate);
}

void CutoutOnlineView::onAdded() {
    PanelView::onAdded();
    placeOverEditor(*this);
}

// Has no effect before the view is drawn; the same holds for search() and resume().
void CutoutOnlineView::load() {
    if (content_) content_->enter();
}

void CutoutOnlineView::search(const std::string& query) {
    if (content_) content_->search(query);
}

void CutoutOnlineView::resume() {
    if (content_) content_->resume();
}

// Goes through the cells that the grid's pages hold now. Entry and cell are changed together: the
// flag stops further taps and the badge shows why. Cells of another renderer, without an entry or
// already marked are skipped.
void CutoutOnlineView::refreshDownloaded() {
    const auto cutouts = cutoutList();
    if (!content_ || !content_->grid() || !cutouts) return;
    for (const auto& page : content_->grid()->pages()) {
        for (const auto& cell : page->items()) {
            const auto online = std::dynamic_pointer_cast<OnlineCutoutRenderer>(cell);
            if (!online || !online->entry() || online->entry()->downloaded) continue;
            if (!cutouts->hasCutout(online->entry()->id)) continue;
            online->entry()->downloaded = true;
            online->markDownloaded();
        }
    }
}

// The grid is disposed of before the model that it shows. The model is destroyed by its id as well
// as released here, since setListProxy would otherwise find it at the next opening, with a page
// size worked out for this one's columns.
void CutoutOnlineView::onDestroy() {
    if (content_) content_->disposeGrid();
    if (const auto lists = lists_.lock()) lists->destroyModel(MODEL_ID);
    model_.reset();
    PanelView::onDestroy();
}

void CutoutOnlineMediator::onRegister() {
    handle(REFRESH_DOWNLOADED, [this] { view().refreshDownloaded(); });
    // The search names the gallery that it was opened for, and one meant for another gallery is
    // left alone. Otherwise the search view closes and the query runs here.
    handle(SEARCH_ONLINE_SEARCH, [this](const OnlineSearch& search) {
        if (search.gallery != SearchOnlineView::CUTOUTS_TYPE) return;
        facade().removeMediator(SearchOnlineMediator::NAME);
        view().search(search.query);
    });
}

// Sized to the whole stage, unlike the gallery, which takes its size from overEditorSize().
OnlineCutoutBigView::OnlineCutoutBigView(BitmapData preview, std::shared_ptr<online::OnlineCutoutEntry> entry)
    : PanelView(stage().stageWidth(), stage().stageHeight()), preview_(std::move(preview)), entry_(std::move(entry)) {}

void OnlineCutoutBigView::onDraw(bool propagate) {
    setName("OnlineCutoutBigView");
    const double width = panelWidth();
    const double height = panelHeight();
    const bool turned = context().isLandscape();
    addChild(context::DrawSprite::drawRect({0, 0, width, height}, BACKDROP, 1));
    // Across the top upright; down the left side on the turned editor, with no title.
    addChild(context::DrawSprite::drawRect({0, 0, turned ? dp(BAR) : width, turned ? height : dp(BAR)}, 0x000000, 1));

    const double buttonWidth = turned ? dp(TURNED_BUTTON_WIDTH) : width - dp(BUTTON_SPARE);
    const auto back = addView(ui::make<editor::ArrowButton>(""));
    const auto importSave = addView(ui::make<ui::RegularButton>("IMPORT & SAVE", buttonWidth, dp(BUTTON_HEIGHT)));
    const auto saveContinue =
        addView(ui::make<ui::RegularGreyButton>("SAVE & CONTINUE BROWSING", buttonWidth, dp(BUTTON_HEIGHT)));
    // Both stay null on the turned editor, so only the upright branch below may use them.
    std::shared_ptr<ui::TextView> title;
    std::shared_ptr<ui::ImageView> separator;
    if (!turned) {
        title = addView(ui::make<ui::TextView>(
            entry_->name, ui::TextStyle{.size = dp(TITLE_SIZE), .color = 0x999999, .bold = true, .font = "_sans"}));
        separator = addView(ui::make<ui::ImageView>("step-menu-separator"));
    }
    const auto picture = addView(ui::make<ui::ImageView>(preview_));
    // Positions are set after this call because they are worked out from the children's own sizes.
    PanelView::onDraw(propagate);

    Rect room;
    if (turned) {
        back->setPosition(halve(dp(BAR) - back->getWidth()), halve(dp(TURNED_BACK_CELL) - back->getHeight()));
        back->extendHitArea(3, 1);
        // The two buttons and their gap are centred as one block. At 1 pixel per dp and a height
        // of 720, the block is 2 x 96 + 8 = 200 high, so the buttons start at 260 and 364.
        const double pair = 2 * dp(BUTTON_HEIGHT) + dp(BUTTON_GAP);
        const double right = width - dp(TURNED_BUTTON_MARGIN) - buttonWidth;
        importSave->setPosition(toInt(right), halve(height - pair));
        saveContinue->setPosition(toInt(right), toInt(importSave->y() + dp(BUTTON_HEIGHT) + dp(BUTTON_GAP)));
        // What is left between the bar and the buttons, less a margin. At a width of 1280 the
        // buttons start at 960, so the room runs from 96 to 940.
        room = {dp(BAR), 0, right - dp(TURNED_BUTTON_MARGIN) - dp(BAR), height};
    } else {
        back->setPosition(halve(dp(BACK_CELL) - back->getWidth()), halve(dp(BAR) - back->getHeight()));
        back->extendHitArea(3, 0.8);
        separator->setPosition(dp(BACK_CELL), halve(dp(BAR) - separator->getHeight()));
        title->setPosition(toInt(dp(BACK_CELL) + halve(width - dp(BACK_CELL) - title->width())),
                           halve(dp(BAR) - title->height()));
        // Stacked from the bottom up, so the lower button must be placed first. At 1 pixel per dp
        // and a height of 1280 it starts at 1144, and the upper one at 1144 - 8 - 96 = 1040.
        saveContinue->setPosition(halve(width - buttonWidth),
                                  toInt(height - dp(LOWER_BUTTON_RISE) - dp(BUTTON_HEIGHT)));
        importSave->setPosition(halve(width - buttonWidth),
                                toInt(saveContinue->y() - dp(BUTTON_GAP) - dp(BUTTON_HEIGHT)));
        const double top = dp(BAR) + dp(PICTURE_MARGIN);
        // With the upper button at 1040 and the top at 106, the height is 1040 - 10 - 106 = 924.
        // The floor of 1 keeps it positive on a very short stage, where the scale would otherwise
        // reach zero or turn negative.
        room = {0, top, width, std::max(1.0, importSave->y() - dp(PICTURE_MARGIN) - top)};
    }
    // Scaled up as well as down, to fit the room, and centred in it.
    const double scale =
        std::min(room.width / std::max(1, preview_.width()), room.height / std::max(1, preview_.height()));
    // A 400 x 200 preview in a room of 720 x 924 gets min(1.8, 4.62) = 1.8. It becomes 720 x 360
    // and starts 282 below the room's top. The divisors are at least 1, so an empty picture does
    // not divide by zero.
    picture->setScale(scale);
    picture->setPosition(toInt(room.x + halve(room.width - preview_.width() * scale)),
                         toInt(room.y + halve(room.height - preview_.height() * scale)));

    listen(*back, ui::InteractiveViewEvent::CLICK, [this] { sendNotification(BIG_BACK); });
    listen(*importSave, ui::InteractiveViewEvent::CLICK, [this] { sendNotification(BIG_IMPORT); });
    listen(*saveContinue, ui::InteractiveViewEvent::CLICK, [this] { sendNotification(BIG_CONTINUE); });
}

void OnlineCutoutBigView::onAdded() {
    PanelView::onAdded();
    // Upright over the turned editor.
    if (context().isLandscape()) {
        // A quarter turn about the top left corner swings the view's height out to the left of its
        // origin. Moving it right by that same height brings it back: the bottom edge lands where
        // the origin was.
        setRotation(90);
        setX(x() + panelHeight());
    }
}

// Lets go of the pixels and the entry. A download under way is not affected, as the command holds
// the entry itself.
void OnlineCutoutBigView::onDestroy() {
    preview_ = {};
    entry_.reset();
    PanelView::onDestroy();
}

// Back, import and continue all leave the preview by removing this mediator, so what must happen
// on closing belongs here. On an import the gallery is still open at this moment and is resumed
// too.
void OnlineCutoutBigMediator::onRemove() {
    view().close();
    // Back on the gallery, which asks again for a page that the download abandoned.
    if (auto* gallery = onlineGallery(facade())) gallery->resume();
}

// Must run before the gallery can be opened: it binds the notifications to their commands and
// offers the menu type that CutoutAddMoreCommand asks the main menu to show.
void registerOnlineCutouts(mvc::Facade& facade) {
    facade.registerCommand<CutoutAddMoreCommand>(mvc::Notification<>{"CutoutsPanelAddMore"});
    facade.registerCommand<OnlineCutoutSearchTapCommand>(CUTOUT_ONLINE_SEARCH_TAP);
    facade.registerCommand<OnlineCutoutSelectCommand>(SELECT_ONLINE_CUTOUT);
    facade.registerCommand<OnlineCutoutBigBackCommand>(BIG_BACK);
    facade.registerCommand<OnlineCutoutBigImportCommand>(BIG_IMPORT);
    facade.registerCommand<OnlineCutoutBigContinueCommand>(BIG_CONTINUE);
    // The end cells, 90 upright and 130 turned, have the same values as BACK_CELL and
    // TURNED_BACK_CELL, which place the preview's back button.
    editor::offerMenuType<CutoutAddMoreType>(
        MainMenuView::TYPE_CUTOUT_ADD_MORE,
        {.title = "UGC ONLINE GALLERY",
         .first = {MainMenuView::CANCEL_CUTOUT_ADD_MORE, ""},
         .second = editor::StepSpec{MainMenuView::SEARCH_CUTOUT_ADD_MORE, "", "editor/search-button"},
         .endCell = 90,
         .endCellLandscape = 130});
}

}  // namespace varnelt::tools
