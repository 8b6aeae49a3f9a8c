#pragma once

#include <optional>
#include <string_view>
#include <vector>

namespace varnelt::app {

/// The first argument that makes the program a package's trial rather than the app. The parent that starts the trial
/// gives the rest: `--try-package FILE --home FOLDER --device NAME`.
inline constexpr std::string_view TRY_PACKAGE = "--try-package";

/// How a trial ends, as its exit status.
enum TrialStatus : int {
    TRIAL_OPENED = 0,    ///< The package opened, was drawn and saved.
    TRIAL_REFUSED = 3,   ///< The app refused it, with a message, as it would in the editor.
    TRIAL_UNUSABLE = 4,  ///< It opened and could not be saved, or the run never came to an end.
    TRIAL_NO_INPUT = 5,  ///< Wrong arguments, or no package to read.
};

/// Runs the trial that `arguments` (without the program's name) ask for, when they ask for one: the whole app off
/// screen, with no window, no network and no services of the host, on the folder that `--home` names, opens the
/// package as the editor does, draws it, and saves it as a picture. The picture's account holds it as in the app; the
/// parent holds the process to its own limits. Returns the exit status, or none when the arguments ask for no trial.
std::optional<int> runTrialIfAsked(const std::vector<std::string_view>& arguments);

}  // namespace varnelt::app
