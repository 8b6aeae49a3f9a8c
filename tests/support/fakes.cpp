/*
 * Plays the host's services, so that a test can set their answers and look at what the app asked.
 * Callbacks are posted to the event loop and do not run inside the call, while share, copyText and
 * the keyring answer by return value. The outcome a test wants must be set before the app's call,
 * except the picker's, which may also come after it. Fakes::complete puts these fakes in wherever
 * a host has no service of its own.
 */
#include "support/fakes.h"

#include "platform/host/redirect.h"
#include "platform/time/event_loop.h"

namespace varnelt::test {

void FakePicker::pickFile(const std::string& title, const FileFilter& filter, Callback<Picked> done) {
    ask({Request::Kind::File, title, filter}, std::move(done));
}

void FakePicker::pickPhoto(Callback<Picked> done) {
    ask({Request::Kind::Photo}, std::move(done));
}

void FakePicker::capture(Callback<Picked> done) {
    ask({Request::Kind::Camera}, std::move(done));
}

void FakePicker::answer(Picked picked) {
    answers_.push_back(std::move(picked));
    deliver();
}

void FakePicker::ask(Request request, Callback<Picked> done) {
    requests.push_back(std::move(request));
    waiting_ = std::move(done);
    deliver();
}

void FakePicker::deliver() {
    // Runs after a request and after an answer, and whichever comes second sets it going. Answers
    // left over stay in the queue: with two given in advance, the first request takes one and the
    // next takes the other.
    if (!open() || answers_.empty()) return;
    // Taking the callback out makes open() false at once, before the app has heard the answer.
    loop().post(std::exchange(waiting_, {}), std::move(answers_.front()));
    answers_.pop_front();
}

void FakeLauncher::openLink(const std::string& url, Callback<Result<void>> done) {
    links.push_back(url);
    loop().post(std::move(done), outcome);
}

Result<ShareOutcome> FakeLauncher::share(const Path& file, const std::string& text) {
    shared.push_back({file, text});
    return shareOutcome;
}

void FakeLauncher::showFolder(const Path& folder, Callback<Result<void>> done) {
    shownFolders.push_back(folder);
    loop().post(std::move(done), folderOutcome);
}

Result<void> FakeLauncher::copyText(const std::string& text) {
    copiedTexts.push_back(text);
    return copyOutcome;
}

Result<std::optional<std::string>> FakeKeyring::lookup(const std::string& key) {
    ++calls;
    if (failure) return *failure;
    const auto found = secrets.find(key);
    return found == secrets.end() ? std::nullopt : std::optional(found->second);
}

Result<void> FakeKeyring::store(const std::string& key, const std::string& secret) {
    ++calls;
    // Tested after counting and before the map is touched, so a failing call counts but changes no
    // secret.
    if (failure) return *failure;
    secrets[key] = secret;
    return {};
}

Result<void> FakeKeyring::erase(const std::string& key) {
    ++calls;
    if (failure) return *failure;
    secrets.erase(key);
    return {};
}

void FakeHttp::send(HttpRequest request, Callback<Result<HttpResponse>> done) {
    requests.push_back(request);
    std::optional<Result<HttpResponse>> answer =
        server ? server(request) : Error{ErrorCode::Network, request.url + ": no connection"};
    // An empty answer drops `done` uncalled, and the app is left waiting.
    if (answer) loop().post(std::move(done), std::move(*answer));
}

void FakeWebView::load(const std::string& url) {
    loads.push_back(url);
    // The failure is copied now, so changing loadFailure before the event runs has no effect on
    // it. location_ keeps its old value.
    if (loadFailure) return loop().post(pending([this, failure = *loadFailure] { dispatch(LOAD_FAILED, failure); }));
    arrive(url);
}

void FakeWebView::arrive(const std::string& url) {
    loop().post(pending([this, url] {
        // Set before the event, so a listener that asks for location() gets the new page.
        location_ = url;
        dispatch(PAGE_LOADED);
    }));
}

Result<std::shared_ptr<WebView>> FakeWebViews::open(const std::string& redirectUrl) {
    if (!available) return Error{ErrorCode::Unavailable, "no web view on this host"};
    if (!isLoopbackRedirect(redirectUrl)) return Error{ErrorCode::Invalid, redirectUrl + ": not on this machine"};
    const auto view = std::make_shared<FakeWebView>(redirectUrl);
    opened.push_back(view);
    return std::shared_ptr<WebView>(view);
}

void FakeSocial::login(const std::string& readPermissions) {
    logins.push_back(readPermissions);
    tell(applicationId && !refusal ? nextLogin : LoginOutcome::Failed);
}

void FakeSocial::graphRequest(const std::string& path, HttpMethod method, HttpFields parameters,
                              Callback<Result<std::string>> done) {
    graphRequests.push_back({path, method, std::move(parameters)});
    Result<std::string> answer =
        loggedIn_ && graph ? graph(graphRequests.back()) : Error{ErrorCode::Unavailable, path + ": not logged in"};
    loop().post(std::move(done), std::move(answer));
}

void FakeSocial::logOut() {
    tell(LoginOutcome::LoggedOut);
}

void FakeSocial::tell(LoginOutcome outcome) {
    loop().post(pending([this, outcome] {
        // Other outcomes leave the state alone: a login that fails while one is in force does not
        // end it.
        if (outcome == LoginOutcome::LoggedIn || outcome == LoginOutcome::LoggedOut) {
            loggedIn_ = outcome == LoginOutcome::LoggedIn;
        }
        dispatch(LOGIN_CHANGED, outcome);
    }));
}

HostServices Fakes::complete(HostServices services) const {
    if (!services.filePicker) services.filePicker = picker;
    // The same object as the fake file dialog, so both draw on one queue of answers.
    if (!services.camera) services.camera = picker;
    if (!services.launcher) services.launcher = launcher;
    if (!services.keyring) services.keyring = keyring;
    if (!services.http) services.http = http;
    if (!services.webViews) services.webViews = webViews;
    if (!services.social) services.social = social;
    return services;
}

}  // namespace varnelt::test
