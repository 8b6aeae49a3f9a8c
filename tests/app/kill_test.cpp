// Kills the real program at random moments of a save and of an overwrite, and checks what the next start finds.
// The suite makes a few rounds; the full run takes minutes, and is made by hand:
//   VARNELT_KILL_ROUNDS=200 build/release/app_tests --gtest_filter='Kill*'

#include <gtest/gtest.h>
#include <signal.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <random>
#include <set>
#include <thread>

#include "support/app/whole_pictures.h"
#include "support/child_process.h"
#include "support/test_runtime.h"

namespace varnelt::test {
namespace {

using Clock = std::chrono::steady_clock;

/// What the driver prints once the save question is up, and once the saved picture shows.
constexpr std::string_view SAVING = R"(TextField "Save this Zumbo to VaRidevo Gallery.")";
constexpr std::string_view SAVED = R"(MainMenuButton "VIZUVER")";

/// Whether a line that holds `text` comes in time; the lines before it are passed over.
bool lineWith(ChildProcess& program, std::string_view text, Duration timeout) {
    const auto end = Clock::now() + timeout;
    while (Clock::now() < end) {
        const std::string line = program.lineStartingWith("", std::chrono::duration_cast<Duration>(end - Clock::now()));
        if (line.find(text) != std::string::npos) return true;
        if (line.empty()) return false;
    }
    return false;
}

const std::vector<std::string> NEW_PICTURE{
    "settle",      "tap \"Nosy Neighbours\"", "tap \"Template 4000\"", "tap @gallery/template-square", "tap \"NEXT\"",
    "tap \"SAVE\""};
const std::vector<std::string> OVERWRITE{"settle", "tap \"MY STUFF\"", "tap \"Nosy Neighbours\"", "tap \"VIZUVER\"",
                                         "tap \"SAVE\""};

int rounds() {
    const char* value = std::getenv("VARNELT_KILL_ROUNDS");
    return value ? std::atoi(value) : 4;
}

TEST(Kill, AtAnyMomentOfASaveOrAnOverwriteItLosesNoPictureThatWasSaved) {
    TemporaryFolder home;
    const Path commands = home.path() / "commands";
    std::mt19937 random(20261229);
    // How long a save takes on this machine, from the question to the picture: measured on the first rounds.
    double saveSeconds = 0;
    std::set<std::string> listed;
    int kills = 0, killedAfterTheReport = 0, saves = 0, overwrites = 0;

    for (int round = 0; round < rounds(); ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        const bool overwrite = !listed.empty() && random() % 2 == 0;
        (overwrite ? overwrites : saves)++;
        std::ofstream script(commands);
        if (round == 0) script << "tap \"skip\"\n";  // the news of the first start
        for (const std::string& line : overwrite ? OVERWRITE : NEW_PICTURE) script << line << '\n';
        script << "tree\ntap \"OK\"\nsee \"VIZUVER\"\ntree\n";
        script.close();

        ChildProcess drive(
            {"/bin/sh", "-c",
             "exec '" VARNELT_DRIVE "' --home '" + home.path().string() + "' < '" + commands.string() + "'"});
        ASSERT_TRUE(lineWith(drive, SAVING, 60s)) << drive.seen();
        const auto asked = Clock::now();
        bool reported = false;
        if (saveSeconds == 0) {
            reported = lineWith(drive, SAVED, 60s);
            ASSERT_TRUE(reported) << drive.seen();
            saveSeconds = std::chrono::duration<double>(Clock::now() - asked).count();
        } else {
            // Half of the kills fall anywhere, and half near the end, where the files and the row are written.
            const double from = random() % 2 ? 0 : 0.6 * saveSeconds;
            std::this_thread::sleep_for(
                std::chrono::duration<double>(std::uniform_real_distribution<double>(from, saveSeconds * 1.2)(random)));
            ::kill(drive.pid(), SIGKILL);
            ++kills;
            // What it had printed before it died tells whether the save was reported.
            reported = drive.seen().find(SAVED) != std::string::npos || lineWith(drive, SAVED, 1s);
            killedAfterTheReport += reported;
        }
        drive.finish();

        std::vector<std::string> problems;
        const std::set<std::string> now = wholePictures(home.path(), problems);
        EXPECT_TRUE(problems.empty()) << testing::PrintToString(problems);
        for (const std::string& gid : listed) {
            EXPECT_TRUE(now.contains(gid)) << "picture " << gid << " is gone";
        }
        if (reported && !overwrite) {
            EXPECT_GT(now.size(), listed.size()) << "the new picture is missing";
        }
        listed = now;
        if (HasFailure()) break;
    }
    std::cout << kills << " kills (" << killedAfterTheReport << " after the save was reported), " << saves << " saves, "
              << overwrites << " overwrites, " << listed.size() << " pictures; a save took " << saveSeconds << " s\n";
}

}  // namespace
}  // namespace varnelt::test
