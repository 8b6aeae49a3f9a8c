#include "platform/host/bounded_process.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <sstream>
#include <thread>

#include "platform/time/event_loop.h"

namespace varnelt::inline platform {
namespace {

using std::chrono::steady_clock;

/// How often the watcher looks at the process: a process that allocates as fast as memory can be written gets some
/// tens of megabytes past its limit in that time.
constexpr auto SAMPLE_PERIOD = std::chrono::milliseconds(5);

/// The resident size of `pid` from /proc, or 0 once it is gone.
std::int64_t residentOf(pid_t pid) {
    std::ifstream statm("/proc/" + std::to_string(pid) + "/statm");
    std::int64_t size = 0;
    std::int64_t resident = 0;
    if (!(statm >> size >> resident)) return 0;
    return resident * sysconf(_SC_PAGESIZE);
}

/// Its processor time on all its threads, from /proc; zero once it is gone.
Duration processorTimeOf(pid_t pid) {
    std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
    std::string line;
    if (!std::getline(stat, line)) return {};
    // The name, in parentheses, may hold spaces; the fields after it are plain.
    const auto close = line.rfind(')');
    if (close == std::string::npos) return {};
    std::istringstream fields(line.substr(close + 2));
    std::string field;
    long long user = 0;
    long long system = 0;
    // Fields 3 to 13, then utime (14) and stime (15).
    for (int index = 3; index <= 13 && fields >> field; ++index) {
    }
    if (!(fields >> user >> system)) return {};
    const long ticks = sysconf(_SC_CLK_TCK);
    return std::chrono::duration_cast<Duration>(std::chrono::microseconds((user + system) * 1'000'000 / ticks));
}

Duration since(steady_clock::time_point start) {
    return std::chrono::duration_cast<Duration>(steady_clock::now() - start);
}

std::string megabytes(std::int64_t bytes) {
    return std::to_string(bytes / (std::int64_t(1024) * 1024)) + " MB";
}

std::string seconds(Duration duration) {
    char text[32];
    std::snprintf(text, sizeof text, "%.1f s", std::chrono::duration<double>(duration).count());
    return text;
}

/// Everything that the child needs between `fork` and `exec`, made before the fork: after it only calls that are safe
/// in a forked copy of a threaded process may be made.
struct Prepared {
    std::vector<std::string> strings;
    std::vector<char*> arguments;
    std::vector<char*> environment;
};

Prepared prepare(const ProcessStart& start) {
    Prepared prepared;
    prepared.strings = start.command;
    for (const auto& [name, value] : start.environment) {
        std::string variable = name;
        variable += '=';
        variable += value;
        prepared.strings.push_back(std::move(variable));
    }
    for (std::size_t index = 0; index < prepared.strings.size(); ++index) {
        char* text = prepared.strings[index].data();
        (index < start.command.size() ? prepared.arguments : prepared.environment).push_back(text);
    }
    prepared.arguments.push_back(nullptr);
    prepared.environment.push_back(nullptr);
    return prepared;
}

/// In the forked child: limits, the parent's death, descriptors, then the program. Never returns.
[[noreturn]] void becomeChild(const Prepared& prepared, const ProcessLimits& limits, pid_t parent, int pipeRead,
                              int output) {
    // Ended when the thread that forked ends; a parent that died before this line is caught by the check after it.
    prctl(PR_SET_PDEATHSIG, SIGKILL);
    if (getppid() != parent) _exit(NOT_RUN);
    setpgid(0, 0);
    if (limits.processorTime > Duration{}) {
        const auto soft = rlim_t(std::chrono::ceil<std::chrono::seconds>(limits.processorTime).count());
        // SIGXCPU at the soft limit, SIGKILL a second later for a program that takes that signal.
        const rlimit processor{soft, soft + 1};
        setrlimit(RLIMIT_CPU, &processor);
    }
    if (limits.addressBytes) {
        const rlimit address{rlim_t(*limits.addressBytes), rlim_t(*limits.addressBytes)};
        setrlimit(RLIMIT_AS, &address);
    }
    const rlimit noCore{0, 0};
    setrlimit(RLIMIT_CORE, &noCore);
    const int nothing = open("/dev/null", O_RDWR);
    dup2(nothing, STDIN_FILENO);
    dup2(output >= 0 ? output : nothing, STDOUT_FILENO);
    dup2(output >= 0 ? output : nothing, STDERR_FILENO);
    if (pipeRead != PARENT_PIPE) {
        dup2(pipeRead, PARENT_PIPE);
    } else {
        fcntl(PARENT_PIPE, F_SETFD, 0);
    }
    // Nothing else of the app's is handed on: its files, sockets and the other end of the pipe.
    if (syscall(SYS_close_range, PARENT_PIPE + 1, ~0U, 0) != 0) {
        for (int descriptor = PARENT_PIPE + 1; descriptor < 4096; ++descriptor) close(descriptor);
    }
    sigset_t none;
    sigemptyset(&none);
    sigprocmask(SIG_SETMASK, &none, nullptr);
    execve(prepared.arguments[0], prepared.arguments.data(), prepared.environment.data());
    _exit(NOT_RUN);
}

}  // namespace

std::string ProcessEnd::describe() const {
    const std::string taken = " (" + megabytes(peakResident) + " at most, " + seconds(processorTime) +
                              " of processor time, " + seconds(wallClock) + " in all)";
    switch (kind) {
        case Kind::Exited: return "exited with " + std::to_string(status) + taken;
        case Kind::Signalled: return "ended by signal " + std::to_string(status) + taken;
        case Kind::ResidentLimit: return "ended at its limit of memory" + taken;
        case Kind::ProcessorLimit: return "ended at its limit of processor time" + taken;
        case Kind::WallClock: return "ended at its limit of time" + taken;
    }
    return "ended" + taken;
}

/// Shared by the app's thread and the watcher. The watcher owns the child's end; the app's thread, `done`.
struct BoundedProcess::State {
    pid_t pid = 0;
    ProcessLimits limits;
    int pipeWrite = -1;
    std::atomic<bool> killed = false;

