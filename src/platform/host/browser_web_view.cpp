/*
 * Stands in for an embedded web view by sending the page to the user's browser and covering the
 * viewport with a panel that says so. The factory starts a `RedirectCatcher` for each view, and
 * `load` hands the address to the launcher. `PAGE_LOADED` is dispatched both when the address has
 * been handed over and when the redirect arrives; `location_` is set just before, so a listener
 * reads `location` to see which page it was.
 */
#include "platform/host/browser_web_view.h"

#include "platform/display/stage.h"
#include "platform/host/host_panel.h"
#include "platform/host/redirect.h"
#include "platform/text/text_field.h"
#include "platform/time/event_loop.h"

namespace varnelt::inline platform {
namespace {

constexpr Color PANEL_COLOR = 0xF5F6F8;
constexpr Color TEXT_COLOR = 0x333333;
constexpr const char* OPENING = "Opening the login page in your web browser...";
constexpr const char* GO_ON = "The login page has opened in your web browser. Log in there; Varnelt goes on by itself.";
constexpr const char* PASTE =
    "No web browser could be opened for the login. Its address is on the clipboard: paste it into your web browser "
    "and log in there; Varnelt goes on by itself.";
constexpr const char* NO_BROWSER = "No web browser could be opened for the login.";

class BrowserWebView final : public WebView {
public:
    BrowserWebView(std::shared_ptr<RedirectCatcher> catcher, std::shared_ptr<Launcher> browser)
        : catcher_(std::move(catcher)), browser_(std::move(browser)) {
        catcher_->onArrival(pending([this](Redirect redirect) {
            location_ = std::move(redirect.location);
            dispatch(PAGE_LOADED);
        }));
    }

    // The stage was given the panel too, so it has to be taken off there explicitly.
    ~BrowserWebView() override {
        if (panel_ && panel_->parent()) panel_->parent()->removeChild(*panel_);
    }

    // Builds the panel anew with the current message; before the first `load` that message is
    // empty and the panel is blank.
    void setViewport(const Rect& viewport) override {
        viewport_ = viewport;
        show(message_);
    }

    std::string redirectUrl() const override { return catcher_->redirectUrl(); }

    void load(const std::string& url) override {
        if (!browser_) return failed(Error{ErrorCode::Unavailable, NO_BROWSER});
        // Stays up until the launcher answers, which for the desktop's launcher can take three
        // seconds.
        show(OPENING);
        browser_->openLink(url, pending([this, url](const Result<void>& opened) {
                               if (!opened) {
                                   // The user's own browser can still go there: the answer is caught all the same.
                                   if (const Result<void> copied = browser_->copyText(url); !copied)
                                       return failed(opened.error());
                                   show(PASTE);
                               } else {
                                   show(GO_ON);
                               }
                               // Also reached when the address only went to the clipboard: the
                               // user can still log in, so this counts as loaded.
                               location_ = url;
                               dispatch(PAGE_LOADED);
                           }));
    }

    std::string location() const override { return location_; }

private:
    void failed(const Error& error) {
        show(NO_BROWSER);
        // Posted, so that a listener added right after `load` returns still hears the failure.
        loop().post(pending([this, error] { dispatch(LOAD_FAILED, error); }));
    }

    void show(std::string message) {
        // Taken by value, so that `setViewport` can pass `message_` itself. The old panel leaves
        // the stage before the new one replaces it, or both would stay there.
        message_ = std::move(message);
        if (panel_ && panel_->parent()) panel_->parent()->removeChild(*panel_);
        panel_ = host_panel::make(viewport_, PANEL_COLOR);
        if (!message_.empty()) host_panel::addMessage(*panel_, viewport_, message_, TEXT_COLOR);
        stage().addChild(panel_);
    }

    std::shared_ptr<RedirectCatcher> catcher_;
    std::shared_ptr<Launcher> browser_;
    std::shared_ptr<Sprite> panel_;
    Rect viewport_;
    std::string message_;
    std::string location_;
};

class BrowserWebViews final : public WebViewFactory {
public:
    explicit BrowserWebViews(std::shared_ptr<Launcher> browser) : browser_(std::move(browser)) {}

    Result<std::shared_ptr<WebView>> open(const std::string& redirectUrl) override {
        // Listens before any view exists, so an address that cannot be listened on fails here and
        // no page is opened.
        auto catcher = RedirectCatcher::listen(redirectUrl);
        if (!catcher) return catcher.error();
        return std::shared_ptr<WebView>(std::make_shared<BrowserWebView>(std::move(*catcher), browser_));
    }

private:
    std::shared_ptr<Launcher> browser_;
};

}  // namespace

std::shared_ptr<WebViewFactory> makeBrowserWebViews(std::shared_ptr<Launcher> browser) {
    return std::make_shared<BrowserWebViews>(std::move(browser));
}

}  // namespace varnelt::inline platform
