// A real window on a virtual X server, worked from outside as a user would: the real mouse, wheel and keyboard.
// The probe program writes what reached its stage; see tests/drive/window_probe.cpp.

#include <gmock/gmock.h>
#include <unistd.h>

#include <fstream>
#include <sstream>
#include <thread>

#include "platform/core/geometry.h"
#include "support/child_process.h"
#include "support/virtual_display.h"

namespace varnelt::test {
namespace {

/// Processor time that a process has used.
Duration cpuTimeOf(pid_t pid) {
    std::ifstream file("/proc/" + std::to_string(pid) + "/stat");
    std::string stat((std::istreambuf_iterator<char>(file)), {});
    std::istringstream fields(stat.substr(stat.rfind(')') + 2));
    std::string field;
    long user = 0, system = 0;
    for (int i = 3; i <= 15 && fields >> field; ++i) {
        if (i == 14) user = std::stol(field);
        if (i == 15) system = std::stol(field);
    }
    return Duration(1000.0 * double(user + system) / double(sysconf(_SC_CLK_TCK)));
}

class RealWindow : public testing::Test {
protected:
    void SetUp() override { start("desktop"); }

    void start(const std::string& device) {
        if (const std::string program = VirtualDisplay::missing(); !program.empty()) {
            GTEST_SKIP() << program << " is missing; scripts/setup installs it";
        }
        display_.emplace();
        ASSERT_FALSE(display_->environment().empty()) << "Xvfb did not start";
        probe_.emplace(std::vector<std::string>{WINDOW_PROBE, device},
                       ChildProcess::Options{.environment = display_->environment()});
        ASSERT_EQ(probe_->lineStartingWith("ready"), "ready");
        window_ = display_->findWindow("^Varnelt probe$");
        ASSERT_FALSE(window_.empty()) << "the probe shows no window";
        xdotool({"windowfocus", "--sync", window_});
    }

    std::string xdotool(std::vector<std::string> arguments) { return display_->xdotool(std::move(arguments)); }

    void clickAt(int x, int y) {
        xdotool({"mousemove", "--window", window_, std::to_string(x), std::to_string(y), "click", "1"});
    }

    /// Presses at a point of the window until the probe reports `expected`, or a few seconds have passed. Where the
    /// press lands never changes, but the screen shows a change of size only once the window has painted again.
    std::string pressAt(int x, int y, const std::string& expected) {
        std::string line;
        for (int tries = 0; tries < 20 && line != expected; ++tries) {
            if (tries > 0) std::this_thread::sleep_for(200ms);
            clickAt(x, y);
            line = next("press");
        }
        return line;
    }

    /// Once it has become `expected`, or after a few seconds.
    Size windowSize(Size expected) {
        Size size;
        for (int tries = 0; tries < 30 && (size = windowSize()) != expected; ++tries)
            std::this_thread::sleep_for(100ms);
        return size;
    }

    Size windowSize() { return display_->windowSize(window_); }

    /// Once its size has become `size`, or after a few seconds.
    Rect geometryOnceSized(Size size) {
        windowSize(size);
        return display_->windowGeometry(window_);
    }

    /// Turns the stage with the back key, and waits for the window to take `size`.
    Rect turn(const std::string& resize, Size size) {
        xdotool({"key", "Escape"});
        EXPECT_EQ(next("resize"), resize);
        return geometryOnceSized(size);
    }

    /// The probe's next line that starts with `prefix`.
    std::string next(std::string_view prefix) {
        const std::string line = probe_->lineStartingWith(prefix);
        if (line.empty())
            ADD_FAILURE() << "no line starting with \"" << prefix << "\" came; the probe wrote:\n" << probe_->seen();
        return line;
    }

