/*
 * Plays a random person against the whole app and throws, with the latest actions in the message,
 * when something breaks. runMonkey() starts the app and lets a Monkey act until the asked number
 * of actions is done, starting the app again whenever it was left. It then finds its way back to
 * the create screen with returnToCreate() and opens the saved pictures that are not animated in
 * the editor, one by one. The choices of each start follow from a seed drawn from the one in the
 * options.
 */
#include "support/app/monkey.h"

#include <fstream>
#include <sstream>
#include <stdexcept>

#include "catalog/content/saved_pictures.h"
#include "gallery/previews/previews.h"
#include "platform/display/stage.h"
#include "platform/image/codecs.h"
#include "support/app/app_run.h"
#include "support/online/gallery_server.h"
#include "support/online/online_world.h"

namespace varnelt::test {
namespace {

// How many actions a failure's message can list.
constexpr std::size_t REMEMBERED = 40;
/// The screens whose coming is counted, looked for every few actions.
const char* const SCREENS[] = {"HomeView",           "VaRidevoView",     "HelpView",         "EditorView",
                               "ZeVevuzPreviewView", "ModalDialogView",  "CutoutSourceView", "CutoutPanel",
                               "OnlineGalleryTab",   "SearchOnlineView", "CutoutOnlineView", "OnlineCutoutBigView"};
// A screen's recorded number is thus a multiple of five, at or after its real coming, and one that
// comes and goes between two looks is missed.
constexpr int LOOK_EVERY = 5;
constexpr int STEPS_TO_CREATE = 40;
/// How long a person waits for a loading box to go away before calling it stuck.
constexpr Duration PATIENCE = 60s;
/// What a person types into a caption, and what a careless one does.
constexpr std::string_view TYPED[] = {
    "HELLO", "when the code compiles", "\n", "\b\b\b", "ÄÖÜ ßø 😀", "a\nb\nc", "0123456789", "      ", "\"<&>'"};
/// What closes whatever covers the screen, tried in order when the back key changes nothing.
const char* const CLOSERS[] = {"OK", "Close", "Cancel", "skip"};
const char* const CLOSING_IMAGES[] = {"gallery/close_help_button", "gallery/large-close-button",
                                      "editor/layer-order-close"};

// Fractions are cut off, so a noted point names the pixel and not the exact position: 12.7 is
// written as 12.
std::string describePoint(Point point) {
    std::ostringstream text;
    text << int(point.x) << ' ' << int(point.y);
    return text.str();
}

Path writePhoto(const Path& home) {
    const Path photo = home / "monkey-photo.jpg";
    const auto picture = BitmapData::opaque(900, 700, 0x3C6E9A);
    // A picture that could not be made hands its error on as the JPEG's, so the one check below
    // covers both.
    const auto jpeg = picture ? encodeJpeg(*picture, 85) : Result<Bytes>(picture.error());
    std::ofstream file(photo, std::ios::binary);
    if (!jpeg || !file.write(reinterpret_cast<const char*>(jpeg->data()), std::streamsize(jpeg->size()))) {
        throw std::runtime_error("cannot write the monkey's photo");
    }
    return photo;
}

}  // namespace

Monkey::Monkey(TestRuntime& run, Driver& driver, std::uint64_t seed, Path photo)
    : run_(run), driver_(driver), random_(seed), photo_(std::move(photo)) {}

// Oldest first, so the action that was under way stands last.
std::string Monkey::recent() const {
    std::string lines;
    for (const std::string& action : recent_) lines += action + "\n";
    return lines;
}

void Monkey::note(std::string action) {
    // Counts by the first word: "tap 120 40" goes under "tap". Without a space, as in "back", the
    // whole text is the key. This must come before the text is moved away.
    counts_[action.substr(0, action.find(' '))]++;
    recent_.push_back(std::move(action));
    if (recent_.size() > REMEMBERED) recent_.pop_front();
}

Point Monkey::anywhere() {
    return {uniform(0, stage().stageWidth()), uniform(0, stage().stageHeight())};
}

// Picks a point on something that can be reached now, so that most actions hit a view and not
// empty ground. One time in ten, or when nothing is reachable, it takes any point of the stage.
Point Monkey::somewhere() {
    std::vector<Sighting> reachable;
    for (Sighting& sighting : surveyScreen()) {
        // Views less than a pixel wide or high offer nothing to aim at.
        if (sighting.rect.width >= 1 && sighting.rect.height >= 1 && test::reachable(sighting)) {
            reachable.push_back(std::move(sighting));
        }
    }
    if (reachable.empty() || chance(0.1)) return anywhere();
    // The remainder keeps the index in range even if the draw gives the upper bound itself.
    const Sighting& chosen = reachable[std::size_t(uniform(0, double(reachable.size()))) % reachable.size()];
    const Rect& rect = chosen.rect;
    // Mostly near the middle, as people aim; sometimes at the very edge.
    const double spread = chance(0.8) ? 0.25 : 0.5;
    // On a rectangle 100 px wide, a spread of 0.25 gives points from 25 to 75, and 0.5 the full
    // width.
    return {rect.x + rect.width * (0.5 + uniform(-spread, spread)),
            rect.y + rect.height * (0.5 + uniform(-spread, spread))};
}

// Does one random action. It is noted before it is carried out, so the history also holds an
// action that throws.
void Monkey::act() {
    // Set anew for each action, since the last branch below may have switched it for the next one.
    driver_.setAutoSettle(waiting_);
    // A DriverError ends here and the action still counts as done; other exceptions go on to
    // runMonkey(), which reports them.
    try {
        if (run_.fakes().picker->open() && chance(0.7)) {
            // A file dialog, library or camera may be waiting for an answer; most of the time it gets the photo.
            const bool cancel = chance(0.25);
            note(cancel ? "pick \"\"" : "pick \"" + photo_.string() + "\"");
            driver_.pick(cancel ? Path{} : photo_);
            return;
        }
        // The limits are running totals, so a branch's share is the difference to the limit before
        // it: a hold takes 45 to 50, or 5 in 100. Raising one limit alone takes from the next
        // branch.
        const double roll = uniform(0, 100);
        if (roll < 38) {
            const Point at = somewhere();
            note("tap " + describePoint(at));
            driver_.tap(at);
        } else if (roll < 45) {
            const Point at = somewhere();
            note("doubletap " + describePoint(at));
            driver_.doubleTap(at);
        } else if (roll < 50) {
            const Point at = somewhere();
            const auto duration = std::chrono::milliseconds(int(uniform(300, 1500)));
            note("hold " + describePoint(at) + " " + std::to_string(duration.count()));
            driver_.hold(at, duration);
        } else if (roll < 64) {
            const Point from = somewhere();
            // Half of the drags end anywhere on the stage, the others within 200 px of their start
            // in each direction, which may lie beyond the stage.
            const Point to = chance(0.5) ? anywhere() : Point{from.x + uniform(-200, 200), from.y + uniform(-200, 200)};
            const auto duration = std::chrono::milliseconds(int(uniform(40, 900)));
            note("drag " + describePoint(from) + " " + describePoint(to) + " " + std::to_string(duration.count()));
            driver_.drag(from, to, duration);
        } else if (roll < 71) {
            const Point center = somewhere();
            const double scale = uniform(0.3, 3), degrees = uniform(-90, 90);
            note("pinch " + describePoint(center) + " " + std::to_string(scale) + " " + std::to_string(degrees));
            driver_.pinch(center, scale, degrees);
        } else if (roll < 78) {
            const std::string_view text = TYPED[std::size_t(uniform(0, std::size(TYPED))) % std::size(TYPED)];
            note("type \"" + std::string(text) + "\"");
            driver_.type(text);
        } else if (roll < 88) {
            note("back");
            driver_.back();
        } else if (roll < 95) {
            const auto duration = std::chrono::milliseconds(int(uniform(0, 1200)));
            note("wait " + std::to_string(duration.count()));
            driver_.wait(duration);
        } else {
            // Stretches of actions that do not wait for the loads and tweens that they start.
            waiting_ = !waiting_;
            note(waiting_ ? "settle" : "# hurry");
            // What the hurried actions left under way is finished before the next action.
            if (waiting_) driver_.settle();
        }
    } catch (const DriverError&) {
        // The screen moved on under the finger, or there was nothing to type into: a person would try again.
    }
}

bool onCreateScreen(const Driver& driver) {
    return driver.canReach(Target::view("HomeView")) || driver.canReach("Image sources:");
}

// Does one thing in each pass and then looks again, since any tap may change the screen. The order
// matters: known boxes and buttons are dealt with first, then the back key is tried, and the
// closers come last. Gives false if the steps run out elsewhere.
bool returnToCreate(Driver& driver) {
    driver.setAutoSettle(true);
    driver.settle();
    Duration waited{};
    for (int step = 0; step < STEPS_TO_CREATE && !onCreateScreen(driver); ++step) {
        try {
            // A save or a load under way: its box takes no key, and a person waits for it, though not for ever.
            if (driver.sees(Target::view("ModalLoadingView")) && waited < PATIENCE) {
                driver.wait(1s);
                waited += 1s;
                // Takes the step back, so waiting is free for as long as patience lasts. The
                // seconds add up over all loading boxes of this call; once 60 are spent, a box
                // that stays uses up steps like any other screen.
                --step;
                continue;
            }
            if (driver.sees("Do you wish to exit Varnelt? Any unsaved progress will be lost!")) {
                // Must come before the branch that taps OK, as agreeing to this question would
                // leave the app.
                driver.tap("Cancel");
                continue;
            }
            // The request to rate the app, which the key passes by; then another tab of the gallery, under which the
            // key would ask to leave.
            if (driver.canReach("LATER")) {
                driver.tap("LATER");
                continue;
            }
            if (driver.canReach("CREATE")) {
                driver.tap("CREATE");
                continue;
            }
            // The editor asks before it lets go of the work.
            if (driver.sees(Target::view("ModalDialogView")) && driver.canReach("OK")) {
                driver.tap("OK");
                continue;
            }
            // The key gives no answer of its own, so the tree before and after shows whether it
            // did anything.
            const std::string before = driver.tree();
            driver.back();
            if (driver.tree() != before) continue;
            // Allows one tap in each pass, as the first may already have changed what the other
            // closers would hit.
            bool tapped = false;
            for (const char* label : CLOSERS) {
                if (!tapped && driver.canReach(label)) {
                    driver.tap(label);
                    tapped = true;
                }
            }
            for (const char* image : CLOSING_IMAGES) {
                if (!tapped && driver.canReach(Target::image(image))) {
                    driver.tap(Target::image(image));
                    tapped = true;
                }
            }
            // Nothing to press: a second may let something finish, and the step is spent.
            if (!tapped) driver.wait(1s);
        } catch (const DriverError&) {
        }
    }
    // Asked again because the last permitted step may be the one that arrived.
    return onCreateScreen(driver);
}

MonkeyOutcome runMonkey(const MonkeyRun& options) {
    // Made once, outside the loop, so that saved work is still there after a restart.
    TemporaryFolder home;
    const Path photo = writePhoto(home.path());
    // The online gallery and the social sources answer from this machine, so that their screens fill.
    GalleryServer server;
    TestOptions start{.device = options.device, .home = home.path()};
    // Changes the options before the first start, so each restart uses the same server.
    pointAt(server, home.path(), start);
    MonkeyOutcome outcome;
    std::mt19937_64 seeds(options.seed);
    const std::string name = std::string(options.device.name) + " with seed " + std::to_string(options.seed);
    auto fail = [&](const std::string& problem, const Monkey* monkey) {
        // The catch at the end knows these messages by their first words, "The monkey"; change
        // both together.
        throw std::runtime_error("The monkey on a " + name + ": " + problem +
                                 (monkey ? "\nIts last actions:\n" + monkey->recent() : ""));
    };

    // Counts over all restarts, so leaving the app does not add actions.
    int done = 0;
    while (true) {
        auto app = std::make_unique<AppRun>(start);
        // Declared after the app it works on, so it is destroyed before it.
        Monkey monkey(app->runtime, app->driver, seeds(), photo);
        try {
            while (done < options.actions && !runtime().exitStatus()) {
                monkey.act();
                if (++done % LOOK_EVERY == 0) {
                    for (const char* screen : SCREENS) {
                        if (!outcome.reached.contains(screen) && app->driver.sees(Target::view(screen))) {
                            outcome.reached[screen] = done;
                        }
                    }
                }
                // The remainder is taken first, so progressEvery must not be 0 even when no
                // progress function is given.
                if (done % options.progressEvery == 0 && options.progress) {
                    options.progress(name + ": " + std::to_string(done) + " actions");
                }
            }
        } catch (const std::exception& problem) {
            fail(problem.what(), &monkey);
        }
        // Added up here because the counts end with this monkey, while the outcome covers all
        // starts.
        for (const auto& [action, count] : monkey.counts()) outcome.counts[action] += count;
        if (done < options.actions) {
            // It left the app through the exit question; a person would start it again.
            ++outcome.restarts;
            if (options.progress) options.progress(name + ": the app was left; starting it again");
            // Ends the pass, which destroys the monkey and the old app before a new one is made.
            continue;
        }

        Driver& driver = app->driver;
        try {
            if (!returnToCreate(driver)) {
                const Path shot =
                    std::filesystem::temp_directory_path() / ("varnelt-monkey-" + std::string(options.device.name) +
                                                              "-" + std::to_string(options.seed) + ".png");
                // Taken before failing, so the file exists when the message names it.
                driver.shot(shot);
                fail("neither the back key nor a button leads to the create screen from this screen (" + shot.string() +
                         "):\n" + driver.tree(),
                     &monkey);
            }
            const auto pictures = app->application.facade().retrieveProxy<catalog::VaRidevoAssetsProxy>();
            // A list of its own, so what happens to the app's list while pictures are opened does
            // not disturb the loop. Without the proxy there is nothing to open.
            const auto saved = pictures ? pictures->all() : catalog::VaRidevoAssetsProxy::Models{};
            for (const auto& picture : saved) {
                if (picture->animated()) continue;
                app->application.facade().sendNotification(gallery::ZE_VEVUZ_PREVIEW_VIZUVER, picture);
                driver.settle();
                // A dialog counts as a failure even if the editor is there too.
                if (!driver.sees(Target::view("EditorView")) || driver.sees(Target::view("ModalDialogView"))) {
                    fail(
                        "the saved picture " + picture->gid() + " does not open in the editor again:\n" + driver.tree(),
                        &monkey);
                }
                ++outcome.reopened;
                // Each picture starts from the create screen, so the editor must be left before
                // the next.
                if (!returnToCreate(driver))
                    fail("the editor of a saved picture cannot be left\n" + driver.tree(), &monkey);
            }
        } catch (const std::runtime_error& problem) {
            // Messages from fail() already carry the seed and the actions and pass unchanged;
            // others get them here.
            if (std::string_view(problem.what()).starts_with("The monkey")) throw;
            fail(problem.what(), &monkey);
        }
        return outcome;
    }
}

}  // namespace varnelt::test
