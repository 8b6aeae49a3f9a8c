// The signals of a logout or an interrupt in the middle of a heavy save, in the real program's window: the save
// finishes within the grace or is cancelled soon after, the program ends with status 0, and the picture is whole, old
// or new. A second signal ends the program at once. The heaviest saves are of an animation, which is cancelled, and of
// a still picture of long callouts saved over itself, which finishes.

#include <gtest/gtest.h>
#include <signal.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <thread>

#include "context/context.h"
#include "document/editor_proxy.h"
#include "document/package/package_bounds.h"
#include "platform/storage/zip_archive.h"
#include "support/app/app_test.h"
#include "support/app/whole_pictures.h"
#include "support/child_process.h"
#include "support/document/document_run.h"
#include "support/virtual_display.h"
#include "ui/dialogs/dialogs.h"

namespace varnelt::test {
namespace {

using Clock = std::chrono::steady_clock;

/// A heavy picture to save, and when into its save the first signal comes.
struct Heavy {
    /// The picture's title.
    std::string name;
    Bytes package;
    /// Saved as a new picture from a template of the catalogue, whose package it takes the place of; else saved
    /// once, opened again from MY STUFF and saved over itself.
    bool fromTemplate = false;
    Duration signalAfter = 2s;
};

int fromEnvironment(const char* name, int fallback) {
    const char* value = std::getenv(name);
    return value ? std::atoi(value) : fallback;
}

/// The heaviest save of an animation that opens: as many frames as a template may have, each as large as the largest
/// sheet that is read whole lets them be (a larger one arrives reduced, and its frames no longer fit it). Each frame
/// is captured on a frame step of its own, 2 s in all, then quantised and compressed, and the first ten make the tile
/// sheet; the save takes longer than the time the signal comes after. The animation is made from the catalogue's
/// animated template, which the test makes that heavy. Other frames are tried by hand:
///   VARNELT_HEAVY_FRAMES=7 VARNELT_HEAVY_SIDE=2048 build/release/app_tests --gtest_filter='*RealWindowSaveSignal*'
Heavy heaviestAnimation() {
    return {.name = "Animation",
            .package = animationOfFrames(fromEnvironment("VARNELT_HEAVY_FRAMES", document::PackageBounds::MAX_FRAMES),
                                         fromEnvironment("VARNELT_HEAVY_SIDE", 1200)),
            .fromTemplate = true};
}

/// The heaviest still picture: as many callouts of the longest text as the bound on all texts lets them hold beside the
/// template's other caption, so nine. Its save is shorter than the time the signal comes after, so that signal comes
/// as soon as the save has begun; it finishes within the grace.
Heavy heaviestStill() {
    return {.name = "Callouts",
            .package = calloutsOfWords(document::PackageBounds::MAX_CHARACTERS / document::PackageBounds::MAX_TEXT - 1,
                                       document::PackageBounds::MAX_TEXT),
            .signalAfter = 0s};
}

/// The animated template's packages, one for each layout.
const std::vector<std::string> TEMPLATE_LAYOUTS{"4002.zip", "4002_p.zip", "4002_l.zip"};

/// What the README promises: a save under way may finish within 3 s, and is then cancelled within 2 s.
constexpr Duration ENDED_WITHIN = 5s;
/// What the trace says once a save has put its picture in place, and when the app hears a signal.
constexpr std::string_view SAVED = "ApplicationFacadeEditorToGallery";
constexpr std::string_view ASKED = "Asked to end";
constexpr std::string_view CANCELLED = "Cancelling the save";

double seconds(Clock::duration duration) {
    return std::chrono::duration<double>(duration).count();
}

/// A picture is made only when its test runs: the animation takes seconds to make.
struct HeavyKind {
    std::string_view name;
    Heavy (*make)();
};
void PrintTo(const HeavyKind& kind, std::ostream* out) {
    *out << kind.name;
}
const HeavyKind ANIMATION{"Animation", &heaviestAnimation};
const HeavyKind CALLOUTS{"Callouts", &heaviestStill};

class RealWindowSaveSignal : public RealWindowAppTest {
protected:
    /// Goes the heavy picture's road in the app off screen, up to the tap on OK that starts its save, and notes where
    /// each tap lands and what the trace then says: the taps that `startSaving` makes in the real window.
    void prepare(const HeavyKind& kind) {
        start();
        heavy_ = kind.make();
        driver().tap("skip");
        const auto& context = context::Context::instance();
        stage_ = {double(context.stageWidth()), double(context.stageHeight())};
        heavy_.fromTemplate ? toTheTemplate() : toThePictureSavedOnce();
        awaitSight("SAVE");
        step("SAVE", "ApplicationFacadeSaveEditor");
        steps_.push_back({driver().rectOf("OK").center(), "SaveDialogPreviewSave"});
        if (heavy_.fromTemplate) program_ = installedWithTheHeavyTemplate();
        stop();

        std::vector<std::string> problems;
        before_ = wholePictures(home(), problems);
        ASSERT_TRUE(problems.empty()) << testing::PrintToString(problems);
        ASSERT_EQ(before_.size(), heavy_.fromTemplate ? 0u : 1u);
    }

