#pragma once

#include <optional>
#include <string_view>
#include <vector>

#include "editor/opening/package_trial.h"

namespace varnelt::app {

/// The first argument that makes the program a package's trial rather than the app. The parent that starts the trial
/// gives the rest: `--try-package FILE --home FOLDER --device NAME`.
inline constexpr std::string_view TRY_PACKAGE = "--try-package";

/// Runs the trial that `arguments` (without the program's name) ask for, when they ask for one: the whole app off
/// screen, with no window, no network and no services of the host, on the folder that `--home` names, opens the
/// package as the editor does, draws it, and saves it as a picture. The picture's account holds it as in the app; the
/// parent holds the process to its own limits. Returns the exit status, or none when the arguments ask for no trial.
std::optional<int> runTrialIfAsked(const std::vector<std::string_view>& arguments);

}  // namespace varnelt::app
