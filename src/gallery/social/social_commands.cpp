/*
 * Takes the user from a tap on Facebook or Instagram to a photo in the template chooser or the
 * editor's crop step. The Facebook side is a row of commands, each started by a notification from
 * the proxy or a picker: login, albums, photos. The Instagram side lives in
 * InstagramLoginMediator, which spans login and fetch and cleans up when it is removed. Both sides
 * meet in openPicker and SelectSocialPhotoCommand, and they share the one loading box, which the
 * end of each step has to hide.
 */
#include "gallery/social/social_commands.h"

#include "context/analytics.h"
#include "context/stores/static_vars.h"
#include "editor/crop/crop_step.h"
#include "editor/editor_view.h"
#include "gallery/choosers/select_template.h"
#include "gallery/create/home_view.h"
#include "gallery/root/gallery_root.h"
#include "online/api/addresses.h"
#include "online/api/responses.h"
#include "online/settings/service_settings.h"
#include "online/social/social_photos.h"
#include "platform/core/arithmetic.h"
#include "platform/core/trace.h"
#include "platform/display/bitmap.h"
#include "platform/display/stage.h"
#include "platform/host/device.h"
#include "platform/host/redirect.h"
#include "platform/host/services.h"
#include "platform/host/web_view.h"
#include "platform/image/codecs.h"
#include "platform/time/event_loop.h"
#include "tools/cutouts/cutout_maker.h"
#include "tools/social/social_pickers.h"
#include "ui/buttons/labelled_buttons.h"
#include "ui/dialogs/dialogs.h"
#include "ui/dialogs/error_display.h"

