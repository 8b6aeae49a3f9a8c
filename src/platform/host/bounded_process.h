#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/result.h"
#include "platform/core/scope.h"
#include "platform/storage/path.h"
#include "platform/time/duration.h"

namespace varnelt::inline platform {

/// What a bounded process may take before it is ended.
struct ProcessLimits {
    /// Its resident size, as the host reports it, watched while it runs.
    std::int64_t residentBytes = 0;
    /// Its address space, which the host holds it to (RLIMIT_AS). None where the build cannot run under one: the
    /// sanitizers reserve far more address space than they use.
    std::optional<std::int64_t> addressBytes;
    /// Its processor time on all its threads, held by the host (RLIMIT_CPU) and watched.
    Duration processorTime{};
    /// From its start to its end.
    Duration wallClock{};
};

/// How a bounded process ended.
struct ProcessEnd {
    enum class Kind {
        Exited,          ///< By itself, with `status`.
        Signalled,       ///< By a signal that no limit of ours sent, with its number in `status`.
        ResidentLimit,   ///< It grew past `residentBytes`.
        ProcessorLimit,  ///< It worked past `processorTime`.
        WallClock,       ///< It ran past `wallClock`.
    };
    Kind kind = Kind::Exited;
    int status = 0;
    /// The most that it was seen to hold, and the processor time that it had taken when it ended.
    std::int64_t peakResident = 0;
    Duration processorTime{};
    Duration wallClock{};

    bool exitedWith(int code) const { return kind == Kind::Exited && status == code; }
    /// For the trace: "exited with 0", "ended at its processor time (5.0 s)", ...
    std::string describe() const;
};

/// What a bounded process starts with.
struct ProcessStart {
    /// The program's full path, then its arguments.
    std::vector<std::string> command;
    /// Its whole environment.
    std::map<std::string, std::string> environment;
    ProcessLimits limits;
    /// Its standard output and error go to this file, or else nowhere.
    std::optional<Path> output;
};

/// A program that runs beside the app under limits that it cannot pass, watched from a thread of the platform's while
/// the app's thread goes on. It does not outlive the app: the host ends it when the thread that started it ends (so
/// start it on the app's thread), and it is handed the read end of a pipe, whose writing end only the app holds, as
/// its descriptor 3: when that pipe closes, however the app ended, the program is to end at once (`watchParent`).
///
///     BoundedProcess::start(start, pending([this](Result<ProcessEnd> end) { ... }));
///
/// `done` hears once how it ended, on a later turn; `start` fails at once (no program, no memory, no process left)
/// with the reason, and `done` is not called. Cancelling `done` ends the process, and its end is then heard by
/// nobody. While it runs the loop is busy, and each turn's work waits for the next report on it, at most
/// `REPORT_PERIOD` of the wall clock later: so a turner on a virtual clock (the tests') waits for it frame by frame,
/// and its input still lands while it runs.
class BoundedProcess {
public:
    static constexpr Duration REPORT_PERIOD = std::chrono::milliseconds(20);

    static Result<std::shared_ptr<BoundedProcess>> start(const ProcessStart& start, Callback<Result<ProcessEnd>> done);

    ~BoundedProcess();
    BoundedProcess(const BoundedProcess&) = delete;
    BoundedProcess& operator=(const BoundedProcess&) = delete;

    int pid() const;
    /// Ends it now; `done` still hears of its end, as a signal's.
    void kill();

    struct State;
    explicit BoundedProcess(std::shared_ptr<State> state);

private:
    void awaitReport(const Callback<Result<ProcessEnd>>& done);

    std::shared_ptr<State> state_;
};

/// For the program of a bounded process: ends this process at once when descriptor `descriptor` closes, which it does
/// when the app that started it ends. It watches from a thread of its own.
void watchParent(int descriptor);

/// The tests' way to see a bounded program pass each limit: with VARNELT_TRIAL_SPEND set to "memory", "processor" or
/// "hang" in its environment, this never returns, and takes memory, or processor time, or nothing for ever. Without
/// it, it does nothing.
void spendPastLimitsIfAsked();

/// The status of a bounded process whose program could not be run, as a shell's.
inline constexpr int NOT_RUN = 127;

/// The descriptor that `BoundedProcess` hands its program the pipe on.
inline constexpr int PARENT_PIPE = 3;

/// This process's environment, by name.
std::map<std::string, std::string> currentEnvironment();

/// The full path of the running program.
Result<Path> runningProgram();

/// This process's own resident size, as the host reports it.
std::int64_t residentBytes();

}  // namespace varnelt::inline platform
