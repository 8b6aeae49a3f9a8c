// The signals of a logout or an interrupt in the middle of a heavy save, in the real program's window: the save
// finishes within the grace or is cancelled soon after, the program ends with status 0, and the picture is whole, old
// or new. A second signal ends the program at once.

#include <gtest/gtest.h>
#include <signal.h>

#include <chrono>
#include <cstdlib>
#include <thread>

#include "context/context.h"
#include "document/editor_proxy.h"
#include "support/app/app_test.h"
#include "support/app/whole_pictures.h"
#include "support/child_process.h"
#include "support/document/document_run.h"
#include "support/virtual_display.h"
#include "ui/dialogs/dialogs.h"

namespace varnelt::test {
namespace {

using Clock = std::chrono::steady_clock;

/// How heavy the picture is: callouts of 1,500 characters of words, which take seconds to draw at the output size. The
/// save takes longer than the time the signal is sent after, and may finish within the grace. A heavier one, which is
/// cancelled, is tried by hand:
///   VARNELT_HEAVY_CALLOUTS=120 build/release/app_tests --gtest_filter='RealWindowSaveSignal*'
std::size_t callouts() {
    const char* value = std::getenv("VARNELT_HEAVY_CALLOUTS");
    return value ? std::size_t(std::atoi(value)) : 60;
}
constexpr std::size_t CHARACTERS = 1500;
constexpr Duration SIGNAL_AFTER = 2s;
/// What the README promises: a save under way may finish within 3 s, and is then cancelled within 2 s.
constexpr Duration ENDED_WITHIN = 5s;
constexpr std::string_view TITLE = "Heavy";

double seconds(Clock::duration duration) {
    return std::chrono::duration<double>(duration).count();
}

class RealWindowSaveSignal : public AppTest {
protected:
    void SetUp() override {
        if (const std::string program = VirtualDisplay::missing(); !program.empty()) {
            GTEST_SKIP() << program << " is missing; scripts/setup installs it";
        }
        options.device = DESKTOP;
    }

    /// Saves the heavy picture in the app off screen, and notes on the way where a user taps to open it from MY STUFF
    /// and save it again: the taps that `startSaving` makes in the real window.
    void prepare() {
        start();
        driver().tap("skip");
        facade().sendNotification(document::INIT_EDITOR, {.templateBytes = calloutsOfWords(callouts(), CHARACTERS),
                                                          .title = std::string(TITLE)});
        driver().settle();
        driver().tap("SAVE");
        driver().tap("OK");
        while (ui::loadingBox().visible()) driver().wait(100ms);
        driver().settle();
        driver().see(std::string(TITLE));
        const auto& context = context::Context::instance();
        stage_ = {double(context.stageWidth()), double(context.stageHeight())};

        driver().back();  // the new picture's preview
        taps_.push_back(driver().rectOf("MY STUFF").center());
        taps_.push_back(driver().rectOf(std::string(TITLE)).center());
        driver().tap(std::string(TITLE));
        taps_.push_back(driver().rectOf("VIZUVER").center());
        driver().tap("VIZUVER");
        taps_.push_back(driver().rectOf("SAVE").center());
        driver().tap("SAVE");
        taps_.push_back(driver().rectOf("OK").center());
        stop();

        std::vector<std::string> problems;
        before_ = wholePictures(home(), problems);
        ASSERT_EQ(before_.size(), 1u) << testing::PrintToString(problems);
    }

    /// Starts the real program and taps its way to a save of the picture over itself, which is under way on return.
    void startSaving() {
        display_.emplace("1366x768x24");
        ASSERT_FALSE(display_->environment().empty()) << "Xvfb did not start";
        auto environment = display_->environment();
        environment["HOME"] = home().string();
        for (const char* variable : {"XDG_DATA_HOME", "XDG_CACHE_HOME", "XDG_CONFIG_HOME"}) environment[variable] = "";
        // The trace names each notification as it is sent, which tells the test how far the app has come.
        app_.emplace(std::vector<std::string>{"/bin/sh", "-c", "exec '" VARNELT_PROGRAM "' --trace 2>&1"},
                     ChildProcess::Options{.environment = environment});
        window_ = display_->findWindow("^Varnelt");
        ASSERT_FALSE(window_.empty()) << "the app shows no window";
        ASSERT_FALSE(app_->lineStartingWith("ApplicationFacadeRunGallery", 30s).empty()) << app_->seen();
        std::this_thread::sleep_for(1s);

        // What each tap leads to, where the trace tells.
        const std::vector<std::string> awaited{"", "", "TemplateProxyBuildComplete", "ApplicationFacadeSaveEditor",
                                               "SaveDialogPreviewSave"};
        for (std::size_t step = 0; step < taps_.size(); ++step) {
            tap(taps_[step]);
            if (!awaited[step].empty()) {
                ASSERT_FALSE(app_->lineStartingWith(awaited[step], 30s).empty()) << "after tap " << step << ":\n"
                                                                                 << app_->seen();
            } else {
                std::this_thread::sleep_for(2s);
            }
            // The screen that opens takes its taps once its tweens are over.
            if (step + 1 < taps_.size()) std::this_thread::sleep_for(1500ms);
        }
        saving_ = Clock::now();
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

    /// The picture is there and whole, however the save ended.
    void expectThePictureWhole() {
        std::vector<std::string> problems;
        EXPECT_EQ(wholePictures(home(), problems), before_) << testing::PrintToString(problems);
    }

    std::optional<VirtualDisplay> display_;
    std::optional<ChildProcess> app_;
    std::string window_;
    Size stage_;
    std::vector<Point> taps_;
    std::set<std::string> before_;
    Clock::time_point saving_;
};

TEST_F(RealWindowSaveSignal, ASignalTwoSecondsIntoAHeavySaveEndsItWithStatusZeroWithinFiveSeconds) {
    prepare();
    startSaving();
    std::this_thread::sleep_for(SIGNAL_AFTER);
    ::kill(app_->pid(), SIGTERM);
    const auto signalled = Clock::now();
    const auto outcome = app_->finish();
    const auto took = Clock::now() - signalled;
    EXPECT_EQ(outcome.status, 0) << app_->seen() << outcome.output;
    EXPECT_LT(took, ENDED_WITHIN) << seconds(took) << " s after the signal";
    // Whether it was cancelled or finished, for the record.
    std::cout << "ended " << seconds(took) << " s after the signal, " << seconds(signalled - saving_)
              << " s into the save; "
              << (outcome.output.find("Cancelling the save") != std::string::npos ? "cancelled" : "finished") << '\n';
    expectThePictureWhole();
}

TEST_F(RealWindowSaveSignal, ASecondSignalEndsItAtOnce) {
    prepare();
    startSaving();
    std::this_thread::sleep_for(SIGNAL_AFTER);
    ::kill(app_->pid(), SIGTERM);
    std::this_thread::sleep_for(500ms);
    ::kill(app_->pid(), SIGTERM);
    const auto signalled = Clock::now();
    const auto outcome = app_->finish();
    const auto took = Clock::now() - signalled;
    EXPECT_EQ(outcome.status, 0);
    EXPECT_LT(took, 500ms) << seconds(took) << " s after the second signal";
    expectThePictureWhole();
}

}  // namespace
}  // namespace varnelt::test