namespace varnelt::gallery {
namespace {

using online::FacebookProxy;
using online::InstagramProxy;

constexpr std::string_view LOGIN_FAILED_TEXT = "We weren't able to authenticate Snorvel with Facebook.";
constexpr std::string_view LOADING_FAILED_TEXT = "Error loading image";
// The height kept free below the login page for the cancel button. The button's top lies 105 above
// the stage's bottom and it is 70 high, so 35 stay free above it and 35 below.
constexpr double LOGIN_STRIP = 140;
constexpr double CANCEL_WIDTH = 300;
constexpr double CANCEL_HEIGHT = 70;
constexpr double CANCEL_RISE = 105;
constexpr double CANCEL_TURNED_LEFT = 90;
constexpr Color LOGIN_BACKDROP = 0xF5F6F8;

/// A progress box whose Cancel runs `cancelled` and hides it.
template <class Function>
void showProgress(mvc::Command& command, std::string text, Function cancelled) {
    // Cancel is the only button, so the handler ignores which one was pressed. The box is hidden
    // before `cancelled` runs, so no callback has to do it.
    ui::loadingBox().show(std::move(text), {"Cancel"});
    ui::loadingBox().addEventListener(ui::ModalDialogEvent::BUTTON_CLICK,
                                      command.pending([cancelled](const std::string&) mutable {
                                          ui::loadingBox().hide();
                                          cancelled();
                                      }));
}

// The mediator is chosen at compile time from the view's type, and any type but the two Facebook
// views gets the Instagram one: a new kind of picker needs its own branch. With neither editor nor
// gallery to hold it, the picker is dropped and nothing is registered.
template <class V>
void openPicker(mvc::Facade& facade, std::shared_ptr<V> picker) {
    ui::View* host = socialHostView(facade);
    if (!host) return;
    host->addView(picker);
    using Mediator =
        std::conditional_t<std::is_same_v<V, tools::FacebookAlbumsView>, tools::FacebookAlbumsMediator,
                           std::conditional_t<std::is_same_v<V, tools::FacebookPhotosView>,
                                              tools::FacebookPhotosMediator, tools::InstagramPhotosMediator>>;
    facade.registerMediator(std::make_shared<Mediator>(std::move(picker)));
}

class BrowseFacebookCommand : public mvc::Command {
public:
    // Runs twice for a user who is not logged in. The first run starts the login and returns;
    // LOGIN_SUCCESSFUL then runs the same command again, which now finds the user authenticated
    // and goes on to the albums. The test with hasCommand keeps later runs from registering it
    // again.
    void execute() {
        const auto facebook = proxy<FacebookProxy>();
        // Without the proxy the login fails as it would.
        if (!facebook) return ui::dialog().ask(std::string(LOGIN_FAILED_TEXT), {"OK"});
        // The desktop logs in through the user's browser, and resumes alike.
        if (!facade().hasCommand(FacebookProxy::LOGIN_SUCCESSFUL.name())) {
            facade().registerCommand<BrowseFacebookCommand>(FacebookProxy::LOGIN_SUCCESSFUL);
        }
        if (!facebook->isAuthenticated()) {
            // The desktop's login is in the user's browser, out of sight of the app: the box says where to look.
            if (device().isDesktop()) {
                showProgress(*this, "Log in to Facebook in your web browser...",
                             [facebook] { facebook->cancelAuthenticate(); });
            }
            return facebook->authenticate();
        }
        facebook->fetchAlbums();
        showProgress(*this, "Fetching albums...", [facebook] { facebook->cancelFetchAlbums(); });
    }
};

/// What the user is told of a failed login: where its settings were the reason, which of them. Settings that are
/// missing altogether are told by the error popup, as for every service that is not set up.
std::string loginFailedText(const std::optional<LoginRefusal>& refusal) {
    if (!refusal) return std::string(LOGIN_FAILED_TEXT);
    switch (refusal->cause) {
        // FacebookLoginFailedCommand shows the error popup for this cause and does not get here
        // with it; the plain text serves any other caller.
        case LoginRefusal::Cause::NotSetUp: return std::string(LOGIN_FAILED_TEXT);
        case LoginRefusal::Cause::InsecureLoginPage:
            return std::string(LOGIN_FAILED_TEXT) + "\nIts login page " + refusal->address +
                   " was refused: a login needs an HTTPS address.";
        case LoginRefusal::Cause::InsecureGraph:
            return std::string(LOGIN_FAILED_TEXT) + "\nIts Graph address " + refusal->address +
                   " was refused: a login needs an HTTPS address.";
    }
    return std::string(LOGIN_FAILED_TEXT);
}

struct FacebookLoginFailedCommand : mvc::Command {
    void execute() {
        ui::loadingBox().hide();
        const auto facebook = proxy<FacebookProxy>();
        // Without the proxy there is no refusal to read, and the user gets the general text.
        const auto refusal = facebook ? facebook->loginRefusal() : std::nullopt;
        if (refusal && refusal->cause == LoginRefusal::Cause::NotSetUp) {
            return ui::ErrorDisplay::show(ui::ErrorDisplay::FACEBOOK_NOT_SET_UP);
        }
        ui::dialog().ask(loginFailedText(refusal), {"OK"});
    }
};

struct FetchAlbumsCompleteCommand : mvc::Command {
    void execute() {
        ui::loadingBox().hide();
        const auto facebook = proxy<FacebookProxy>();
        // An albums picker that is already open stays, so a repeated answer does not lay a second
        // one over it.
        if (!facebook || facade().hasMediator(tools::FacebookAlbumsMediator::NAME)) return;
        openPicker(facade(), ui::make<tools::FacebookAlbumsView>(facebook->albums()));
    }
};

/// Says nothing but why a secure connection was refused, where that was the reason: the user may mend that.
struct FetchAlbumsFailedCommand : mvc::Command {
    void execute() {
        ui::loadingBox().hide();
        const auto facebook = proxy<FacebookProxy>();
        // Serves failed photo fetches as well as failed album fetches. Without a refusal text the
        // box just goes away.
        if (facebook && !facebook->refusal().empty()) ui::ErrorDisplay::showMisc(facebook->refusal());
    }
};

struct SelectFacebookAlbumCommand : mvc::Command {
    void execute(const online::FacebookAlbum& album) {
        const auto facebook = proxy<FacebookProxy>();
        if (!facebook) return;
        facebook->fetchPhotos(album.id);
        showProgress(*this, "Fetching album " + album.name + "...", [facebook] { facebook->cancelFetchPhotos(); });
    }
};

struct FetchPhotosCompleteCommand : mvc::Command {
    void execute(const online::FacebookPhotos& photos) {
        ui::loadingBox().hide();
        // The albums picker slides aside but stays registered, so that FacebookPhotosCloseCommand
        // can bring it back with goRight without another fetch.
        if (const auto albums = mediator<tools::FacebookAlbumsMediator>()) albums->view().goLeft();
        openPicker(facade(), ui::make<tools::FacebookPhotosView>(photos));
    }
};

struct FacebookPhotosCloseCommand : mvc::Command {
    void execute() {
        if (const auto photos = mediator<tools::FacebookPhotosMediator>()) photos->view().hide();
        if (const auto albums = mediator<tools::FacebookAlbumsMediator>()) albums->view().goRight();
    }
};

/// Loads the picked photo straight from the network and hands it on: to the cutout maker's crop in the editor, else
/// to the template chooser. Cancel abandons the load; a failure says so, and the pickers stay.
class SelectSocialPhotoCommand : public mvc::Command {
protected:
    // `word` names the service for the analytics and the template's image type. `pickers` are the
    // mediators to remove once the photo has loaded; they are kept as views, so they must be
    // constants such as the mediators' NAME.
    void pick(const online::SocialPhoto& photo, std::string_view word,
              std::initializer_list<std::string_view> pickers) {
        word_ = word;
        pickers_.assign(pickers.begin(), pickers.end());
        showProgress(*this, "Loading image...", [this] { work_.cancel(); });
        const std::string& source = photo.source();
        // One callback takes the network's answer and the refused address alike. An error means
        // that no answer came; an answer may still carry an HTTP status that is not a success.
        const Callback<Result<HttpResponse>> done = work_.pending([this, source](Result<HttpResponse> answer) {
            if (!answer) return failed(online::refusalOf(answer.error()));
            if (!answer->successful()) return failed();
            // Worked out here because the next statement moves the body into the decoder.
            extension_ = online::pictureExtension(source, answer->body);
            decodeImage(std::move(answer->body), work_.pending([this](Result<BitmapData> picture) {
                // Decoding can fail in two ways: with an error, or with an empty bitmap.
                if (!picture || !*picture) return failed();
                loaded(std::move(*picture));
            }));
        });
        if (!host().http || !online::isWebAddress(source)) {
            // Posted rather than called, so that `failed` runs after pick() has returned, just as
            // it would for an answer from the network.
            return loop().post(done, Result<HttpResponse>(Error{ErrorCode::Invalid, "Not a web address"}));
        }
        host().http->send({.method = HttpMethod::Get, .url = source}, done);
    }

private:
    void loaded(BitmapData picture) {
        context::TA::event("import photo", word_);
        ui::loadingBox().hide();
        // With the editor open, the photo goes to its crop step and neither the extension nor the
        // image type is used. In both branches the next screen opens before the pickers go.
        if (facade().hasMediator(editor::EditorMediator::NAME)) {
            editor::openCropStep(facade(), picture);
            closePickers();
            return;
        }
        context::StaticVars::instance().templateImageType = word_;
        openTemplateChooser(facade(), {std::move(picture), extension_, "Imported Image"});
        closePickers();
    }

