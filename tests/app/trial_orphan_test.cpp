// The trial of a package runs in a process of the app's own; when the app is killed, that process goes with it.

#include <gtest/gtest.h>
#include <signal.h>

#include <cerrno>
#include <chrono>
#include <fstream>
#include <thread>

#include "support/child_process.h"
#include "support/test_runtime.h"

namespace varnelt::test {
namespace {

using Clock = std::chrono::steady_clock;

constexpr std::string_view STARTED = "Trial: started process ";

/// Runs the driven app on `home` with `commands`, tracing.
std::vector<std::string> driven(const Path& home, const Path& commands) {
    return {"/bin/sh", "-c",
            "exec '" VARNELT_DRIVE "' --trace --home '" + home.string() + "' < '" + commands.string() + "'"};
}

/// Whether `pid` is a process that runs: not gone, nor a zombie that nobody has reaped yet.
bool running(int pid) {
    std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
    std::string line;
    if (!std::getline(stat, line)) return false;
    const auto close = line.rfind(')');
    return close != std::string::npos && close + 2 < line.size() && line[close + 2] != 'Z';
}

bool gone(int pid, Duration within) {
    const auto end = Clock::now() + within;
    while (Clock::now() < end) {
        if (!running(pid)) return true;
        std::this_thread::sleep_for(10ms);
    }
    return false;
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
    EXPECT_FALSE(gone(trial, 200ms)) << "the trial ended before the app did";

    ::kill(app.pid(), SIGKILL);
    app.finish();
    EXPECT_TRUE(gone(trial, 2s)) << "process " << trial << " outlived the app";
}

}  // namespace
}  // namespace varnelt::test
