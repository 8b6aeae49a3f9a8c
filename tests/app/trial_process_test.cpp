// The trial of a package runs in a process of the app's own: in the real window it ends and the editor opens while the
// window's loop goes on, and when the app is killed, that process goes with it.

#include <gtest/gtest.h>
#include <signal.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <thread>

#include "support/child_process.h"
#include "support/test_runtime.h"
#include "support/virtual_display.h"

namespace varnelt::test {
namespace {

constexpr std::string_view STARTED = "Trial: started process ";

/// Runs the driven app on `home` with `commands`, tracing.
std::vector<std::string> driven(const Path& home, const Path& commands) {
    return {"/bin/sh", "-c",
            "exec '" VARNELT_DRIVE "' --trace --home '" + home.string() + "' < '" + commands.string() + "'"};
}

/// A home with one picture that the driven app saved from a shipped template, whose package then changed by a byte that
/// its reader passes over: no longer the package that the app wrote, so that opening it again tries it.
void saveAChangedPicture(const Path& home, const Path& commands) {
    {
        std::ofstream script(commands);
        script << "tap \"skip\"\nsettle\ntap \"Nosy Neighbours\"\ntap \"Template 4000\"\n"
                  "tap @gallery/template-square\ntap \"NEXT\"\ntap \"SAVE\"\ntap \"OK\"\nsee \"VIZUVER\"\n";
    }
    ASSERT_EQ(ChildProcess::run(driven(home, commands)).status, 0);
    const Path pictures = Folders::underHome(home).storage / "resources" / "ugc" / "my_zumbo";
    std::optional<Path> package;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(pictures)) {
        if (entry.path().extension() == ".zip") package = entry.path();
    }
    ASSERT_TRUE(package);
    std::fstream file(*package, std::ios::in | std::ios::out | std::ios::binary);
    file.seekp(10);
    file.put(char(0x5A));
}

TEST(TrialOrphan, AKilledAppLeavesNoTrialBehind) {
    TemporaryFolder home;
    const Path commands = home.path() / "commands";
    saveAChangedPicture(home.path(), commands);
    if (HasFatalFailure()) return;
    {
        std::ofstream script(commands);
        script << "settle\ntap \"MY STUFF\"\ntap \"Nosy Neighbours\"\ntap \"VIZUVER\"\n";
    }
    ChildProcess app(driven(home.path(), commands), {.environment = {{"VARNELT_TRIAL_SPEND", "hang"}}});
    const std::string line = app.errorLineStartingWith(STARTED, 60s);
    ASSERT_FALSE(line.empty()) << app.seen();
    const int trial = std::stoi(line.substr(STARTED.size()));
    ASSERT_GT(trial, 0);
    EXPECT_FALSE(endsWithin(trial, 200ms)) << "the trial ended before the app did";

    ::kill(app.pid(), SIGKILL);
    app.finish();
    EXPECT_TRUE(endsWithin(trial, 2s)) << "process " << trial << " outlived the app";
}

TEST(RealWindowTrial, ThePackageOpensOnceItsTrialHasEndedAndCancelLandsWhileOneRuns) {
    if (const std::string program = VirtualDisplay::missing(); !program.empty()) {
        GTEST_SKIP() << program << " is missing; scripts/setup installs it";
    }
    TemporaryFolder home;
    saveAChangedPicture(home.path(), home.path() / "commands");
    if (HasFatalFailure()) return;
    VirtualDisplay display;
    ASSERT_FALSE(display.environment().empty()) << "Xvfb did not start";

    // The real program in its window on the picture's preview, its trial made to hang or not; taps as on the stage.
    for (const bool hanging : {true, false}) {
        SCOPED_TRACE(hanging ? "hanging" : "ordinary");
        auto environment = display.environment();
        environment["HOME"] = home.path().string();
        environment["XDG_DATA_HOME"] = "";
        environment["XDG_CACHE_HOME"] = "";
        if (hanging) environment["VARNELT_TRIAL_SPEND"] = "hang";
        ChildProcess app({VARNELT_PROGRAM, "--device", "phone", "--trace"}, {.environment = environment});
        const std::string window = display.findWindow("^Varnelt");
        ASSERT_FALSE(window.empty()) << "the app shows no window";
        const double scale = display.windowSize(window).width / 720.0;
        const auto tap = [&](double x, double y) {
            display.xdotool({"mousemove", "--window", window, std::to_string(int(x * scale)),
                             std::to_string(int(y * scale)), "click", "1"});
            std::this_thread::sleep_for(1500ms);
        };
        ASSERT_FALSE(app.errorLineStartingWith("AssetManagerProxyBuilDGalleryComplete", 30s).empty()) << app.seen();
        std::this_thread::sleep_for(1s);
        tap(370, 73);    // MY STUFF
        tap(141, 371);   // the picture
        tap(146, 1223);  // VIZUVER
        ASSERT_FALSE(app.errorLineStartingWith("Trial: started process ", 10s).empty()) << app.seen();
        if (hanging) {
            tap(360, 747);  // the box's Cancel
            EXPECT_FALSE(app.errorLineStartingWith("Trial: cancelled", 5s).empty()) << app.seen();
        } else {
            const std::string ended = app.errorLineStartingWith("Trial: the process ", 30s);
            EXPECT_NE(ended.find("exited with 0"), std::string::npos) << ended << "\n" << app.seen();
            // The trial's answer woke the window's loop, which went on to open the package.
            EXPECT_FALSE(app.errorLineStartingWith("TemplateProxyBuildComplete", 10s).empty()) << app.seen();
        }
        ::kill(app.pid(), SIGTERM);
        EXPECT_EQ(app.finish().status, 0);
    }
}

}  // namespace
}  // namespace varnelt::test
