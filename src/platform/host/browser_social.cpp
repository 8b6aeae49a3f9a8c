/*
 * Logs the user in through the web browser and sends Graph requests with the token that comes
 * back. `login` checks the settings, `start` listens for the redirect and opens the page, and
 * `arrived` takes the token from an answer that carries the right state. `end` closes the attempt
 * and has its outcome dispatched as `LOGIN_CHANGED` on a later turn. The callbacks of one attempt
 * hang on `waiting_`, so that one cancel drops them, while `token_` outlives the attempt until the
 * Graph calls it expired.
 */
#include "platform/host/browser_social.h"

#include <nlohmann/json.hpp>

#include <QUrl>

#include "platform/core/trace.h"
#include "platform/display/stage.h"
#include "platform/host/host_panel.h"
#include "platform/host/redirect.h"
#include "platform/time/event_loop.h"

namespace varnelt::inline platform {
namespace {

/// How long a login in the browser may take before it counts as given up.
constexpr Duration LOGIN_PATIENCE = 10min;
/// What the Graph says of a token that it no longer takes.
constexpr int EXPIRED_TOKEN = 190;
constexpr Color PANEL_COLOR = 0xF5F6F8;
constexpr Color TEXT_COLOR = 0x333333;
constexpr const char* PASTE =
    "No web browser could be opened for the login. Its address is on the clipboard: paste it into your web browser "
    "and log in there; Varnelt goes on by itself.";
// Fractions of the stage's height: on a stage 600 high the message runs from 150 to 330 and the
// button is placed at 390.
constexpr double MESSAGE_TOP = 0.25;
constexpr double MESSAGE_HEIGHT = 0.3;
constexpr double BUTTON_AT = 0.65;
constexpr double MARGIN = 40;

/// How a refused address of the settings is shown: without a user's name or password, a query or a fragment.
std::string shownAddress(const std::string& address) {
    constexpr qsizetype LONGEST = 200;
    QString shown = QUrl(QString::fromStdString(address))
                        .toDisplayString(QUrl::RemoveUserInfo | QUrl::RemoveQuery | QUrl::RemoveFragment);
    if (shown.size() > LONGEST) shown = shown.left(LONGEST) + QChar(0x2026);
    return shown.toStdString();
}

bool isSecureAddress(const QUrl& url) {
    return url.isValid() && url.scheme() == "https" && !url.host().isEmpty() && url.userInfo().isEmpty();
}

// Fields are percent-encoded, so a value cannot turn into further parameters: `a,b&c` becomes
// `a%2Cb%26c`. An address that already has a `?` goes on with `&`.
std::string withQuery(const std::string& address, const HttpFields& fields) {
    std::string result = address;
    char separator = address.find('?') == std::string::npos ? '?' : '&';
    for (const auto& [name, value] : fields) {
        result += separator + QUrl::toPercentEncoding(QString::fromStdString(name)).toStdString() + '=' +
                  QUrl::toPercentEncoding(QString::fromStdString(value)).toStdString();
        separator = '&';
    }
    return result;
}

/// `path` below `base`, or none when it would leave it.
std::optional<std::string> graphAddress(const std::string& base, std::string path) {
    QUrl root(QString::fromStdString(base), QUrl::StrictMode);
    if (!isSecureAddress(root)) return std::nullopt;
    // Resolving replaces whatever follows the base's last slash: under `/v2`, `me` would become
    // `/me`, while under `/v2/` it becomes `/v2/me`.
    if (!root.path().endsWith('/')) root.setPath(root.path() + '/');
    // A leading slash would resolve from the host's root and lose the base path, so `/me` is read
    // as `me`.
    if (path.starts_with('/')) path.erase(0, 1);
    const QUrl relative(QString::fromStdString(path), QUrl::StrictMode);
    // A path with a scheme of its own is not relative, and an empty one is not a valid QUrl: both
    // are refused.
    if (!relative.isValid() || !relative.isRelative() || relative.hasFragment()) return std::nullopt;
    const QUrl address = root.resolved(relative);
    // Checked after resolving, when the dots are worked out: `../me` under `/v2/` has become
    // `/me`, which lies outside.
    if (address.host() != root.host() || address.port() != root.port() || address.scheme() != root.scheme() ||
        !address.path().startsWith(root.path())) {
        return std::nullopt;
    }
    return address.toString(QUrl::FullyEncoded).toStdString();
}

class BrowserSocial final : public SocialExtension {
public:
    BrowserSocial(std::shared_ptr<Launcher> browser, std::function<std::shared_ptr<HttpClient>()> http)
        : browser_(std::move(browser)), http_(std::move(http)) {}

