// The trial of a package runs in a process of the app's own; when the app is killed, that process goes with it.

#include <gtest/gtest.h>
#include <signal.h>

#include <chrono>
#include <fstream>

#include "support/child_process.h"
#include "support/test_runtime.h"

namespace varnelt::test {
namespace {

constexpr std::string_view STARTED = "Trial: started process ";

/// Runs the driven app on `home` with `commands`, tracing.
std::vector<std::string> driven(const Path& home, const Path& commands) {
    return {"/bin/sh", "-c",
            "exec '" VARNELT_DRIVE "' --trace --home '" + home.string() + "' < '" + commands.string() + "'"};
}

TEST(TrialOrphan, AKilledAppLeavesNoTrialBehind) {
    TemporaryFolder home;
    const Path commands = home.path() / "commands";
    {
        std::ofstream script(commands);
        script << "tap \"skip\"\nsettle\ntap \"Nosy Neighbours\"\ntap \"Template 4000\"\n"
                  "tap @gallery/template-square\ntap \"NEXT\"\ntap \"SAVE\"\ntap \"OK\"\nsee \"VIZUVER\"\n";
    }
    ASSERT_EQ(ChildProcess::run(driven(home.path(), commands)).status, 0);

    // The saved package changed by a byte that its reader passes over is no longer the one that the app wrote.
    const Path pictures = Folders::underHome(home.path()).storage / "resources" / "ugc" / "my_zumbo";
    std::optional<Path> package;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(pictures)) {
        if (entry.path().extension() == ".zip") package = entry.path();
    }
    ASSERT_TRUE(package);
    {
        std::fstream file(*package, std::ios::in | std::ios::out | std::ios::binary);
        file.seekp(10);
        file.put(char(0x5A));
    }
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

}  // namespace
}  // namespace varnelt::test
