/*
 * Runs the program from command line to exit status. launch() first deals with what needs no
 * window, namely a trial run, bad options, help and a missing app folder; then it connects to the
 * display, settles whether another instance takes over, and builds the runtime, window and app for
 * the loop. main() turns an escaping std::exception into a message and a failure status.
 */
#include <cstdlib>
#include <exception>
#include <iostream>

#include "app/application.h"
#include "app/launch_options.h"
#include "app/package_trial_run.h"
#include "platform/core/trace.h"
#include "platform/host/desktop_services.h"
#include "platform/host/quit_signals.h"
#include "platform/host/single_instance.h"
#include "platform/host/window.h"
#include "platform/runtime.h"

namespace varnelt::app {
namespace {

constexpr int WRONG_USAGE = 2;

constexpr std::string_view HELP = R"(Usage: varnelt [OPTION]...
A picture editor for memes.

  --device NAME   lay out for and behave as a desktop (the default), phone or tablet
  --trace         write diagnostics to standard error
  --help          show this text
  --version       show the version

The left mouse button is a finger. The wheel scrolls lists and pages, and elsewhere pinches; Shift with the wheel
scrolls sideways or twists. Escape goes back.
)";

int fail(std::string_view problem, int status = EXIT_FAILURE) {
    std::cerr << "varnelt: " << problem << '\n';
    return status;
}

int launch(const std::vector<std::string_view>& arguments) {
    // Comes before parsing, because a trial has arguments of its own, read by another parser.
    if (const auto tried = runTrialIfAsked(arguments)) return *tried;
    const auto options = parseLaunchOptions(Program::App, arguments);
    if (!options) return fail(options.error().message, WRONG_USAGE);
    if (options->help || options->version) {
        // Help wins when both are given.
        std::cout << (options->help ? HELP : "varnelt " VARNELT_VERSION "\n");
        return EXIT_SUCCESS;
    }
    setTracing(options->trace);

    const Folders folders = Folders::fromEnvironment();
    if (const auto present = checkAppFolder(folders); !present) return fail(present.error().message);
    connectToDisplay("varnelt: cannot open a display; run it in a graphical session, or check $DISPLAY");
    const SingleInstance instance(folders.storage);
    if (instance.role() == SingleInstance::Role::HandedOver) {
        std::cout << "Varnelt is already running; its window is brought forward.\n";
        return EXIT_SUCCESS;
    }
    if (instance.role() == SingleInstance::Role::Refused) {
        return fail(instance.reason());
    }

    // Locals go in reverse order, so the app is destroyed before the window and the runtime, and
    // `instance` outlasts all three.
    const Runtime runtime({.device = options->device, .folders = folders, .services = makeDesktopServices()});
    Window window("Varnelt", folders.app / "icon.png");
    const Application application;
    const QuitSignals quitSignals;
    const int status = window.run();
    // A failed start-up overrides the loop's status, so the process reports failure even when the
    // loop itself ended with 0.
    return application.startupFailed() ? EXIT_FAILURE : status;
}

}  // namespace
}  // namespace varnelt::app

int main(int argc, char** argv) {
    try {
        return varnelt::app::launch({argv + 1, argv + argc});
    } catch (const std::exception& exception) {
        return varnelt::app::fail(exception.what());
    }
}
