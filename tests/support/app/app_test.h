#pragma once

#include <gmock/gmock.h>

#include <memory>

#include "support/app/app_run.h"
#include "support/virtual_display.h"

namespace varnelt::test {

/// Runs the whole app in a home of its own, which outlasts restarts, as the fakes do.
/// The app starts when a test first turns to it; until then the test may change `options` and fill `home()`.
///
///     TEST_F(Saving, SurvivesARestart) {
///         driver().tap("SAVE");
///         restart();
///         driver().see(Target::view("MemeRenderer"));
///     }
class AppTest : public testing::Test {
protected:
    /// Does nothing while the app runs.
    void start();
    /// Ends the app as closing its window does, with whatever is under way.
    void stop();
    void restart();

    Driver& driver() { return running().driver; }
    TestRuntime& run() { return running().runtime; }
    mvc::Facade& facade() { return running().application.facade(); }

    const Path& home() const { return home_.path(); }
    /// Where the app keeps the user's work.
    Path storage() const { return Folders::underHome(home()).storage; }

    /// For the next start. Its home is always `home()`.
    TestOptions options;

private:
    AppRun& running();

    TemporaryFolder home_;
    std::unique_ptr<AppRun> run_;
};

/// An app laid out as on a desktop, for a test that then works the real program's window on a virtual display. It is
/// skipped where the display's programs are missing.
class RealWindowAppTest : public AppTest {
protected:
    void SetUp() override {
        if (const std::string program = VirtualDisplay::missing(); !program.empty()) {
            GTEST_SKIP() << program << " is missing; scripts/setup installs it";
        }
        options.device = DESKTOP;
    }
};

}  // namespace varnelt::test
