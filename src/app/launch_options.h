#pragma once

#include <optional>
#include <string_view>
#include <vector>

#include "platform/core/result.h"
#include "platform/host/device.h"

namespace varnelt::app {

/// What the command line asks for, of the app or of its driver.
struct LaunchOptions {
    DeviceProfile device = DESKTOP;
    /// Stands for $HOME.
    std::optional<Path> home;
    bool trace = false;
    bool help = false;
    bool version = false;
};

enum class Program {
    App,
    Driver,  ///< Also takes `--home`, and is a phone unless told otherwise.
};

/// `arguments` come without the program's name. A value follows its option as the next argument, or after "=".
Result<LaunchOptions> parseLaunchOptions(Program program, const std::vector<std::string_view>& arguments);

/// Fails when the artwork is not where the program looks for it.
Result<void> checkAppFolder(const Folders& folders);

}  // namespace varnelt::app
