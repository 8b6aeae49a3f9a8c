/*
 * Fills the online meme tab and carries a tapped meme into the template chooser. The tab takes its
 * page model from the proxy, hands it to a grid built on drawing, and raises the grid's selection
 * as its own. The select command gets the bytes from the service or the offline folder, decodes
 * them and passes the picture on. Its asynchronous steps hang on one scope, so a single cancel
 * silences whichever is under way, and both cancel and failure end by resuming the tab.
 */
#include "gallery/online/online_memes.h"

#include "context/analytics.h"
#include "context/resources/loader_context.h"
#include "context/stores/static_vars.h"
#include "gallery/choosers/select_template.h"
#include "gallery/create/home_view.h"
#include "online/api/addresses.h"
#include "online/server/server_connection.h"
#include "platform/core/arithmetic.h"
#include "platform/image/codecs.h"
#include "tools/online/search_online.h"
#include "ui/dialogs/dialogs.h"
#include "ui/dialogs/error_display.h"

namespace varnelt::gallery {
namespace {

// A page fills whole rows of the grid below: 60 over 3 columns and 80 over 4 both make 20 rows.
constexpr int PHONE_PER_PAGE = 60;
constexpr int TABLET_PER_PAGE = 80;
constexpr double PHONE_SPARE = 30;
constexpr double TABLET_SPARE = 40;

// The spare width comes off before the rest is split into columns. Where one dp is one pixel, a
// phone 360 wide gets (360 - 30) / 3 = 110 per cell, and a tablet 800 wide gets (800 - 40) / 4 =
// 190.
tools::OnlineGalleryLook memesLook(double width) {
    const bool tablet = context::Context::instance().isTablet();
    const int columns = tablet ? 4 : 3;
    return {.gridName = std::string(OnlineGalleryTab::LIST_NAME),
            .columns = columns,
            .cellSize = roundHalfUp((width - dp(tablet ? TABLET_SPARE : PHONE_SPARE)) / columns),
            .enterCategory = "gallery",
            .filterCategory = "gallery",
            .tabAction = "online memes tab",
            .refreshAction = "online memes refresh"};
}

// Null while the home screen has no mediator or no such tab. The pointer is borrowed, so callers
// look it up at the moment of use and do not keep it.
OnlineGalleryTab* onlineTab(mvc::Facade& facade) {
    const auto home = facade.retrieveMediator<HomeMediator>();
    return home ? home->view().onlineTab().get() : nullptr;
}

/// Downloads the tapped meme and opens the template chooser on it. Cancel abandons the download and its decoding; a
/// failure closes the box and says so. Either way the tab under it asks again for what it was waiting for.
class SelectOnlineMemeCommand : public mvc::Command {
public:
    void execute(const std::shared_ptr<online::OnlineMemeEntry>& entry) {
        const auto server = proxy<online::ServerProxy>();
        if (!entry || !server) return;
        context::StaticVars::instance().templateImageType = "online meme";
        // Kept because the later steps read its address, file name and title after this call has
        // returned.
        entry_ = entry;
        ui::loadingBox().show("Downloading...", {"Cancel"});
        listen(ui::loadingBox(), ui::ModalDialogEvent::BUTTON_CLICK, [this](const std::string&) { cancel(); });
        if (online::VEZidave::workOffline()) return readOffline();
        connection_ = server->server();
        connection_->addListener(
            work_.pending([this](const online::ServerConnectionEvent& event) { answered(event); }));
        connection_->fetchMeme(entry->imageUrl);
    }

private:
    void answered(const online::ServerConnectionEvent& event) {
        // Events without a meme response are passed over, and the command goes on listening.
        const auto* answer = dynamic_cast<const online::OnlineMemeResponse*>(event.response.get());
        if (!answer) return;
        connection_->clearListeners();
        // An answer without bytes counts as a failure even when no error is flagged.
        if (answer->error || answer->bytes.empty()) return failed(answer->refusal);
        decode(answer->bytes);
    }

    /// With the offline switch on, the entry's picture is a file of the offline folder, read without the service.
    void readOffline() {
        online::readOffline(entry_->imageUrl, work_.pending([this](Result<Bytes> bytes) {
            if (!bytes || bytes->empty()) return failed();
            decode(*bytes);
        }));
    }