    void initialise(const SocialSettings& settings) override { settings_ = settings; }

    bool loggedIn() const override { return !token_.empty(); }

    // Silent, unlike `end`: no `LOGIN_CHANGED` follows.
    void cancelLogin() override { stopWaiting(); }

    // An attempt that is still open ends as Cancelled first. An earlier token stays in use until a
    // new one replaces it, so a failed attempt does not log the user out.
    void login(const std::string& readPermissions) override {
        if (catcher_) end(LoginOutcome::Cancelled);
        // Kept until the next `login`, so that `loginRefusal` tells refused settings from a
        // failure in `start`, which leaves it empty.
        refusal_ = refusalOfSettings();
        if (refusal_) {
            trace("The login cannot start: its settings are refused");
            return tell(LoginOutcome::Failed);
        }
        if (auto started = start(readPermissions); !started) {
            trace("The login cannot start: " + started.error().message);
            tell(LoginOutcome::Failed);
        }
    }

    void graphRequest(const std::string& path, HttpMethod method, HttpFields parameters,
                      Callback<Result<std::string>> done) override {
        const std::shared_ptr<HttpClient> client = http_ ? http_() : nullptr;
        const std::optional<std::string> address = settings_ ? graphAddress(settings_->graphBase, path) : std::nullopt;
        // Both early refusals are posted, so `done` is not called from inside this call.
        if (token_.empty() || !client) {
            return loop().post(std::move(done), Error{ErrorCode::Unavailable, "Not logged in to the service"});
        }
        if (!address) return loop().post(std::move(done), Error{ErrorCode::Invalid, "Not a Graph path: " + path});
        // In a header, so that the token shows in no address.
        HttpRequest request{.method = method,
                            .url = *address,
                            .variables = std::move(parameters),
                            .headers = {{"Authorization", "Bearer " + token_}}};
        // Bound to the object's own scope and not to `waiting_`, so that ending a login leaves
        // requests in flight alone.
        client->send(std::move(request), pending([this, done, path](Result<HttpResponse> response) {
                         done(answerOf(path, std::move(response)));
                     }));
    }

    std::optional<LoginRefusal> loginRefusal() const override { return refusal_; }

private:
    /// A login page or a Graph that is not HTTPS would carry the user's token in the clear: neither is used.
    std::optional<LoginRefusal> refusalOfSettings() const {
        using Cause = LoginRefusal::Cause;
        // The first cause found is the one reported. Of the redirect address only its presence is
        // checked here; `RedirectCatcher::listen` can still refuse it in `start`.
        if (!settings_ || settings_->applicationId.empty() || settings_->loginPage.empty() ||
            settings_->graphBase.empty() || settings_->redirectUrl.empty()) {
            return LoginRefusal{Cause::NotSetUp, {}};
        }
        if (!isSecureAddress(QUrl(QString::fromStdString(settings_->loginPage), QUrl::StrictMode))) {
            return LoginRefusal{Cause::InsecureLoginPage, shownAddress(settings_->loginPage)};
        }
        if (!isSecureAddress(QUrl(QString::fromStdString(settings_->graphBase), QUrl::StrictMode))) {
            return LoginRefusal{Cause::InsecureGraph, shownAddress(settings_->graphBase)};
        }
        return std::nullopt;
    }

    Result<void> start(const std::string& readPermissions) {
        // Listening comes before the browser is sent off, and the page is given the address that
        // the catcher reports, not the one in the settings.
        auto catcher = RedirectCatcher::listen(settings_->redirectUrl);
        if (!catcher) return catcher.error();
        state_ = randomState();
        const std::string page = withQuery(settings_->loginPage, {{"client_id", settings_->applicationId},
                                                                  {"redirect_uri", (*catcher)->redirectUrl()},
                                                                  {"response_type", "token"},
                                                                  {"scope", readPermissions},
                                                                  {"state", state_}});
        if (!browser_) return Error{ErrorCode::Unavailable, "no web browser"};
        catcher_ = std::move(*catcher);
        catcher_->onArrival(waiting_.pending([this](const Redirect& redirect) { arrived(redirect); }));
        // Running out of time counts as Cancelled, not Failed. `stopWaiting` drops this timer too,
        // so it cannot end a later attempt.
        loop().after(LOGIN_PATIENCE, waiting_.pending([this] { end(LoginOutcome::Cancelled); }));
        browser_->openLink(page, waiting_.pending([this, page](const Result<void>& opened) {
            if (!opened) cannotOpen(page, opened.error());
        }));
        return {};
    }

