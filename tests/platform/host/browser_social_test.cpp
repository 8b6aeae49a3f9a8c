#include "platform/host/browser_social.h"

#include <gmock/gmock.h>

#include "platform/host/loopback_client.h"
#include "platform/host/redirect.h"
#include "support/driver.h"

namespace varnelt::test {
namespace {

using testing::ElementsAre;
using testing::Pair;
using testing::StartsWith;

const SocialSettings SETTINGS{.applicationId = "1234",
                              .loginPage = "https://login.example/dialog/oauth",
                              .graphBase = "https://graph.example/v2.0",
                              .redirectUrl = "http://127.0.0.1:0/facebook_login"};

class BrowserSocialTest : public testing::Test {
protected:
    BrowserSocialTest() {
        social->addEventListener(SocialExtension::LOGIN_CHANGED,
                                 run.pending([this](LoginOutcome outcome) { outcomes.push_back(outcome); }));
    }

    /// Starts a login, and answers what the browser was sent to.
    Redirect startLogin() {
        social->login("user_photos");
        run.settle();
        const std::string page = run.fakes().launcher->links.back();
        const auto query = matchRedirect(SETTINGS.loginPage, page);
        EXPECT_TRUE(query) << page;
        return query.value_or(Redirect{});
    }

    /// The browser arrives back at the redirect with `fragment`.
    std::string arrive(const Redirect& login, const std::string& fragment) {
        const std::string redirect = login.parameter("redirect_uri").value_or("");
        const int port = portOf(redirect);
        return askLoopback(run, port, postTo(port, "/facebook_login", redirect + "#" + fragment));
    }

