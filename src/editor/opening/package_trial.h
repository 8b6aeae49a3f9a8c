#pragma once

#include <optional>
#include <string>

#include "catalog/db/package_verdicts.h"
#include "platform/core/bytes.h"
#include "platform/core/object.h"
#include "platform/host/bounded_process.h"

namespace varnelt::editor {

/// How a trial's process ends, as its exit status.
enum TrialStatus : int {
    TRIAL_OPENED = 0,    ///< The package opened, was drawn and saved.
    TRIAL_REFUSED = 3,   ///< The app refused it, with a message, as it would in the editor, or could not save it.
    TRIAL_UNUSABLE = 4,  ///< It neither opened nor was refused.
    /// Nothing was tried: wrong arguments, a home that is not empty, no package to read, or an app that did not start.
    TRIAL_NO_INPUT = 5,
};

/// How a trial's process is started and held. One for each run, which the tests change.
struct TrialSettings {
    /// Well above what the picture's account allows an opening and a save, and what the app itself needs to start
    /// off screen, so that a package within the bounds passes on any device and on a machine twice as slow; the
    /// limits are a backstop for work that the account does not see.
    ProcessLimits limits = defaultLimits();
    /// None for the program that is running, when it is the app, and else the app beside it.
    std::optional<Path> program;
    /// Where the program's standard output and error go: nowhere, unless a test asks.
    std::optional<Path> output;

    static ProcessLimits defaultLimits();
};

TrialSettings& trialSettings();

/// What a trial found.
struct TrialOutcome {
    enum class Kind {
        Opens,
        Refused,
        /// No trial could be made: `reason` says why. Nothing is kept.
        NotTried,
    };
    Kind kind = Kind::Opens;
    std::string reason;
};

/// Tries a package that came from outside before the editor opens it: the app's own program opens, draws and saves a
/// copy of it in a process of its own, off screen, with no network, under the picture's account and under the limits
/// of `TrialSettings`. The verdict is kept in the user's list by the package's digest, so that each package is tried
/// once, and a package that the app wrote itself was never to be tried.
class PackageTrial : public Object {
public:
    /// Answers on a later turn, from the kept verdict or else after the trial.
    void start(const Bytes& package, catalog::Connection ugc, Callback<TrialOutcome> done);
    /// Ends the trial's process and forgets it: nothing is kept, and `done` is not called.
    void cancel();

    /// The trial's process while one runs, else 0.
    int pid() const;

private:
    void found(const Bytes& package, const Result<std::optional<catalog::PackageVerdict>>& verdict);
    void tryInProcess(const Bytes& package);
    void ended(const Result<ProcessEnd>& end);
    void answer(TrialOutcome outcome);

    catalog::Connection ugc_;
    std::string digest_;
    Path scratch_;
    std::shared_ptr<BoundedProcess> process_;
    Callback<TrialOutcome> done_;
    Scope trying_{scope()};
};

/// The trial that the opening last started, while it lasts: for the tests, which look for its process.
struct TrialUnderWay {
    std::weak_ptr<PackageTrial> trial;
    /// The processes that this run started, and how the last one ended.
    int started = 0;
    std::optional<ProcessEnd> lastEnd;
};

}  // namespace varnelt::editor