    /// The user's own browser can still go to the page: its address goes on the clipboard, and a notice over the app
    /// says so until the answer comes or the user gives up.
    void cannotOpen(const std::string& page, const Error& error) {
        trace("The login page cannot be opened: " + error.message);
        // `browser_` is set here, since `start` returns early without one. If the clipboard fails
        // too, the user has no way to the page, so the attempt ends.
        if (const Result<void> copied = browser_->copyText(page); !copied) return end(LoginOutcome::Failed);
        const double width = stage().stageWidth();
        const double height = stage().stageHeight();
        const double margin = host_panel::scaled(MARGIN);
        notice_ = host_panel::make({0, 0, width, height}, PANEL_COLOR);
        host_panel::addMessage(*notice_, {margin, height * MESSAGE_TOP, width - 2 * margin, height * MESSAGE_HEIGHT},
                               PASTE, TEXT_COLOR);
        host_panel::addButton(*notice_, {width / 2, height * BUTTON_AT}, "Cancel", *this,
                              [this] { end(LoginOutcome::Cancelled); });
        host_panel::takeBackKey(waiting_.pending([this] { end(LoginOutcome::Cancelled); }));
        stage().addChild(notice_);
    }

    // A wrong or missing state leaves the attempt open, so the catcher still listens for the real
    // answer. Once the state fits, every path ends the attempt.
    void arrived(const Redirect& redirect) {
        // Anybody on this machine can call at the port; only the browser that we sent knows the state.
        if (redirect.parameter("state") != state_) return trace("A login answer that we did not ask for was ignored");
        if (const auto error = redirect.parameter("error")) {
            return end(*error == "access_denied" ? LoginOutcome::Cancelled : LoginOutcome::Failed);
        }
        const std::string token = redirect.parameter("access_token").value_or("");
        if (token.empty()) return end(LoginOutcome::Failed);
        // Set before `end`, so that `loggedIn` is already true when listeners hear of the login.
        token_ = token;
        end(LoginOutcome::LoggedIn);
    }

    void end(LoginOutcome outcome) {
        stopWaiting();
        tell(outcome);
    }

    /// The catcher stops listening, so that the browser's answer finds nobody at the port.
    void stopWaiting() {
        // Also runs when no attempt is open, and then finds nothing to undo. The same scope serves
        // the next login.
        waiting_.cancel();
        if (notice_ && notice_->parent()) notice_->parent()->removeChild(*notice_);
        notice_.reset();
        catcher_.reset();
        state_.clear();
    }

    void tell(LoginOutcome outcome) {
        // Posted under the object's own scope: under `waiting_`, a later `stopWaiting` could drop
        // the news of the attempt just ended.
        loop().post(pending([this, outcome] { dispatch(LOGIN_CHANGED, outcome); }));
    }

    Result<std::string> answerOf(const std::string& path, Result<HttpResponse> response) {
        if (!response) return response.error();
        std::string body(reinterpret_cast<const char*>(response->body.data()), response->body.size());
        if (response->successful()) return body;
        // With exceptions off, a body that is not JSON gives a discarded value, which is no
        // object, and so ends in the general error below.
        const auto reply = nlohmann::json::parse(body, nullptr, false);
        // Clearing the token lets only the first of several expired replies dispatch LoggedOut.
        // Listeners hear it before the request's `done` gets its error.
        if (reply.is_object() && reply.contains("error") && reply["error"].is_object() &&
            reply["error"].value("code", 0) == EXPIRED_TOKEN && !token_.empty()) {
            token_.clear();
            dispatch(LOGIN_CHANGED, LoginOutcome::LoggedOut);
        }
        return Error{ErrorCode::Network,
                     "The service refused " + path + " (status " + std::to_string(response->status) + ")"};
    }

    std::shared_ptr<Launcher> browser_;
    std::function<std::shared_ptr<HttpClient>()> http_;
    std::optional<SocialSettings> settings_;
    std::shared_ptr<RedirectCatcher> catcher_;
    std::shared_ptr<Sprite> notice_;
    Scope waiting_{scope()};
    std::string state_;
    std::string token_;
    std::optional<LoginRefusal> refusal_;
};

}  // namespace

std::shared_ptr<SocialExtension> makeBrowserSocial(std::shared_ptr<Launcher> browser,
                                                   std::function<std::shared_ptr<HttpClient>()> http) {
    return std::make_shared<BrowserSocial>(std::move(browser), std::move(http));
}

}  // namespace varnelt::inline platform
