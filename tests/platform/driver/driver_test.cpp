/*
 * Checks the driver that plays a user against the app, both through direct calls and through lines
 * of text handed to runCommands. Targets are found by type and index, label, picture name or
 * coordinates, and the views made here write each click they get into heard, so a test can tell
 * which view was really hit. Unless told otherwise, an action lets the app settle before it
 * returns. Errors are thrown as DriverError, and the first one ends a run of commands.
 */
#include <sstream>

#include "platform/display/bitmap.h"
#include "platform/input/touch_fixture.h"
#include "platform/time/tween.h"
#include "support/driver_commands.h"

namespace varnelt::test {
namespace {

using testing::ElementsAre;
using testing::HasSubstr;

// Has no behaviour of its own. Its type gives the commands a name to look for, as in "tap Cell 1".
class Cell : public Sprite {};

class Driving : public TouchFixture {
protected:
    // Makes a labelled 100 × 100 square that records its clicks as "click@" and its name. The
    // label is what the driver searches for; the name tells views apart in heard, even when
    // several share one label.
    std::shared_ptr<Cell> cell(Sprite& parent, const std::string& name, Point position, const std::string& label = {}) {
        const auto made = parent.addChild(std::make_shared<Cell>());
        made->setName(name);
        made->setLabel(label);
        made->setPosition(position);
        made->graphics().drawRect({0, 0, 100, 100}, SolidPaint{});
        record(*made, {CLICK});
        return made;
    }

