#pragma once

#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/host/http_client.h"
#include "platform/host/services.h"
#include "platform/host/social_extension.h"
#include "platform/host/web_view.h"

namespace varnelt::test {

/// The file dialog, the photo library and the camera. The answer may be given before or after the app asks.
class FakePicker final : public FilePicker, public Camera {
public:
    struct Request {
        enum class Kind { File, Photo, Camera };
        Kind kind;
        std::string title;
        FileFilter filter;
    };

    void pickFile(const std::string& title, const FileFilter& filter, Callback<Picked> done) override;
    void pickPhoto(Callback<Picked> done) override;
    void capture(Callback<Picked> done) override;

    /// Answers the dialog that is open, or else the next one.
    void answer(Picked picked);
    void cancel() { answer(std::optional<Path>()); }
    bool open() const { return waiting_.active(); }

    std::vector<Request> requests;

private:
    void ask(Request request, Callback<Picked> done);
    void deliver();

    std::deque<Picked> answers_;
    Callback<Picked> waiting_;
};

class FakeLauncher final : public Launcher {
public:
    struct Shared {
        Path file;
        std::string text;
    };

    void openLink(const std::string& url, Callback<Result<void>> done) override;
    Result<ShareOutcome> share(const Path& file, const std::string& text) override;
    void showFolder(const Path& folder, Callback<Result<void>> done) override;
    Result<void> copyText(const std::string& text) override;
    void announcePicture(const Path& file) override { announced.push_back(file); }

    std::vector<std::string> links;
    std::vector<Shared> shared;
    std::vector<Path> announced;
    std::vector<Path> shownFolders;
    std::vector<std::string> copiedTexts;
    /// What `openLink` answers.
    Result<void> outcome;
    /// What `share` answers.
    Result<ShareOutcome> shareOutcome = ShareOutcome::Announced;
    /// What `showFolder` answers.
    Result<void> folderOutcome;
    /// What `copyText` answers.
    Result<void> copyOutcome;
};

class FakeKeyring final : public Keyring {
public:
    Result<std::optional<std::string>> lookup(const std::string& key) override;
    Result<void> store(const std::string& key, const std::string& secret) override;
    Result<void> erase(const std::string& key) override;

    std::map<std::string, std::string> secrets;
    /// How often the app has turned to the keyring.
    int calls = 0;
    /// While there is one, every call fails with it.
    std::optional<Error> failure;
};

/// A network that answers as `server` says, on a later turn.
class FakeHttp final : public HttpClient {
public:
    /// None leaves the request unanswered, like a server that never replies.
    using Server = std::function<std::optional<Result<HttpResponse>>(const HttpRequest&)>;

    void send(HttpRequest request, Callback<Result<HttpResponse>> done) override;

    std::vector<HttpRequest> requests;
    /// Without one, every request fails as it does without a connection.
    Server server;
};

/// A web view that loads whatever it is asked to at once, and that a test can send elsewhere, as a user would.
class FakeWebView final : public WebView {
public:
    static constexpr std::string_view REDIRECT = "http://127.0.0.1:8765/done";

    explicit FakeWebView(std::string redirect) : redirect_(std::move(redirect)) {}

    void setViewport(const Rect& viewport) override { this->viewport = viewport; }
    std::string redirectUrl() const override { return redirect_; }
    /// Fails with `loadFailure` when there is one.
    void load(const std::string& url) override;
    std::string location() const override { return location_; }

    /// The user followed a link, or the page redirected, to `url`.
    void arrive(const std::string& url);

    Rect viewport;
    std::vector<std::string> loads;
    std::optional<Error> loadFailure;

private:
    std::string redirect_;
    std::string location_;
};

class FakeWebViews final : public WebViewFactory {
public:
    /// Fails while `available` is false, and for a redirect that is not on this machine, as the real one does.
    Result<std::shared_ptr<WebView>> open(const std::string& redirectUrl) override;

    /// Every view opened, in order, for as long as someone else holds it.
    std::vector<std::weak_ptr<FakeWebView>> opened;
    bool available = true;
};

/// A social service whose user answers each login with `nextLogin`, and whose Graph answers as `graph` says.
class FakeSocial final : public SocialExtension {
public:
    struct GraphRequest {
        std::string path;
        HttpMethod method;
        HttpFields parameters;
    };

    void initialise(const SocialSettings& settings) override {
        this->settings = settings;
        applicationId = settings.applicationId;
    }
    bool loggedIn() const override { return loggedIn_; }
    void login(const std::string& readPermissions) override;
    std::optional<LoginRefusal> loginRefusal() const override { return refusal; }
    /// Its logins are answered at once: none is ever open to give up.
    void cancelLogin() override {}
    void graphRequest(const std::string& path, HttpMethod method, HttpFields parameters,
                      Callback<Result<std::string>> done) override;

    /// The service ended the login by itself.
    void logOut();

    std::optional<SocialSettings> settings;
    std::optional<std::string> applicationId;
    std::vector<std::string> logins;
    std::vector<GraphRequest> graphRequests;
    LoginOutcome nextLogin = LoginOutcome::LoggedIn;
    /// When set, every login fails at once for it.
    std::optional<LoginRefusal> refusal;
    /// Without one, every request fails.
    std::function<Result<std::string>(const GraphRequest&)> graph;

private:
    void tell(LoginOutcome outcome);

    bool loggedIn_ = false;
};

/// The world outside the process. Copies share their fakes, so one can outlast a restart.
struct Fakes {
    std::shared_ptr<FakePicker> picker = std::make_shared<FakePicker>();
    std::shared_ptr<FakeLauncher> launcher = std::make_shared<FakeLauncher>();
    std::shared_ptr<FakeKeyring> keyring = std::make_shared<FakeKeyring>();
    std::shared_ptr<FakeHttp> http = std::make_shared<FakeHttp>();
    std::shared_ptr<FakeWebViews> webViews = std::make_shared<FakeWebViews>();
    std::shared_ptr<FakeSocial> social = std::make_shared<FakeSocial>();

    /// `services`, with a fake for each of these that it lacks.
    HostServices complete(HostServices services) const;
};

}  // namespace varnelt::test