    void closePickers() {
        for (const std::string_view name : pickers_) facade().removeMediator(name);
    }

    void failed(const std::string& refusal = {}) {
        ui::loadingBox().hide();
        ui::dialog().ask(refusal.empty() ? std::string(LOADING_FAILED_TEXT) : refusal, {"OK"});
    }

    std::string word_;
    std::vector<std::string_view> pickers_;
    std::string extension_;
    // The load's callbacks are made from this scope and the Cancel handler from the command
    // itself, so cancelling the work does not drop the handler that is just running.
    Scope work_{scope()};
};

struct SelectFacebookPhotoCommand : SelectSocialPhotoCommand {
    void execute(const std::shared_ptr<online::FacebookPhoto>& photo) {
        // The photos picker goes first, then the albums picker beneath it. A null photo is
        // ignored.
        if (photo) pick(*photo, "facebook", {tools::FacebookPhotosMediator::NAME, tools::FacebookAlbumsMediator::NAME});
    }
};

struct SelectInstagramPhotoCommand : SelectSocialPhotoCommand {
    void execute(const std::shared_ptr<online::InstagramPhoto>& photo) {
        if (photo) pick(*photo, "instagram", {tools::InstagramPhotosMediator::NAME});
    }
};

struct BrowseInstagramCommand : mvc::Command {
    void execute() {
        // Registering the mediator starts the whole login in its onRegister. While one is
        // registered, another tap does nothing.
        if (!facade().hasMediator(InstagramLoginMediator::NAME)) {
            facade().registerMediator(std::make_shared<InstagramLoginMediator>());
        }
    }
};

struct InstagramPhotosCompleteCommand : mvc::Command {
    void execute(const online::InstagramPhotos& photos) {
        // Its onRemove hides the fetching box and closes what is left of the login before the
        // picker opens.
        facade().removeMediator(InstagramLoginMediator::NAME);
        openPicker(facade(), ui::make<tools::InstagramPhotosView>(photos));
    }
};

}  // namespace

// The editor wins when both exist. The pointer is borrowed from the mediator's view, so it should
// be used at once and not kept. Null means that there is no place for a picker.
ui::View* socialHostView(mvc::Facade& facade) {
    if (const auto editor = facade.retrieveMediator<editor::EditorMediator>()) return &editor->view();
    if (facade.hasMediator(GalleryMediator::NAME)) return &galleryRoot(facade);
    return nullptr;
}

void InstagramLoginMediator::onRegister() {
    // Set up before anything below can start a fetch, so that no failure goes unheard.
    handle(InstagramProxy::PHOTOS_FAILED, [this] {
        const auto instagram = facade().retrieveProxy<InstagramProxy>();
        ui::ErrorDisplay::show(ui::ErrorDisplay::ERROR_LOADING_GALLERY, instagram ? instagram->refusal() : "");
        facade().removeMediator(NAME);
    });
    // Nothing could ever come: say what is missing, rather than that something went wrong.
    if (!online::ServiceSettings::instance().instagram.isSetUp()) {
        ui::ErrorDisplay::show(ui::ErrorDisplay::INSTAGRAM_NOT_SET_UP);
        // Posted because this still runs inside the mediator's own registration; the removal waits
        // until that has finished.
        return loop().post(pending([this] { facade().removeMediator(NAME); }));
    }
    const auto instagram = facade().retrieveProxy<InstagramProxy>();
    if (instagram && instagram->isAuthorized()) return fetch();
    showLogin();
}

void InstagramLoginMediator::showLogin() {
    const auto instagram = facade().retrieveProxy<InstagramProxy>();
    // The web view is opened before the login address is built, because that address has to
    // contain the view's redirect URL.
    auto opened = host().webViews ? host().webViews->open(InstagramProxy::redirectAddress())
                                  : Result<std::shared_ptr<WebView>>(Error{ErrorCode::Unavailable, "No web view"});
    // New for each login. The service hands it back in the redirect, where pageLoaded compares it
    // to tell the answer to this login from any other.
    state_ = randomState();
    const std::string page = instagram && opened ? instagram->getAuthURL((*opened)->redirectUrl(), state_) : "";
    // An empty page stands for three cases: no proxy, no web view, or no login address from the
    // proxy. The trace adds the web view's error if that was the cause.
    if (page.empty()) {
        trace("The Instagram login cannot open" + (opened ? std::string() : ": " + opened.error().message));
        ui::ErrorDisplay::show(ui::ErrorDisplay::ERROR_LOADING_GALLERY);
        return loop().post(pending([this] { facade().removeMediator(NAME); }));
    }
    webView_ = std::move(*opened);
    redirect_ = webView_->redirectUrl();
    ui::View* hostView = socialHostView(facade());
    const double width = stage().stageWidth();
    const double height = stage().stageHeight();
    if (hostView) {
        const bool turned = context::Context::instance().isLandscape();
        // On a landscape stage the host's content is laid out turned, so width and height change
        // places: a stage of 1280 by 720 gets a bitmap of 720 by 1280.
        backdrop_ = std::make_shared<Bitmap>(
            BitmapData::opaque(turned ? height : width, turned ? width : height, LOGIN_BACKDROP).orEmpty());
        hostView->addChild(backdrop_);
        cancel_ = ui::make<ui::RegularButton>("CANCEL LOGIN", dp(CANCEL_WIDTH), dp(CANCEL_HEIGHT));
        hostView->addView(cancel_);
        if (turned) {
            cancel_->setRotation(90);
            cancel_->setPosition(dp(CANCEL_TURNED_LEFT), halve(width - cancel_->getWidth()));
        } else {
            cancel_->setPosition(halve(width - cancel_->getWidth()), toInt(height - dp(CANCEL_RISE)));
        }
        listen(*cancel_, ui::InteractiveViewEvent::CLICK, [this] { facade().removeMediator(NAME); });
    }
    webView_->setViewport({0, 0, width, height - dp(LOGIN_STRIP)});
    // The listeners come before load(), so that the first page's events are not missed.
    listen(*webView_, WebView::PAGE_LOADED, [this] { pageLoaded(); });
    // A page that fails to load is only traced; the login stays open until the user cancels.
    listen(*webView_, WebView::LOAD_FAILED, [](const Error& error) { trace("Instagram's page: " + error.message); });
    webView_->load(page);
}

void InstagramLoginMediator::pageLoaded() {
    if (!webView_) return;
    const auto redirect = matchRedirect(redirect_, webView_->location());
    if (!redirect) return;  // The user goes on with the login page.
    // Tested before anything else is read from the redirect. A redirect without a state is ignored
    // too, since an absent parameter never equals the text.
    if (redirect->parameter("state") != state_) return trace("An Instagram login that was not asked for was ignored");
    if (redirect->parameter("error")) return;
    const std::string token = redirect->parameter("access_token").value_or("");
    // No token is no login: the page stays for the user to try again or cancel.
    if (token.empty()) return;
    // The token has to be in the proxy before fetch() asks it for the photos.
    if (const auto instagram = facade().retrieveProxy<InstagramProxy>()) instagram->setAccessToken(token);
    closeLogin();
    fetch();
}

// May run at any stage and more than once: after a login pageLoaded calls it, and onRemove calls
// it again later. Each member is emptied as it is closed, so a second call finds nothing to do.
void InstagramLoginMediator::closeLogin() {
    if (cancel_) std::exchange(cancel_, nullptr)->close();
    if (backdrop_) std::exchange(backdrop_, nullptr)->removeFromParent();
    if (webView_) {
        unlisten(*webView_);
        webView_.reset();
    }
}

void InstagramLoginMediator::fetch() {
    const auto instagram = facade().retrieveProxy<InstagramProxy>();
    if (!instagram) return;
    instagram->fetchPhotos();
    ui::loadingBox().show("Fetching photos from Instagram...", {"Cancel"});
    // Cancel only removes the mediator; onRemove then stops the fetch and hides the box.
    listen(ui::loadingBox(), ui::ModalDialogEvent::BUTTON_CLICK,
           [this](const std::string&) { facade().removeMediator(NAME); });
}

// The one way out for success, failure and Cancel, so it cannot assume how far the login got: it
// closes the login, cancels the fetch and hides the box in each case.
void InstagramLoginMediator::onRemove() {
    closeLogin();
    if (const auto instagram = facade().retrieveProxy<InstagramProxy>()) instagram->cancelFetchPhotos();
    ui::loadingBox().hide();
}

// The home screen and the cutout maker start the same commands; where the photo ends up is decided
// only in SelectSocialPhotoCommand::loaded, by whether the editor is open. LOGIN_SUCCESSFUL is not
// bound here, because BrowseFacebookCommand registers itself for it on its first run with a proxy.
void registerSocial(mvc::Facade& facade) {
    facade.registerCommand<BrowseFacebookCommand>(HOME_BROWSE_FACEBOOK);
    facade.registerCommand<BrowseFacebookCommand>(tools::CUTOUT_SOURCE_FACEBOOK);
    facade.registerCommand<FacebookLoginFailedCommand>(FacebookProxy::LOGIN_FAILED);
    facade.registerCommand<FetchAlbumsCompleteCommand>(FacebookProxy::ALBUMS_COMPLETE);
    facade.registerCommand<FetchAlbumsFailedCommand>(FacebookProxy::ALBUMS_FAILED);
    facade.registerCommand<FetchPhotosCompleteCommand>(FacebookProxy::PHOTOS_COMPLETE);
    facade.registerCommand<FetchAlbumsFailedCommand>(FacebookProxy::PHOTOS_FAILED);
    facade.registerCommand<SelectFacebookAlbumCommand>(tools::FACEBOOK_ALBUMS_SELECT);
    facade.registerCommand<FacebookPhotosCloseCommand>(tools::FACEBOOK_PHOTOS_CLOSE);
    facade.registerCommand<SelectFacebookPhotoCommand>(tools::FACEBOOK_PHOTOS_SELECT);
    facade.registerCommand<BrowseInstagramCommand>(HOME_BROWSE_INSTAGRAM);
    facade.registerCommand<BrowseInstagramCommand>(tools::CUTOUT_SOURCE_INSTAGRAM);
    facade.registerCommand<InstagramPhotosCompleteCommand>(InstagramProxy::PHOTOS_COMPLETE);
    facade.registerCommand<SelectInstagramPhotoCommand>(tools::INSTAGRAM_PHOTOS_SELECT);
}

}  // namespace varnelt::gallery
