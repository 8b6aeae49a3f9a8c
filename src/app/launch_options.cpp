/*
 * Turns the command line into a LaunchOptions and checks the app folder. The parser goes left to
 * right and stops at the first argument it cannot accept; problems come back as an Error for the
 * caller to report, and nothing is printed here.
 */
#include "app/launch_options.h"

#include <string>

namespace varnelt::app {
namespace {

Error wrong(const std::string& problem) {
    return {ErrorCode::Invalid, problem + " (see --help)"};
}

}  // namespace

Result<LaunchOptions> parseLaunchOptions(Program program, const std::vector<std::string_view>& arguments) {
    LaunchOptions options{.device = program == Program::Driver ? PHONE : DESKTOP};
    for (auto next = arguments.begin(); next != arguments.end();) {
        // Moves next itself, and takeValue may move it again, so the loop header has no step:
        // "--device=phone" and "--device" followed by "phone" both give "phone".
        const std::string argument(*next++);
        const std::string name = argument.substr(0, argument.find('='));
        const auto takeValue = [&] {
            if (name != argument) return argument.substr(name.size() + 1);
            return std::string(next == arguments.end() ? "" : *next++);
        };

        // Flags are matched whole, so "--trace=1" ends as an unknown option.
        if (argument == "--help" || argument == "-h") {
            options.help = true;
        } else if (argument == "--version") {
            options.version = true;
        } else if (argument == "--trace") {
            options.trace = true;
        } else if (name == "--device") {
            const auto device = DeviceProfile::named(takeValue());
            if (!device) return wrong("--device takes desktop, phone or tablet");
            options.device = *device;
        } else if (name == "--home" && program == Program::Driver) {
            options.home = takeValue();
            if (options.home->empty()) return wrong("--home takes a folder");
        } else {
            return wrong("unknown option " + argument);
        }
    }
    return options;
}

Result<void> checkAppFolder(const Folders& folders) {
    // With an error code is_directory does not throw; a folder that cannot be examined counts as
    // missing.
    std::error_code ignored;
    if (std::filesystem::is_directory(folders.app, ignored)) return {};
    return Error{ErrorCode::NotFound, "the app folder " + folders.app.string() + " is missing"};
}

}  // namespace varnelt::app
