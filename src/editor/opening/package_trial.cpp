#include "editor/opening/package_trial.h"

#include "platform/core/bounds.h"
#include "platform/core/digest.h"
#include "platform/core/trace.h"
#include "platform/host/device.h"
#include "platform/runtime.h"
#include "platform/storage/file_system.h"

#if defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer) || __has_feature(memory_sanitizer)
#define VARNELT_TRIAL_SANITIZED 1
#endif
#endif
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
#define VARNELT_TRIAL_SANITIZED 1
#endif

namespace varnelt::editor {
namespace {

#ifdef VARNELT_TRIAL_SANITIZED
/// The sanitizers' builds run some three times slower, and hold more besides.
constexpr double SLOWER = 3;
constexpr std::int64_t HEAVIER = 2;
#else
constexpr double SLOWER = 1;
constexpr std::int64_t HEAVIER = 1;
#endif

/// The name of the program that is tried with, beside the running one.
constexpr std::string_view APP_PROGRAM = "varnelt";

/// Where the trials make their scratch folders. What a killed run left there goes at the next run's first trial.
Path trialsFolder() {
    return folders().cache / "trials";
}

struct TrialsCleared {
    bool cleared = false;
};

Result<Path> program() {
    if (const auto& chosen = trialSettings().program) return *chosen;
    Result<Path> running = runningProgram();
    if (!running) return running;
    if (running->filename() == APP_PROGRAM) return running;
    return running->parent_path() / APP_PROGRAM;
}

/// The app's own, with the scratch folder for home, and nothing that leads to a display, a desktop bus or another
/// folder of the user's.
std::map<std::string, std::string> trialEnvironment(const Path& home) {
    std::map<std::string, std::string> variables = currentEnvironment();
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "DBUS_SESSION_BUS_ADDRESS", "XDG_DATA_HOME",
                             "XDG_CACHE_HOME", "XDG_CONFIG_HOME", "XDG_RUNTIME_DIR", "SESSION_MANAGER"}) {
        variables.erase(name);
    }
    variables["HOME"] = home.string();
    variables["QT_QPA_PLATFORM"] = "offscreen";
    return variables;
}

}  // namespace

ProcessLimits TrialSettings::defaultLimits() {
    ProcessLimits limits{
        .residentBytes = bounds::TRIAL_RESIDENT_BYTES * HEAVIER,
        .processorTime = 15s * SLOWER,
        .wallClock = 30s * SLOWER,
    };
#ifndef VARNELT_TRIAL_SANITIZED
    // The sanitizers reserve terabytes of address space that they never use.
    limits.addressBytes = bounds::TRIAL_ADDRESS_BYTES;
#endif
    return limits;
}

TrialSettings& trialSettings() {
    return runtime().instanceOf<TrialSettings>();
}

void PackageTrial::start(const Bytes& package, catalog::Connection ugc, Callback<TrialOutcome> done) {
    cancel();
    done_ = std::move(done);
    ugc_ = std::move(ugc);
    digest_ = sha256Hex(package);
    catalog::PackageVerdicts::find(
        ugc_, digest_, trying_.pending([this, package](const Result<std::optional<catalog::PackageVerdict>>& verdict) {
            found(package, verdict);
        }));
}

void PackageTrial::found(const Bytes& package, const Result<std::optional<catalog::PackageVerdict>>& verdict) {
    // A list that cannot answer leaves the package untried, not trusted.
    if (!verdict) trace("Trial: no verdict could be read: " + verdict.error().message);
    if (verdict && *verdict) {
        trace("Trial: the package's verdict is known");
        return answer(
            {**verdict == catalog::PackageVerdict::Opens ? TrialOutcome::Kind::Opens : TrialOutcome::Kind::Refused});
    }
    tryInProcess(package);
}

void PackageTrial::tryInProcess(const Bytes& package) {
    FileSystem& disk = files();
    auto& cleared = runtime().instanceOf<TrialsCleared>();
    if (!std::exchange(cleared.cleared, true)) {
        if (auto removed = disk.remove(trialsFolder()); !removed) trace("Trial: " + removed.error().message);
    }
    const auto notTried = [this](const std::string& reason) {
        trace("Trial: not tried: " + reason);
        answer({TrialOutcome::Kind::NotTried, reason});
    };
    scratch_ = trialsFolder() / (digest_.substr(0, 16) + "-" + std::to_string(loop().clock().epochMilliseconds()));
    const Path home = scratch_ / "home";
    const Path copy = scratch_ / "package.zip";
    if (auto made = disk.makeFolders(home); !made) return notTried(made.error().message);
    if (auto written = disk.writeAtomically(copy, package); !written) return notTried(written.error().message);
    const Result<Path> app = program();
    if (!app) return notTried(app.error().message);

    ProcessStart start{
        .command = {app->string(), "--try-package", copy.string(), "--home", home.string(), "--device",
                    std::string(device().name)},
        .environment = trialEnvironment(home),
        .limits = trialSettings().limits,
        .output = trialSettings().output,
    };
    Result<std::shared_ptr<BoundedProcess>> started =
        BoundedProcess::start(start, trying_.pending([this](const Result<ProcessEnd>& end) { ended(end); }));
    if (!started) return notTried(started.error().message);
    process_ = std::move(*started);
    ++runtime().instanceOf<TrialUnderWay>().started;
    trace("Trial: started process " + std::to_string(process_->pid()));
}

void PackageTrial::ended(const Result<ProcessEnd>& end) {
    process_.reset();
    if (!end) {
        trace("Trial: " + end.error().message);
        return answer({TrialOutcome::Kind::NotTried, end.error().message});
    }
    trace("Trial: the process " + end->describe());
    runtime().instanceOf<TrialUnderWay>().lastEnd = *end;
    // A program that could not be run, or was given nothing to try, found nothing about the package.
    if (end->exitedWith(NOT_RUN) || end->exitedWith(TRIAL_NO_INPUT)) {
        return answer({TrialOutcome::Kind::NotTried, end->describe()});
    }
    const bool opens = end->exitedWith(TRIAL_OPENED);
    // How long a trial takes on the wall clock says as much of how busy the machine was as of the package: one that
    // ran out of time is refused now, and tried again the next time.
    if (end->kind != ProcessEnd::Kind::WallClock) {
        catalog::PackageVerdicts::keep(ugc_, digest_,
                                       opens ? catalog::PackageVerdict::Opens : catalog::PackageVerdict::Refused,
                                       runtime().scope().pending([](const Result<void>& kept) {
                                           if (!kept) trace("Trial: the verdict is not kept: " + kept.error().message);
                                       }));
    }
    answer({opens ? TrialOutcome::Kind::Opens : TrialOutcome::Kind::Refused});
}

void PackageTrial::answer(TrialOutcome outcome) {
    if (!scratch_.empty()) {
        files().remove(std::exchange(scratch_, {}), runtime().scope().pending([](const Result<void>&) {}));
    }
    // On a later turn, as every answer.
    loop().post(std::exchange(done_, {}), std::move(outcome));
}

void PackageTrial::cancel() {
    trying_.cancel();
    if (process_) {
        trace("Trial: cancelled, process " + std::to_string(process_->pid()) + " ended");
        process_.reset();
    }
    done_ = {};
    if (!scratch_.empty()) {
        files().remove(std::exchange(scratch_, {}), runtime().scope().pending([](const Result<void>&) {}));
    }
}

int PackageTrial::pid() const {
    return process_ ? process_->pid() : 0;
}

}  // namespace varnelt::editor