    /// What the commands print, or else why they stopped.
    std::string commands(const std::string& lines) {
        std::istringstream input(lines);
        std::ostringstream output;
        try {
            runCommands(driver, input, output);
        } catch (const DriverError& error) {
            return error.what();
        }
        return output.str();
    }
};

// Indexes count from the top, so the view added last is Cell 0 and "third", added first, is Cell
// 2. The tree prints the other way round, from the bottom up. A line break in a label is matched
// and printed as a space.
TEST_F(Driving, EveryFormOfTargetFindsItsView) {
    cell(stage(), "third", {0, 200}, "Say\n\"cheese\"");
    cell(stage(), "second", {200, 0});
    BitmapData icon = *BitmapData::transparent(40, 40);
    icon.setName("gallery/open");
    // The picture itself records nothing; a tap on it is heard by the cell that holds it.
    cell(stage(), "first", {0, 8})->addChild(std::make_shared<Bitmap>(icon));

    EXPECT_EQ(
        commands("# a comment\n\ntap Cell 1\nhold \"Say \\\"cheese\\\"\" 600\ntap @gallery/open\ntap 250 50\ntree"),
        "Cell \"Say \"cheese\"\" 0,200 100x100\n"
        "Cell 200,0 100x100\n"
        "Cell 0,8 100x100\n"
        "  Bitmap @gallery/open 0,8 40x40\n");
    EXPECT_THAT(heard, ElementsAre("click@second", "click@third", "click@first", "click@second"));
    EXPECT_EQ(driver.find<Cell>(2)->name(), "third");
}

// Of several views with the same label, one that a finger can reach comes before one that is
// covered. Asking for the covered one by index still taps its place, and the shade on top gets the
// click.
TEST_F(Driving, ATargetThatAFingerCanReachWinsAndACoveredOneGetsNoTap) {
    cell(stage(), "covered", {0, 0}, "OK");
    record(*box(stage(), "shade", {0, 0, 720, 300}), {CLICK});
    const auto list = box(stage(), "list");
    list->setY(400);
    // Shows the rows 180 to 480 of the list. "clipped" ends at 100 and is not counted at all;
    // "peeping" spans 100 to 200, so just its last 20 rows show, and its middle is hidden. A tap
    // has to aim at the visible part.
    list->setScrollRect(Rect{0, 180, 100, 300});
    cell(*list, "clipped", {0, 0}, "OK");
    cell(*list, "peeping", {0, 100}, "OK");

    EXPECT_EQ(driver.count("OK"), 2);
    EXPECT_FALSE(driver.canReach({"OK", 1}));
    driver.tap("OK");
    driver.tap({"OK", 1});
    EXPECT_THAT(heard, ElementsAre("click@peeping", "click@shade"));
}

// absent() throws while the view shows, and see() throws while it does not. Each step hides the
// cell through its panel, by one means at a time, and undoes the step before; at 720 the panel
// starts just past the right edge.
TEST_F(Driving, WhatIsHiddenTransparentOrOffTheStageIsAbsent) {
    const auto panel = box(stage(), "panel");
    cell(*panel, "cell", {0, 0}, "Here");
    EXPECT_THROW(driver.absent("Here"), DriverError);
    panel->setAlpha(0);
    driver.absent("Here");
    panel->setAlpha(1);
    panel->setX(720);
    driver.absent("Here");
    panel->setX(0);
    panel->setVisible(false);
    EXPECT_THROW(driver.see("Here"), DriverError);
}

TEST_F(Driving, ActionsSettleUnlessToldNotTo) {
    const auto slider = cell(stage(), "slider", {0, 0});
    // The goal is worked out at the time of the click: 200 for the first tap, 400 for the second.
    // With settling off, half of the one-second tween leaves the slider somewhere between the two.
    slider->addEventListener(CLICK, run.pending([&] { Tween::to(*slider, 1s, {.x = slider->x() + 200}); }));
    driver.tap(*slider);
    EXPECT_EQ(slider->x(), 200);
    driver.setAutoSettle(false);
    driver.tap(*slider);
    driver.wait(500ms);
    EXPECT_THAT(slider->x(), testing::AllOf(testing::Gt(200), testing::Lt(400)));
}

// A pick made before any dialog is kept for the next one and used up by it, so the second request
// has to wait for "/late.jpg". Going back answers the third with no file at all.
TEST_F(Driving, APickAnswersBeforeOrAfterTheDialogOpensAndBackCancelsIt) {
    const auto ask = [&] {
        host().filePicker->pickPhoto(
            run.pending([&](Picked picked) { heard.push_back(picked->value_or("none").string()); }));
    };
    driver.pick("/early.jpg");
    ask();
    ask();
    driver.pick("/late.jpg");
    ask();
    driver.back();
    EXPECT_THAT(heard, ElementsAre("/early.jpg", "/late.jpg", "none"));
}

// The app must never hear an answer inside the call that asked for it.
TEST_F(Driving, TheFakesOfTheOnlineServicesRecordEachCallAndAnswerOnALaterTurn) {
    const Fakes& fakes = run.fakes();
    const auto note = [&](std::string what) { return run.pending([&, what] { heard.push_back(what); }); };
    const auto ask = [&](std::string url) {
        host().http->send({.url = url}, run.pending([&, url](Result<HttpResponse> answer) {
            heard.push_back(url + (answer ? " " + std::to_string(answer->status) : " failed"));
        }));
    };
    // Sent before a server is set, so it fails. Setting one below does not rescue it, although the
    // answer has not been delivered yet.
    ask("https://a.invalid/offline");
    fakes.http->server = [](const HttpRequest& request) -> std::optional<Result<HttpResponse>> {
        // No value means that no answer ever comes. The request is still recorded, which is why
        // three are counted but two are heard.
        if (request.url.ends_with("silent")) return std::nullopt;
        return HttpResponse{401, toBytes("no")};
    };
    ask("https://a.invalid/silent");
    ask("https://a.invalid/refused");

    const auto view =
        std::dynamic_pointer_cast<FakeWebView>(*host().webViews->open(std::string(FakeWebView::REDIRECT)));
    view->addEventListener(WebView::PAGE_LOADED, note("loaded"));
    view->load("https://a.invalid/login");
    view->arrive(view->redirectUrl() + "#token");

    auto& social = *host().social;
    social.addEventListener(SocialExtension::LOGIN_CHANGED, run.pending([&](LoginOutcome outcome) {
        heard.push_back(outcome == LoginOutcome::LoggedIn ? "in" : "not in");
    }));
    // This login comes before initialise(), so it is answered with a failure; the same call
    // afterwards succeeds. Both are recorded.
    social.login("photos");
    social.initialise({.applicationId = "app"});
    social.login("photos");
    // Nothing may have been heard yet: the answers wait for the loop, which first runs in
    // settle().
    EXPECT_TRUE(heard.empty());

    run.settle();
    EXPECT_THAT(heard, ElementsAre("https://a.invalid/offline failed", "https://a.invalid/refused 401", "loaded",
                                   "loaded", "not in", "in"));
    EXPECT_EQ(fakes.http->requests.size(), 3);
    EXPECT_EQ(view->location(), std::string(FakeWebView::REDIRECT) + "#token");
    EXPECT_TRUE(social.loggedIn());
    EXPECT_THAT(fakes.social->logins, ElementsAre("photos", "photos"));
}

TEST_F(Driving, TheFirstBadCommandStopsTheRestAndSaysWhy) {
    cell(stage(), "cell", {0, 0});
    const std::pair<std::string, std::string> cases[] = {
        {"jump", "no such command"},    {"tap 5", "missing"},
        {"wait soon", "not a number"},  {"wait -1", "backwards"},
        {"see \"open", "not closed"},   {"see Cell 1", "Cell 1 is not on screen"},
        {"release", "not down"},        {"settle now", "too many"},
        {"tap 900 5", "not on screen"}, {"shot \"/no/such/folder.png\"", "cannot write"},
    };
    for (const auto& [line, reason] : cases) {
        EXPECT_THAT(commands("settle\n" + line + "\ntap Cell 0"),
                    testing::AllOf(HasSubstr("line 2: " + line), HasSubstr(reason)));
    }
    EXPECT_TRUE(heard.empty());
}

}  // namespace
}  // namespace varnelt::test
