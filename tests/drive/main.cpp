/*
 * Runs the app off screen and feeds it commands from standard input, writing their output to
 * standard output. The options are parsed and the home folder is checked before the app is built;
 * then the commands run, and the app's own state decides the exit status. Status 2 means a wrong
 * call, 1 a failure of any other kind.
 */
#include <cstdlib>
#include <iostream>

#include "app/launch_options.h"
#include "platform/core/trace.h"
#include "platform/net/network_http_client.h"
#include "support/app/app_run.h"
#include "support/driver_commands.h"

namespace varnelt::test {
namespace {

constexpr int WRONG_USAGE = 2;

constexpr std::string_view HELP = R"(Usage: varnelt-drive --home DIR [--device NAME] [--trace] < COMMANDS
Runs Varnelt off screen on a virtual clock, and stops with status 1 at the first command that fails.

  --home DIR      stands for $HOME; the storage folder is DIR/.local/share/varnelt
  --device NAME   desktop, phone (the default) or tablet
  --trace         write diagnostics to standard error

)";

// Returns the status that it is given, so that a caller can report and leave in one statement. A
// line break is added only where the problem has none.
int fail(std::string_view problem, int status = EXIT_FAILURE) {
    std::cerr << "varnelt-drive: " << problem << (problem.ends_with('\n') ? "" : "\n");
    return status;
}

int drive(const std::vector<std::string_view>& arguments) {
    const auto options = app::parseLaunchOptions(app::Program::Driver, arguments);
    if (!options) return fail(options.error().message, WRONG_USAGE);
    // Both texts are printed when both options are given, and neither needs --home, which is
    // checked only afterwards.
    if (options->help) std::cout << HELP << DRIVER_COMMANDS_HELP;
    if (options->version) std::cout << "varnelt-drive " VARNELT_VERSION "\n";
    if (options->help || options->version) return EXIT_SUCCESS;
    if (!options->home) return fail("--home is required (see --help)", WRONG_USAGE);
    setTracing(options->trace);

    // Made absolute at once, so that a later change of the working folder cannot move it.
    const Path home = std::filesystem::absolute(*options->home);
    if (const auto present = app::checkAppFolder(Folders::underHome(home)); !present) {
        return fail(present.error().message);
    }
    // The real network, so that a person can point the gallery's settings in DIR at a server of their own.
    AppRun run({.device = options->device, .home = home, .services = {.http = makeNetworkHttpClient()}});
    runCommands(run.driver, std::cin, std::cout);
    if (run.application.startupFailed()) return fail("the app failed to start");
    // An app that has not asked to exit has no status, which counts as success.
    if (const int status = runtime().exitStatus().value_or(EXIT_SUCCESS); status != EXIT_SUCCESS) {
        return fail("the app exited with status " + std::to_string(status));
    }
    return EXIT_SUCCESS;
}

}  // namespace
}  // namespace varnelt::test

int main(int argc, char** argv) {
    try {
        return varnelt::test::drive({argv + 1, argv + argc});
    } catch (const std::exception& exception) {
        // Exceptions end here with status 1 and a message instead of terminating the process.
        return varnelt::test::fail(exception.what());
    }
}