    /// The animated template's packages, each layout's, are the heavy one; it is opened on a sample picture.
    void toTheTemplate() {
        const Path folder = storage() / "resources/assets/templates/4002";
        for (const std::string& layout : TEMPLATE_LAYOUTS) {
            ASSERT_TRUE(files().writeAtomically(folder / layout, heavy_.package));
        }
        step("Nosy Neighbours", "");
        step("Template 4002", "SelectTemplateViewSelect");
        step(Target::image("gallery/template-square"), "TemplateProxyBuildComplete");
        awaitSight("NEXT");
        step("NEXT", "");
    }

    /// Saves the picture as new, and opens it again from MY STUFF.
    void toThePictureSavedOnce() {
        facade().sendNotification(document::INIT_EDITOR, {.templateBytes = heavy_.package, .title = heavy_.name});
        awaitSight("SAVE");
        driver().tap("SAVE");
        driver().tap("OK");
        while (ui::loadingBox().visible()) driver().wait(100ms);
        driver().settle();
        driver().see(heavy_.name);
        driver().back();  // the new picture's preview
        step("MY STUFF", "");
        step(heavy_.name, "");
        step("VIZUVER", "TemplateProxyBuildComplete");
    }

    /// The program with an artwork archive of its own, whose animated template is the heavy one: the app puts back
    /// any artwork that differs from what it ships, so that is where the template must come from.
    std::string installedWithTheHeavyTemplate() {
        const Path built = VARNELT_PROGRAM;
        const Path installed = home() / "installed";
        std::filesystem::create_directories(installed / "share");
        std::filesystem::copy(built.parent_path() / "share/varnelt", installed / "share/varnelt",
                              std::filesystem::copy_options::recursive);
        std::filesystem::copy_file(built, installed / built.filename());
        const Path archive = installed / "share/varnelt/assets/assets.zip";
        auto assets = ZipArchive::openFile(archive);
        if (!assets) throw std::runtime_error(assets.error().message);
        for (const std::string& layout : TEMPLATE_LAYOUTS)
            assets->put("assets/templates/4002/" + layout, heavy_.package);
        if (auto written = files().writeAtomically(archive, *assets->serialize()); !written) {
            throw std::runtime_error(written.error().message);
        }
        return (installed / built.filename()).string();
    }

    /// Notes where `target` is, and taps it.
    void step(const Target& target, std::string awaited) {
        steps_.push_back({driver().rectOf(target).center(), std::move(awaited)});
        driver().tap(target);
    }

    /// A large animation takes a while to open, on a worker.
    void awaitSight(const std::string& text) {
        for (int tick = 0; tick < 600 && !driver().sees(text); ++tick) driver().wait(100ms);
        driver().see(text);
    }

    /// Starts the real program and taps its way to the heavy picture's save, which is under way on return.
    void startSaving() {
        display_.emplace("1366x768x24");
        ASSERT_FALSE(display_->environment().empty()) << "Xvfb did not start";
        auto environment = display_->environment();
        environment["HOME"] = home().string();
        for (const char* variable : {"XDG_DATA_HOME", "XDG_CACHE_HOME", "XDG_CONFIG_HOME"}) environment[variable] = "";
        // The trace names each notification as it is sent, which tells the test how far the app has come.
        app_.emplace(std::vector<std::string>{"/bin/sh", "-c", "exec '" + program_ + "' --trace 2>&1"},
                     ChildProcess::Options{.environment = environment});
        window_ = display_->findWindow("^Varnelt");
        ASSERT_FALSE(window_.empty()) << "the app shows no window";
        ASSERT_FALSE(app_->lineStartingWith("ApplicationFacadeRunGallery", 30s).empty()) << app_->seen();
        std::this_thread::sleep_for(1s);

        for (std::size_t step = 0; step < steps_.size(); ++step) {
            tap(steps_[step].at);
            // What the tap leads to, where the trace tells.
            if (const std::string& awaited = steps_[step].awaited; !awaited.empty()) {
                ASSERT_FALSE(app_->lineStartingWith(awaited, 60s).empty()) << "after tap " << step << ":\n"
                                                                           << app_->seen();
            } else {
                std::this_thread::sleep_for(2s);
            }
            // The screen that opens takes its taps once its tweens are over.
            if (step + 1 < steps_.size()) std::this_thread::sleep_for(1500ms);
        }
        saving_ = Clock::now();
    }