    TestRuntime run;
    std::shared_ptr<SocialExtension> social = makeBrowserSocial(run.fakes().launcher, [this] { return http; });
    std::shared_ptr<HttpClient> http = run.fakes().http;
    std::vector<LoginOutcome> outcomes;
};

TEST_F(BrowserSocialTest, LogsInOnlyWithTheStateThatItSentAndATokenInTheFragment) {
    social->login("user_photos");
    run.settle();
    EXPECT_THAT(outcomes, ElementsAre(LoginOutcome::Failed)) << "not set up yet";

    social->initialise(SETTINGS);
    const Redirect login = startLogin();
    EXPECT_EQ(login.parameter("client_id"), "1234");
    EXPECT_EQ(login.parameter("response_type"), "token");
    EXPECT_EQ(login.parameter("scope"), "user_photos");
    EXPECT_THAT(login.parameter("redirect_uri").value_or(""), StartsWith("http://127.0.0.1:"));
    const std::string state = login.parameter("state").value_or("");
    EXPECT_EQ(state.size(), 32);

    // Somebody else on this machine, or a stale tab, cannot log the user in.
    EXPECT_THAT(arrive(login, "access_token=forged&state=" + randomState()), StartsWith("HTTP/1.1 200"));
    EXPECT_THAT(arrive(login, "access_token=forged"), StartsWith("HTTP/1.1 200"));
    EXPECT_FALSE(social->loggedIn());

    arrive(login, "access_token=EAAB%2Bx&expires_in=5000&state=" + state);
    EXPECT_THAT(outcomes, ElementsAre(LoginOutcome::Failed, LoginOutcome::LoggedIn));
    EXPECT_TRUE(social->loggedIn());
    EXPECT_EQ(arrive(login, "access_token=again&state=" + state), "") << "the catcher is gone with the login";
}

// No browser opens: the page's address goes on the clipboard, a notice over the app says so, and the answer from the
// user's own browser is still taken. Without a clipboard either, the login fails at once.
TEST_F(BrowserSocialTest, ALoginPageThatCannotOpenIsPutOnTheClipboardAndSaidSo) {
    constexpr const char* PASTE =
        "No web browser could be opened for the login. Its address is on the clipboard: paste it into your web browser "
        "and log in there; Varnelt goes on by itself.";
    Driver driver(run);
    social->initialise(SETTINGS);
    auto& launcher = *run.fakes().launcher;
    launcher.outcome = Error{ErrorCode::Unavailable, "No web browser could be opened"};
    const Redirect login = startLogin();
    EXPECT_THAT(launcher.copiedTexts, ElementsAre(launcher.links.back()));
    driver.see(PASTE);
    EXPECT_TRUE(outcomes.empty());
    arrive(login, "access_token=pasted&state=" + login.parameter("state").value_or(""));
    run.settle();
    EXPECT_THAT(outcomes, ElementsAre(LoginOutcome::LoggedIn));
    driver.absent(PASTE);

    // Cancel gives up the waiting, as the back key does.
    startLogin();
    driver.tap("Cancel");
    startLogin();
    driver.back();
    EXPECT_THAT(outcomes, ElementsAre(LoginOutcome::LoggedIn, LoginOutcome::Cancelled, LoginOutcome::Cancelled));
    driver.absent(PASTE);

    launcher.copyOutcome = Error{ErrorCode::Unavailable, "there is no clipboard"};
    startLogin();
    EXPECT_EQ(outcomes.back(), LoginOutcome::Failed);
    driver.absent(PASTE);
}

TEST_F(BrowserSocialTest, ARefusalOrAnAnswerWithoutATokenIsNoLogin) {
    social->initialise(SETTINGS);
    const struct {
        std::string fragment;
        LoginOutcome outcome;
    } cases[] = {
        {"error=access_denied&error_reason=user_denied", LoginOutcome::Cancelled},
        {"error=server_error", LoginOutcome::Failed},
        {"expires_in=5000", LoginOutcome::Failed},
        {"access_token=", LoginOutcome::Failed},
    };
    for (const auto& [fragment, outcome] : cases) {
        outcomes.clear();
        const Redirect login = startLogin();
        arrive(login, fragment + "&state=" + login.parameter("state").value_or(""));
        EXPECT_THAT(outcomes, ElementsAre(outcome)) << fragment;
        EXPECT_FALSE(social->loggedIn()) << fragment;
    }

    // A login that the user leaves in the browser ends after a while; a new one takes over from an open one.
    outcomes.clear();
    startLogin();
    startLogin();
    run.advance(11min);
    EXPECT_THAT(outcomes, ElementsAre(LoginOutcome::Cancelled, LoginOutcome::Cancelled));
}

// Settings that would send the token in the clear, or that are missing, fail the login at once, opening no page, and
// say which address was refused; a login that starts clears what an earlier one was refused for.
TEST_F(BrowserSocialTest, SettingsThatCannotServeALoginAreRefusedWithTheirAddress) {
    using Cause = LoginRefusal::Cause;
    // The working settings with one address changed, or with no application.
    const auto changed = [](std::string SocialSettings::*address, std::string value) {
        SocialSettings settings = SETTINGS;
        settings.*address = std::move(value);
        return settings;
    };
    const struct {
        SocialSettings settings;
        Cause cause;
        std::string address;
    } cases[] = {
        {{.applicationId = "1234", .redirectUrl = SETTINGS.redirectUrl}, Cause::NotSetUp, ""},
        {changed(&SocialSettings::applicationId, ""), Cause::NotSetUp, ""},
        {changed(&SocialSettings::loginPage, "http://127.0.0.1:4711/dialog/oauth?x=1"), Cause::InsecureLoginPage,
         "http://127.0.0.1:4711/dialog/oauth"},
        {changed(&SocialSettings::loginPage, "https://me:secret@login.example/dialog"), Cause::InsecureLoginPage,
         "https://login.example/dialog"},
        {changed(&SocialSettings::graphBase, "http://graph.example/v2.0"), Cause::InsecureGraph,
         "http://graph.example/v2.0"},
    };
    social->login("user_photos");
    run.settle();
    ASSERT_TRUE(social->loginRefusal()) << "not set up yet";
    EXPECT_EQ(social->loginRefusal()->cause, Cause::NotSetUp);
    for (const auto& [settings, cause, address] : cases) {
        outcomes.clear();
        social->initialise(settings);
        social->login("user_photos");
        run.settle();
        EXPECT_THAT(outcomes, ElementsAre(LoginOutcome::Failed)) << address;
        const auto refusal = social->loginRefusal();
        ASSERT_TRUE(refusal) << address;
        EXPECT_EQ(refusal->cause, cause) << address;
        EXPECT_EQ(refusal->address, address);
    }
    EXPECT_TRUE(run.fakes().launcher->links.empty());

    social->initialise(SETTINGS);
    startLogin();
    EXPECT_FALSE(social->loginRefusal());
}

// Given up by the app, a login says nothing more: the browser that comes back finds nobody at the port, the notice
// goes, and the patience runs out on nothing. The next login works.
TEST_F(BrowserSocialTest, ACancelledLoginHearsNoLateAnswer) {
    Driver driver(run);
    social->initialise(SETTINGS);
    social->cancelLogin();
    for (const bool browserOpens : {true, false}) {
        SCOPED_TRACE(browserOpens);
        if (!browserOpens) run.fakes().launcher->outcome = Error{ErrorCode::Unavailable, "No web browser"};
        const Redirect login = startLogin();
        social->cancelLogin();
        driver.absent("Cancel");
        EXPECT_EQ(arrive(login, "access_token=late&state=" + login.parameter("state").value_or("")), "");
        run.advance(11min);
        EXPECT_TRUE(outcomes.empty());
        EXPECT_FALSE(social->loggedIn());
    }
    const Redirect login = startLogin();
    arrive(login, "access_token=now&state=" + login.parameter("state").value_or(""));
    EXPECT_THAT(outcomes, ElementsAre(LoginOutcome::LoggedIn));
}

TEST_F(BrowserSocialTest, GraphRequestsGoOverHttpsWithTheTokenInAHeaderAndAnswerTheirOwnCaller) {
    social->initialise(SETTINGS);
    const auto& fake = *run.fakes().http;
    const auto ask = [&](const std::string& path) {
        return run.await<Result<std::string>>([&](auto done) {
            social->graphRequest(path, HttpMethod::Get, {{"fields", "id,name"}}, done);
        });
    };
    EXPECT_EQ(ask("me/albums").error().code, ErrorCode::Unavailable) << "not logged in";

    const Redirect login = startLogin();
    arrive(login, "access_token=TOKEN&state=" + login.parameter("state").value_or(""));
    ASSERT_TRUE(social->loggedIn());

    run.fakes().http->server = [](const HttpRequest& request) -> std::optional<Result<HttpResponse>> {
        if (request.url.ends_with("/expired")) return HttpResponse{400, toBytes(R"({"error":{"code":190}})")};
        return HttpResponse{200, toBytes(R"({"path":")" + request.url + "\"}")};
    };
    std::vector<std::string> answers;
    for (const char* path : {"me/albums", "/123/photos"}) {
        social->graphRequest(path, HttpMethod::Get, {},
                             run.pending([&answers](Result<std::string> answer) { answers.push_back(*answer); }));
    }
    run.settle();
    EXPECT_THAT(answers, ElementsAre(R"({"path":"https://graph.example/v2.0/me/albums"})",
                                     R"({"path":"https://graph.example/v2.0/123/photos"})"));
    EXPECT_THAT(fake.requests.back().headers, ElementsAre(Pair("Authorization", "Bearer TOKEN")));
    EXPECT_EQ(fake.requests.back().url.find("TOKEN"), std::string::npos);

    const auto sent = fake.requests.size();
    for (const char* escape : {"https://elsewhere.example/me", "//elsewhere.example/me", "../v1.0/me", "me#x"}) {
        EXPECT_EQ(ask(escape).error().code, ErrorCode::Invalid) << escape;
    }
    EXPECT_EQ(fake.requests.size(), sent);

    // A token that the service no longer takes ends the login.
    EXPECT_FALSE(ask("expired"));
    EXPECT_THAT(outcomes, ElementsAre(LoginOutcome::LoggedIn, LoginOutcome::LoggedOut));
    EXPECT_FALSE(social->loggedIn());
}

}  // namespace
}  // namespace varnelt::test