    void decode(const Bytes& bytes) {
        // Worked out now, since the encoded bytes are not kept past decoding and the chooser wants
        // the extension with the bitmap.
        extension_ = online::pictureExtension(entry_->fileName, bytes);
        decodeImage(bytes, work_.pending([this](Result<BitmapData> picture) {
            if (!picture || !*picture) return failed();
            decoded(std::move(*picture));
        }),
                    context::GlobalLoaderContext::swfContext());
    }

    void decoded(BitmapData picture) {
        ui::loadingBox().hide();
        // The list under the chooser is let go before the chooser opens. Without a home mediator
        // the chooser opens all the same.
        if (const auto home = mediator<HomeMediator>()) home->view().disposeList();
        openTemplateChooser(facade(), {std::move(picture), extension_, entry_->name});
    }

    void failed(const std::string& refusal = {}) {
        ui::loadingBox().hide();
        ui::ErrorDisplay::show(ui::ErrorDisplay::ERROR_DOWNLOADING_TEMPLATE, refusal);
        backOnTab();
    }

    void cancel() {
        // The scope goes first, so that nothing the connection reports while stopping can reach
        // answered() and raise an error box. Offline there is no connection, hence the check.
        work_.cancel();
        if (connection_) connection_->cancel();
        ui::loadingBox().hide();
        backOnTab();
    }

    void backOnTab() {
        if (auto* tab = onlineTab(facade())) tab->resume();
    }

    std::shared_ptr<online::OnlineMemeEntry> entry_;
    std::shared_ptr<online::ServerConnection> connection_;
    std::string extension_;
    Scope work_{scope()};
};

struct OnlineMemesSearchTapCommand : mvc::Command {
    void execute() {
        mvc::Facade& bus = facade();
        // The callback holds the facade and not this command, and looks the tab up only when it
        // runs, so a tab that has gone by then is skipped.
        tools::openOnlineSearch(bus, galleryRoot(bus), tools::SearchOnlineView::MEMES_TYPE, [&bus] {
            if (auto* tab = onlineTab(bus)) tab->resume();
        });
    }
};

}  // namespace

// A model already in the proxy is taken with the pages it holds, and the page size counts only
// when a new one is made. The call may come before or after drawing: without a grid the model just
// waits in model_ for onDraw.
void OnlineGalleryTab::setListProxy(const std::shared_ptr<online::OnlineListsProxy>& proxy) {
    if (!proxy) return;
    model_ = proxy->getModel<online::MemeListModel>(MODEL_ID);
    if (!model_) {
        const int perPage = context().isTablet() ? TABLET_PER_PAGE : PHONE_PER_PAGE;
        model_ = std::dynamic_pointer_cast<online::MemeListModel>(
            proxy->createModel(online::OnlineListsProxy::TYPE_MEME_GALLERY, std::string(MODEL_ID), perPage));
    }
    if (content_) content_->setModel(model_);
}

void OnlineGalleryTab::onDraw(bool propagate) {
    setName("OnlineGalleryTab");
    content_ = addView(ui::make<tools::OnlineMemesContent>(panelWidth(), panelHeight(), memesLook(panelWidth())));
    content_->setModel(model_);
    listen(*content_, ui::VerticalListEvent::SELECT,
           [this](const std::shared_ptr<ui::ListRenderer>& cell) { dispatch(ui::VerticalListEvent::SELECT, cell); });
    TabView::onDraw(propagate);
}

void OnlineGalleryTab::onLoad() {
    if (content_) content_->enter();
}

// Only the grid goes. content_ and model_ stay, which is what lets restore() bring the grid back.
void OnlineGalleryTab::onDispose() {
    if (content_) content_->disposeGrid();
}

void OnlineGalleryTab::restore() {
    if (content_) content_->restore();
}

void OnlineGalleryTab::search(const std::string& query) {
    if (content_) content_->search(query);
}

void OnlineGalleryTab::resume() {
    // A download or search may end while another tab is in front, and then nothing is asked for.
    if (content_ && visible()) content_->resume();
}

void OnlineGalleryTab::onDestroy() {
    // The grid goes while its model still exists; the model then drops its requests before it is
    // destroyed.
    onDispose();
    if (model_) {
        model_->cancel();
        model_->destroy();
    }
    model_.reset();
    TabView::onDestroy();
}

void registerOnlineMemes(mvc::Facade& facade) {
    facade.registerCommand<SelectOnlineMemeCommand>(HOME_SELECT_ONLINE_MEME);
    facade.registerCommand<OnlineMemesSearchTapCommand>(ONLINE_GALLERY_SEARCH_TAP);
}

}  // namespace varnelt::gallery
