/*
 * Checks how a login made in the user's browser comes back to the program: an address is compared
 * with the expected one, caught on a loopback port, and shown to the app as a page of a web view.
 * Browsers keep the fragment out of their requests, so a GET is answered with a page that reads
 * its own address, and the POST of that address is what counts as an arrival. The listeners ask
 * for port 0, so the port in use has to be read from redirectUrl() before anything can be sent to
 * it.
 */
#include "platform/host/redirect.h"

#include <gmock/gmock.h>

#include "platform/host/browser_web_view.h"
#include "platform/host/loopback_client.h"
#include "platform/input/touch.h"
#include "support/driver.h"

namespace varnelt::test {
namespace {

using testing::ElementsAre;
using testing::HasSubstr;
using testing::Pair;
using testing::StartsWith;

TEST(MatchRedirect, TakesOnlyTheExactAddressAndReadsItsParameters) {
    const std::string expected = "http://127.0.0.1:8765/login/done";
    // The first three begin with the whole expected address, so a plain prefix comparison would
    // take them. The others that are addresses differ in port, scheme, host, user name, path or
    // letter case.
    for (const char* other : {
             "http://127.0.0.1:8765/login/done.evil.example/?access_token=x",
             "http://127.0.0.1:8765/login/done/more#access_token=x",
             "http://127.0.0.1:8765/login/donex#access_token=x",
             "http://127.0.0.1:8766/login/done#access_token=x",
             "https://127.0.0.1:8765/login/done#access_token=x",
             "http://127.0.0.1.evil.example:8765/login/done#access_token=x",
             "http://evil@127.0.0.1:8765/login/done#access_token=x",
             "http://127.0.0.1:8765/login#access_token=x",
             "http://127.0.0.1:8765/Login/done",
             "not an address",
             "",
         }) {
        EXPECT_FALSE(matchRedirect(expected, other)) << other;
    }

    // Query parameters come first, then those of the fragment, in their written order. Both %20
    // and + become a space, %2B becomes a plus sign, and x without an equals sign is kept with an
    // empty value.
    const auto redirect =
        matchRedirect(expected, "http://127.0.0.1:8765/login/done?code=a%20b&x#access_token=t.k%2B1&state=s+1");
    ASSERT_TRUE(redirect);
    EXPECT_THAT(redirect->parameters,
                ElementsAre(Pair("code", "a b"), Pair("x", ""), Pair("access_token", "t.k+1"), Pair("state", "s 1")));
    EXPECT_EQ(redirect->parameter("access_token"), "t.k+1");
    // A parameter that did not come gives no value at all, which differs from x above, present but
    // empty.
    EXPECT_FALSE(redirect->parameter("error"));
    // Port 80 is the default of http, so spelled out or left out it is the same address.
    EXPECT_TRUE(matchRedirect("http://localhost:80/a", "http://localhost/a"));
}

TEST(RandomState, IsNeverTheSameTwice) {
    const std::string first = randomState();
    EXPECT_EQ(first.size(), 32);
    EXPECT_EQ(first.find_first_not_of("0123456789abcdef"), std::string::npos);
    EXPECT_NE(first, randomState());
}

TEST(RedirectCatcher, ListensOnlyOnThisMachine) {
    const TestRuntime run;
    // Refused in turn: https, a host that is not this machine, the wildcard address that would
    // listen on every interface, a query, a user name, and text that is no address.
    for (const char* address : {"https://127.0.0.1:0/done", "http://example.com:0/done", "http://0.0.0.0:0/done",
                                "http://127.0.0.1:0/done?x=1", "http://u@127.0.0.1:0/done", "done"}) {
        const auto catcher = RedirectCatcher::listen(address);
        ASSERT_FALSE(catcher) << address;
        EXPECT_EQ(catcher.error().code, ErrorCode::Invalid) << address;
    }
}

TEST(RedirectCatcher, HandsOverTheAddressThatTheBrowserArrivedAtFragmentIncluded) {
    TestRuntime run;
    auto catcher = RedirectCatcher::listen("http://127.0.0.1:0/instagram_login");
    ASSERT_TRUE(catcher);
    const std::string redirect = (*catcher)->redirectUrl();
    // Port 0 lets the system pick a free one, so the test cannot collide with whatever else is
    // listening.
    const int port = portOf(redirect);
    EXPECT_NE(port, 0);
    std::vector<std::string> arrived;
    (*catcher)->onArrival(run.pending([&](const Redirect& at) { arrived.push_back(at.location); }));

    // The browser's first visit gets the page that posts its own address back.
    const std::string page =
        askLoopback(run, port, "GET /instagram_login HTTP/1.1\r\nHost: 127.0.0.1:" + std::to_string(port) + "\r\n\r\n");
    EXPECT_THAT(page, StartsWith("HTTP/1.1 200"));
    EXPECT_THAT(page, HasSubstr("location.href"));
    EXPECT_THAT(page, HasSubstr("Cache-Control: no-store"));

    const std::string origin = "http://127.0.0.1:" + std::to_string(port);
    // Each refusal has its own status: 404 for another path, 400 for a posted address on another
    // port, 403 for a foreign origin, 413 for a declared length that is too large though no body
    // follows, 405 for another method and 421 for a foreign Host. The last two are accepted, one
    // from the catcher's own origin and one from the origin "null".
    const struct {
        std::string request;
        const char* status;
    } cases[] = {
        {"GET /elsewhere HTTP/1.1\r\n\r\n", "HTTP/1.1 404"},
        {postTo(port, "/instagram_login/x", redirect + "#access_token=a"), "HTTP/1.1 404"},
        {postTo(port, "/instagram_login", "http://127.0.0.1:1/instagram_login#access_token=a"), "HTTP/1.1 400"},
        {postTo(port, "/instagram_login", redirect + "#access_token=a", "http://evil.example"), "HTTP/1.1 403"},
        {"POST /instagram_login HTTP/1.1\r\nContent-Length: 99999999\r\n\r\n", "HTTP/1.1 413"},
        {"DELETE /instagram_login HTTP/1.1\r\n\r\n", "HTTP/1.1 405"},
        {"GET /instagram_login HTTP/1.1\r\nHost: evil.example:" + std::to_string(port) + "\r\n\r\n", "HTTP/1.1 421"},
        {postTo(port, "/instagram_login", redirect + "?x=1#access_token=a&state=s", origin), "HTTP/1.1 200"},
        {postTo(port, "/instagram_login", redirect + "#state=hidden", "null"), "HTTP/1.1 200"},
    };
    for (const auto& [request, status] : cases) EXPECT_THAT(askLoopback(run, port, request), StartsWith(status));
    // Neither the page request nor a refused request counts as an arrival; the two accepted posts
    // are reported in order, with query and fragment intact.
    EXPECT_THAT(arrived, ElementsAre(redirect + "?x=1#access_token=a&state=s", redirect + "#state=hidden"));

    // Once released, nobody listens there.
    catcher->reset();
    EXPECT_EQ(askLoopback(run, port, "GET /instagram_login HTTP/1.1\r\n\r\n"), "");
}

TEST(BrowserWebView, OpensTheBrowserCoversItsRectangleAndSeesTheRedirect) {
    TestRuntime run;
    Driver driver(run);
    const auto& launcher = run.fakes().launcher;
    const auto views = makeBrowserWebViews(launcher);
    // A host that is not loopback fails when the view is opened, before any page is loaded.
    EXPECT_EQ(views->open("http://login.example/done").error().code, ErrorCode::Invalid);

    auto opened = views->open("http://127.0.0.1:0/done");
    ASSERT_TRUE(opened);
    std::shared_ptr<WebView> view = *opened;
    std::vector<std::string> seen;
    // This fires for the login page itself once the browser was asked to open it, and again when
    // the redirect arrives; location() tells the two apart.
    view->addEventListener(WebView::PAGE_LOADED, run.pending([&] { seen.push_back(view->location()); }));
    view->addEventListener(WebView::LOAD_FAILED, run.pending([&](const Error&) { seen.push_back("failed"); }));
    const auto under = stage().addChild(std::make_shared<Sprite>());
    // The sprite fills 720 x 1280 while the view covers only the top 1140. The tap at y = 600
    // therefore stays with the view, and the one at y = 1200 reaches the sprite, which makes one
    // click.
    under->graphics().drawRect({0, 0, 720, 1280}, SolidPaint{});
    int touched = 0;
    under->addEventListener(CLICK, run.pending([&] { ++touched; }));
    view->setViewport({0, 0, 720, 1140});
    view->load("https://login.example/authorize?client_id=1");
    // load() reports nothing while it runs; the events come once the loop turns, so listeners may
    // react without being called from inside load().
    EXPECT_TRUE(seen.empty());
    run.settle();
    EXPECT_THAT(launcher->links, ElementsAre("https://login.example/authorize?client_id=1"));
    driver.see("The login page has opened in your web browser. Log in there; Varnelt goes on by itself.");
    driver.tap(Point{360, 600});
    driver.tap(Point{360, 1200});
    EXPECT_EQ(touched, 1) << "the rectangle takes the touches inside it";

    const int port = portOf(view->redirectUrl());
    askLoopback(run, port, postTo(port, "/done", view->redirectUrl() + "#access_token=abc&state=s"));
    EXPECT_THAT(seen, ElementsAre("https://login.example/authorize?client_id=1",
                                  view->redirectUrl() + "#access_token=abc&state=s"));
    EXPECT_EQ(matchRedirect(view->redirectUrl(), view->location())->parameter("access_token"), "abc");

    // A browser that cannot open: the address goes on the clipboard for the user's own, and the answer is still
    // caught; only with no clipboard either is the load reported failed.
    launcher->outcome = Error{ErrorCode::Unavailable, "no browser"};
    view->load("https://login.example/authorize?client_id=2");
    run.settle();
    EXPECT_EQ(seen.back(), "https://login.example/authorize?client_id=2");
    EXPECT_THAT(launcher->copiedTexts, ElementsAre("https://login.example/authorize?client_id=2"));
    driver.see(
        "No web browser could be opened for the login. Its address is on the clipboard: paste it into your web "
        "browser and log in there; Varnelt goes on by itself.");
    // The listener is the same one on the same port, so an answer from a browser that the user
    // opened by hand is caught as well.
    askLoopback(run, port, postTo(port, "/done", view->redirectUrl() + "#access_token=pasted&state=s"));
    EXPECT_EQ(matchRedirect(view->redirectUrl(), view->location())->parameter("access_token"), "pasted");

    // The launcher still fails from before, so now both ways of handing over the address are
    // closed.
    launcher->copyOutcome = Error{ErrorCode::Unavailable, "no clipboard"};
    view->load("https://login.example/authorize");
    run.settle();
    EXPECT_EQ(seen.back(), "failed");
    driver.see("No web browser could be opened for the login.");

    // The result in opened holds a second reference to the view. Both must go before the view's
    // message leaves the stage and its port closes.
    view.reset();
    opened = Error{};
    driver.absent("No web browser could be opened for the login.");
    EXPECT_EQ(askLoopback(run, port, "GET /done HTTP/1.1\r\n\r\n"), "");
}

}  // namespace
}  // namespace varnelt::test