    /// Signals the app after `after`, with its save still under way: it has not said that the picture is in place.
    Clock::time_point signal(Duration after) {
        std::this_thread::sleep_for(after);
        EXPECT_TRUE(app_->lineStartingWith(SAVED, 50ms).empty())
            << "the save was over " << seconds(Clock::now() - saving_) << " s into it";
        ::kill(app_->pid(), SIGTERM);
        return Clock::now();
    }

    /// Where the stage shows in the window, between bars where their shapes differ.
    void tap(Point onStage) const {
        const Rect window = display_->windowGeometry(window_);
        const double scale = std::min(window.width / stage_.width, window.height / stage_.height);
        const Point spot{onStage.x * scale + (window.width - stage_.width * scale) / 2,
                         onStage.y * scale + (window.height - stage_.height * scale) / 2};
        display_->xdotool(
            {"mousemove", "--window", window_, std::to_string(int(spot.x)), std::to_string(int(spot.y)), "click", "1"});
    }

    /// The picture is there and whole, old or new, however the save ended; a new one is there whole or not at all.
    void expectThePictureWhole() {
        std::vector<std::string> problems;
        const std::set<std::string> after = wholePictures(home(), problems);
        EXPECT_TRUE(problems.empty()) << testing::PrintToString(problems);
        EXPECT_TRUE(std::ranges::includes(after, before_));
        EXPECT_LE(after.size(), before_.size() + (heavy_.fromTemplate ? 1 : 0));
    }

    Heavy heavy_;
    std::string program_ = VARNELT_PROGRAM;
    std::optional<VirtualDisplay> display_;
    std::optional<ChildProcess> app_;
    std::string window_;
    Size stage_;
    struct Step {
        Point at;
        std::string awaited;
    };
    std::vector<Step> steps_;
    std::set<std::string> before_;
    Clock::time_point saving_;
};

class RealWindowSaveSignalOf : public RealWindowSaveSignal, public testing::WithParamInterface<HeavyKind> {};

TEST_P(RealWindowSaveSignalOf, ASignalDuringAHeavySaveEndsItWithStatusZeroWithinFiveSeconds) {
    prepare(GetParam());
    startSaving();
    const auto signalled = signal(heavy_.signalAfter);
    const auto outcome = app_->finish();
    const auto took = Clock::now() - signalled;
    EXPECT_EQ(outcome.status, 0) << app_->seen() << outcome.output;
    EXPECT_LT(took, ENDED_WITHIN) << seconds(took) << " s after the signal";

    // The app heard the signal with the save under way, and then either finished it or cancelled it.
    const std::string trace = app_->seen() + outcome.output;
    const auto asked = trace.find(ASKED);
    ASSERT_NE(asked, std::string::npos) << trace;
    const auto saved = trace.find(SAVED);
    EXPECT_TRUE(saved == std::string::npos || saved > asked) << "the save was over before the signal was heard";
    const bool cancelled = trace.find(CANCELLED, asked) != std::string::npos;
    EXPECT_NE(cancelled, saved != std::string::npos) << "the save neither finished nor was cancelled:\n" << trace;
    std::cout << heavy_.name << ": ended " << seconds(took) << " s after the signal, sent "
              << seconds(signalled - saving_) << " s into the save; " << (cancelled ? "cancelled" : "finished") << '\n';
    expectThePictureWhole();
}

/// The longer save, so that it is still under way at the second signal.
TEST_F(RealWindowSaveSignal, ASecondSignalEndsItAtOnce) {
    prepare(ANIMATION);
    startSaving();
    signal(heavy_.signalAfter);
    const auto signalled = signal(500ms);
    const auto outcome = app_->finish();
    const auto took = Clock::now() - signalled;
    EXPECT_EQ(outcome.status, 0);
    EXPECT_LT(took, 500ms) << seconds(took) << " s after the second signal";
    std::cout << heavy_.name << ": ended " << seconds(took) << " s after the second signal, sent "
              << seconds(signalled - saving_) << " s into the save\n";
    expectThePictureWhole();
}

INSTANTIATE_TEST_SUITE_P(Heavy, RealWindowSaveSignalOf, testing::Values(ANIMATION, CALLOUTS),
                         [](const testing::TestParamInfo<HeavyKind>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace varnelt::test