    std::optional<VirtualDisplay> display_;
    std::optional<ChildProcess> probe_;
    std::string window_;
};

TEST_F(RealWindow, AnIdleStageUsesNoProcessorTime) {
    std::this_thread::sleep_for(1s);  // for the first frame
    const Duration before = cpuTimeOf(probe_->pid());
    std::this_thread::sleep_for(2s);
    EXPECT_LE(cpuTimeOf(probe_->pid()) - before, 40ms);
}

TEST_F(RealWindow, TakesTheMouseTheWheelAndTheKeys) {
    EXPECT_EQ(windowSize({540, 960}), (Size{540, 960}));

    EXPECT_EQ(pressAt(150, 350, "press 150.00 350.00 square ff0000"), "press 150.00 350.00 square ff0000");
    EXPECT_EQ(next("release"), "release 150.00 350.00 square");
    EXPECT_EQ(next("click"), "click 150.00 350.00 square");
    clickAt(400, 800);
    EXPECT_EQ(next("press"), "press 400.00 800.00 root 808080");

    xdotool({"mousemove", "--window", window_, "270", "480", "click", "4"});
    EXPECT_EQ(next("gesture"), "gesture began");
    EXPECT_EQ(next("gesture"), "gesture scale 1.10 degrees 0.00 at 270.00 480.00");
    EXPECT_EQ(next("gesture"), "gesture ended");
    xdotool({"keydown", "shift", "click", "5", "keyup", "shift"});
    EXPECT_EQ(next("gesture"), "gesture began");
    EXPECT_EQ(next("gesture"), "gesture scale 1.00 degrees -5.00 at 270.00 480.00");
    EXPECT_EQ(next("gesture"), "gesture ended");

    // Over what scrolls, a notch drags it by three lines of 20 window pixels; Shift or the sideways wheel, sideways.
    xdotool({"mousemove", "--window", window_, "250", "550", "click", "5"});
    EXPECT_EQ(next("wheel"), "wheel 0.00 -60.00");
    xdotool({"keydown", "shift", "click", "5", "keyup", "shift"});
    EXPECT_EQ(next("wheel"), "wheel -60.00 0.00");
    xdotool({"click", "7"});
    EXPECT_EQ(next("wheel"), "wheel -60.00 0.00");

    clickAt(170, 40);
    xdotool({"type", "--delay", "20", "Hi there"});
    EXPECT_EQ(next("text Hi there"), "text Hi there");
    xdotool({"key", "Escape"});
    EXPECT_EQ(next("back"), "back");
}

TEST_F(RealWindow, ScalesWithTheWindowAndTurnsWithTheAspectLock) {
    const std::string square = "press 150.00 350.00 square ff0000";
    xdotool({"windowsize", window_, "270", "480"});
    EXPECT_EQ(pressAt(75, 175, square), square);

    // The window follows the turn at the scale that the user chose. Under the turned root, the square is drawn where
    // portrait (150, 350) lands: at (350, 390).
    xdotool({"key", "Escape"});
    EXPECT_EQ(next("resize"), "resize 960 540");
    EXPECT_EQ(windowSize({480, 270}), (Size{480, 270}));
    const std::string turnedSquare = "press 350.00 390.00 square ff0000";
    EXPECT_EQ(pressAt(175, 195, turnedSquare), turnedSquare);

    // A window of another shape shows the stage between bars.
    xdotool({"windowsize", window_, "600", "270"});
    EXPECT_EQ(pressAt(235, 195, turnedSquare), turnedSquare);
    const std::string bar = "press -60.00 270.00 stage 000000";
    EXPECT_EQ(pressAt(30, 135, bar), bar);
}

TEST_F(RealWindow, TurnsAboutItsCentreAndBackToTheVeryPlaceWhereverTheUserPutIt) {
    const auto centre = [](const Rect& rect) { return rect.center(); };
    // Where it opened, at the top left; turned, it moves only as far as the screen's edge makes it.
    const Rect opened = geometryOnceSized({540, 960});
    EXPECT_EQ(opened.topLeft(), (Point{0, 0}));
    const Rect turned = turn("resize 960 540", {960, 540});
    EXPECT_EQ(turned, (Rect{0, 210, 960, 540}));
    EXPECT_EQ(turn("resize 540 960", {540, 960}), opened);

    // Moved and resized by hand, it keeps that place and size through a turn and back.
    xdotool({"windowsize", window_, "300", "533"});
    xdotool({"windowmove", window_, "400", "200"});
    Rect placed;
    for (int tries = 0; tries < 30 && (placed = display_->windowGeometry(window_)) != Rect{400, 200, 300, 533}; ++tries)
        std::this_thread::sleep_for(100ms);
    ASSERT_EQ(placed, (Rect{400, 200, 300, 533}));
    const Rect placedTurned = turn("resize 960 540", {533, 300});
    EXPECT_NEAR(centre(placedTurned).x, centre(placed).x, 1);
    EXPECT_NEAR(centre(placedTurned).y, centre(placed).y, 1);
    EXPECT_EQ(turn("resize 540 960", {300, 533}), placed);
}

class RealTabletWindow : public RealWindow {
protected:
    void SetUp() override { start("tablet"); }
};

// The screen is 1600 × 1200, of which the window opens on at most 92 %; a turn keeps the scale at which it opened.
TEST_F(RealTabletWindow, OpensNoLargerThanTheScreenAndTurnsAtTheSameScale) {
    EXPECT_EQ(windowSize({690, 1104}), (Size{690, 1104}));
    clickAt(86, 201);
    EXPECT_THAT(next("press"), testing::EndsWith("square ff0000"));
    xdotool({"key", "Escape"});
    EXPECT_EQ(next("resize"), "resize 1920 1200");
    EXPECT_EQ(windowSize({1104, 690}), (Size{1104, 690}));
}

}  // namespace
}  // namespace varnelt::test
