// The program itself, as a shell starts it.

#include <gmock/gmock.h>

#include "support/child_process.h"
#include "support/test_runtime.h"

namespace varnelt::test {
namespace {

using testing::HasSubstr;
using testing::StartsWith;

/// Without any display, so that nothing can open a window.
const ChildProcess::Options HEADLESS{
    .environment = {{"DISPLAY", ""}, {"WAYLAND_DISPLAY", ""}, {"QT_QPA_PLATFORM", ""}}};

// HEADLESS empties the display variables for both runs, so a status of 0 also shows that these
// options are answered before a display is needed.
TEST(CommandLine, HelpAndVersionAnswerWithoutADisplay) {
    const auto help = ChildProcess::run({VARNELT_PROGRAM, "--help"}, HEADLESS);
    EXPECT_EQ(help.status, 0);
    // Only the opening and one option are matched, so the help text can grow without breaking this
    // test.
    EXPECT_THAT(help.output, StartsWith("Usage: varnelt [OPTION]..."));
    EXPECT_THAT(help.output, HasSubstr("--device NAME"));
    EXPECT_EQ(help.errors, "");

    const auto version = ChildProcess::run({VARNELT_PROGRAM, "--version"}, HEADLESS);
    EXPECT_EQ(version.status, 0);
    // The literals join at compile time, so VARNELT_VERSION has to be a string literal itself.
    EXPECT_EQ(version.output, "varnelt " VARNELT_VERSION "\n");
}

TEST(CommandLine, WhatKeepsItFromStartingIsOneLineAndAFailingStatus) {
    const TemporaryFolder elsewhere;
    // A copy of the program with no share/varnelt beside it: the last case expects the error to
    // name that folder next to the copy, under bin.
    const Path stray = elsewhere.path() / "bin/varnelt";
    // copy_file does not create parent folders, so bin has to exist first.
    std::filesystem::create_directory(stray.parent_path());
    std::filesystem::copy_file(VARNELT_PROGRAM, stray);
    const struct {
        std::vector<std::string> command;
        // 2 where the arguments are refused, 1 where they are accepted but the program cannot
        // start.
        int status;
        std::string says;
    } cases[] = {
        {{VARNELT_PROGRAM, "--bogus"}, 2, "unknown option --bogus (see --help)"},
        {{VARNELT_PROGRAM, "--device", "watch"}, 2, "--device takes desktop, phone or tablet (see --help)"},
        {{VARNELT_PROGRAM, "photo.jpg"}, 2, "unknown option photo.jpg (see --help)"},
        {{VARNELT_PROGRAM}, 1, "cannot open a display; run it in a graphical session, or check $DISPLAY"},
        {{stray.string()}, 1, "the app folder " + (elsewhere.path() / "bin/share/varnelt").string() + " is missing"},
    };
    for (const auto& [command, status, says] : cases) {
        // The last argument names the case, such as "watch" for --device watch, or the program's
        // path when it has no arguments.
        SCOPED_TRACE(command.back());
        const auto outcome = ChildProcess::run(command, HEADLESS);
        EXPECT_EQ(outcome.status, status);
        // Compared whole, so a second line or a missing newline fails.
        EXPECT_EQ(outcome.errors, "varnelt: " + says + "\n");
        EXPECT_EQ(outcome.output, "");
    }
}

// The demo server answers what it does not know, and its usage, without ever serving: a server that started would
// write the settings that point at it.
TEST(CommandLine, TheDemoServerAnswersHelpAndUnknownOptionsWithoutServing) {
    const struct {
        std::vector<std::string> command;
        int status;
        // Matched only as a prefix, while errors has to match exactly.
        std::string output;
        std::string errors;
    } cases[] = {
        {{DEMO_SERVER, "--help"}, 0, "Usage: varnelt-demo-server [--help]\n", ""},
        {{DEMO_SERVER, "--port"}, 2, "", "varnelt-demo-server: unknown option --port (see --help)\n"},
    };
    for (const auto& [command, status, output, errors] : cases) {
        SCOPED_TRACE(command.back());
        // Started without waiting for its end, unlike run(), because a server that did serve would
        // not end by itself.
        ChildProcess demo(command);
        // One that serves is ended as this test returns.
        ASSERT_EQ(demo.lineStartingWith("; Serving", 3s), "") << demo.seen();
        // What the wait above has already read is in seen(), so the checks join it to the rest.
        const auto outcome = demo.finish();
        EXPECT_EQ(outcome.status, status);
        EXPECT_THAT(demo.seen() + outcome.output, StartsWith(output));
        EXPECT_THAT(demo.seen() + outcome.output, testing::Not(HasSubstr("[gallery]")));
        EXPECT_EQ(outcome.errors, errors);
    }
}

}  // namespace
}  // namespace varnelt::test