    std::mutex mutex;
    /// What the watcher hands its next report to, once the app's thread asked for one.
    std::function<void(std::optional<ProcessEnd>)> report;
    std::optional<ProcessEnd> ended;
    /// Once set, its number may be another process's.
    bool reaped = false;

    // The app's thread alone.
    Callback<Result<ProcessEnd>> done;
    /// Keeps the loop busy from one report to the next, while the process runs.
    std::shared_ptr<void> busy;
    Scope watching;

    void watch(std::shared_ptr<State> self);
    /// Hands the waiting report over, if one waits: the end, or that it still runs.
    void deliver(bool force);
    steady_clock::time_point lastReport = steady_clock::now();
};

void BoundedProcess::State::deliver(bool force) {
    std::function<void(std::optional<ProcessEnd>)> waiting;
    std::optional<ProcessEnd> end;
    {
        const std::lock_guard lock(mutex);
        if (!report) return;
        if (!ended && !force && since(lastReport) < REPORT_PERIOD) return;
        waiting = std::exchange(report, nullptr);
        end = ended;
        lastReport = steady_clock::now();
    }
    waiting(end);
}

void BoundedProcess::State::watch(std::shared_ptr<State> self) {
    std::thread([self = std::move(self)] {
        const auto start = steady_clock::now();
        ProcessEnd end;
        std::optional<ProcessEnd::Kind> reason;
        for (;;) {
            // Looked at without reaping, so that no other process can take its number while `kill` may still aim at it.
            siginfo_t info{};
            const int looked = waitid(P_PID, id_t(self->pid), &info, WEXITED | WNOHANG | WNOWAIT);
            if (looked < 0 && errno == EINTR) continue;
            if (looked < 0 || info.si_pid == self->pid) {
                {
                    const std::lock_guard lock(self->mutex);
                    self->reaped = true;
                }
                int status = 0;
                const pid_t reaped = waitpid(self->pid, &status, 0);
                if (reaped == self->pid && WIFEXITED(status)) {
                    end.kind = ProcessEnd::Kind::Exited;
                    end.status = WEXITSTATUS(status);
                } else {
                    end.kind = ProcessEnd::Kind::Signalled;
                    end.status = reaped == self->pid && WIFSIGNALED(status) ? WTERMSIG(status) : 0;
                    if (end.status == SIGXCPU) reason = ProcessEnd::Kind::ProcessorLimit;
                }
                break;
            }
            const std::int64_t resident = residentOf(self->pid);
            const Duration processor = processorTimeOf(self->pid);
            end.peakResident = std::max(end.peakResident, resident);
            end.processorTime = std::max(end.processorTime, processor);
            const ProcessLimits& limits = self->limits;
            if (!reason && !self->killed) {
                if (limits.residentBytes > 0 && resident > limits.residentBytes) {
                    reason = ProcessEnd::Kind::ResidentLimit;
                } else if (limits.processorTime > Duration{} && processor > limits.processorTime) {
                    reason = ProcessEnd::Kind::ProcessorLimit;
                } else if (limits.wallClock > Duration{} && since(start) > limits.wallClock) {
                    reason = ProcessEnd::Kind::WallClock;
                }
                if (reason) {
                    const std::lock_guard lock(self->mutex);
                    if (!self->reaped) ::kill(self->pid, SIGKILL);
                }
            }
            self->deliver(false);
            std::this_thread::sleep_for(SAMPLE_PERIOD);
        }
        end.wallClock = since(start);
        // The host's limit of processor time killed it itself, a second after its soft limit.
        if (!reason && end.kind == ProcessEnd::Kind::Signalled && end.status == SIGKILL && !self->killed &&
            self->limits.processorTime > Duration{} && end.processorTime >= self->limits.processorTime) {
            reason = ProcessEnd::Kind::ProcessorLimit;
        }
        if (reason) end.kind = *reason;
        {
            const std::lock_guard lock(self->mutex);
            self->ended = end;
        }
        self->deliver(true);
    }).detach();
}

Result<std::shared_ptr<BoundedProcess>> BoundedProcess::start(const ProcessStart& start,
                                                              Callback<Result<ProcessEnd>> done) {
    if (start.command.empty()) return Error{ErrorCode::Invalid, "no program to start"};
    const std::string& program = start.command.front();
    if (access(program.c_str(), X_OK) != 0) {
        return Error{ErrorCode::NotFound, program + ": " + std::strerror(errno)};
    }
    int output = -1;
    if (start.output) {
        output = open(start.output->c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
        if (output < 0) return Error{ErrorCode::Io, start.output->string() + ": " + std::strerror(errno)};
    }
    int pipe[2] = {-1, -1};
    if (pipe2(pipe, O_CLOEXEC) != 0) {
        const int failure = errno;
        if (output >= 0) close(output);
        return Error{ErrorCode::Unavailable, std::string("no pipe for a process: ") + std::strerror(failure)};
    }
    Prepared prepared;
    try {
        prepared = prepare(start);
    } catch (const std::bad_alloc&) {
        close(pipe[0]);
        close(pipe[1]);
        if (output >= 0) close(output);
        return Error{ErrorCode::TooLarge, "no memory to start a process"};
    }
    const pid_t parent = getpid();
    const pid_t pid = fork();
    if (pid == 0) becomeChild(prepared, start.limits, parent, pipe[0], output);
    const int failure = errno;
    close(pipe[0]);
    if (output >= 0) close(output);
    if (pid < 0) {
        close(pipe[1]);
        return Error{failure == ENOMEM ? ErrorCode::TooLarge : ErrorCode::Unavailable,
                     std::string("no process could be started: ") + std::strerror(failure)};
    }
    auto state = std::make_shared<State>();
    state->pid = pid;
    state->limits = start.limits;
    state->pipeWrite = pipe[1];
    state->done = std::move(done);
    state->busy = loop().keepBusy();
    auto process = std::make_shared<BoundedProcess>(state);
    try {
        state->watch(state);
    } catch (const std::system_error& error) {
        ::kill(pid, SIGKILL);
        waitpid(pid, nullptr, 0);
        state->reaped = true;
        return Error{ErrorCode::Unavailable, std::string("no thread to watch a process: ") + error.what()};
    }
    process->awaitReport(state->done);
    return process;
}

BoundedProcess::BoundedProcess(std::shared_ptr<State> state) : state_(std::move(state)) {}

BoundedProcess::~BoundedProcess() {
    kill();
    state_->watching.cancel();
    state_->busy.reset();
    close(state_->pipeWrite);
}

int BoundedProcess::pid() const {
    return state_->pid;
}

void BoundedProcess::kill() {
    const std::lock_guard lock(state_->mutex);
    if (state_->reaped || state_->killed.exchange(true)) return;
    ::kill(state_->pid, SIGKILL);
}

void BoundedProcess::awaitReport(const Callback<Result<ProcessEnd>>& done) {
    State* state = state_.get();
    const std::weak_ptr<State> weak = state_;
    const Callback<std::optional<ProcessEnd>> next(
        state->watching.pending([this, weak, done](std::optional<ProcessEnd> end) {
            const auto held = weak.lock();
            if (!held) return;
            if (!done.active()) {
                held->busy.reset();
                return kill();
            }
            if (end) {
                held->busy.reset();
                return done(*end);
            }
            // Asked for later, on a timer: whoever waits for the loop's work sees it free between two reports, and a
            // virtual clock moves on between them.
            loop().after(REPORT_PERIOD, held->watching.pending([this, done] { awaitReport(done); }));
        }));
    auto arrive = loop().expect(next, [weak] {
        if (const auto held = weak.lock()) {
            const std::lock_guard lock(held->mutex);
            if (!held->reaped && !held->killed.exchange(true)) ::kill(held->pid, SIGKILL);
        }
    });
    {
        const std::lock_guard lock(state->mutex);
        state->report = std::move(arrive);
    }
    state->deliver(false);
}

void watchParent(int descriptor) {
    if (fcntl(descriptor, F_GETFD) == -1) return;
    std::thread([descriptor] {
        pollfd watched{descriptor, POLLIN, 0};
        for (;;) {
            const int ready = poll(&watched, 1, -1);
            if (ready < 0 && errno == EINTR) continue;
            char byte = 0;
            // Nobody writes to it: it is readable only once it closes.
            if (ready < 0 || read(descriptor, &byte, 1) <= 0) _exit(125);
        }
    }).detach();
}

void spendPastLimitsIfAsked() {
    const char* asked = std::getenv("VARNELT_TRIAL_SPEND");
    if (!asked) return;
    const std::string spend = asked;
    if (spend == "memory") {
        constexpr std::size_t CHUNK = std::size_t(16) << 20;
        for (;;) {
            // Written, so that it is resident, and never freed.
            auto* chunk = static_cast<volatile char*>(std::malloc(CHUNK));
            if (!chunk) continue;
            for (std::size_t at = 0; at < CHUNK; at += 4096) chunk[at] = 1;
        }
    }
    if (spend == "processor") {
        volatile std::uint64_t sum = 0;
        for (;;) sum = sum + 1;
    }
    if (spend == "hang") {
        for (;;) std::this_thread::sleep_for(std::chrono::hours(1));
    }
}

std::map<std::string, std::string> currentEnvironment() {
    std::map<std::string, std::string> variables;
    for (char** entry = environ; entry && *entry; ++entry) {
        const std::string_view text = *entry;
        const auto equals = text.find('=');
        if (equals == std::string_view::npos || equals == 0) continue;
        variables.emplace(std::string(text.substr(0, equals)), std::string(text.substr(equals + 1)));
    }
    return variables;
}

Result<Path> runningProgram() {
    std::error_code error;
    Path path = std::filesystem::read_symlink("/proc/self/exe", error);
    if (error) return Error{ErrorCode::NotFound, "the running program: " + error.message()};
    return path;
}

std::int64_t residentBytes() {
    return residentOf(getpid());
}

}  // namespace varnelt::inline platform
