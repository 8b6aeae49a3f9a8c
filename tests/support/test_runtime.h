#pragma once

#include <memory>
#include <mutex>
#include <optional>
#include <stdexcept>

#include "platform/display/stage.h"
#include "platform/runtime.h"
#include "support/fakes.h"

namespace varnelt::test {

/// A fresh folder that is deleted, with all that it holds, when this object goes.
class TemporaryFolder {
public:
    TemporaryFolder();
    TemporaryFolder(const TemporaryFolder&) = delete;
    TemporaryFolder& operator=(const TemporaryFolder&) = delete;
    ~TemporaryFolder();

    const Path& path() const { return path_; }

private:
    Path path_;
};

/// Makes steps of the file system and of SQL fail. To try every step of a job, count up from 1 until `fired()` is
/// false.
class IoFaults {
public:
    /// The `n`th step from now fails, once.
    void failAt(int n, ErrorCode code = ErrorCode::NoSpace);
    /// Every step that `matches` fails.
    void failWhen(std::function<bool(IoStep, const Path&)> matches, ErrorCode code = ErrorCode::NoSpace);
    void clear() { failWhen(nullptr); }
    /// Whether a step has failed since the last of the calls above.
    bool fired() const;

    std::optional<Error> check(IoStep step, const Path& path);

private:
    mutable std::mutex mutex_;
    std::function<bool(IoStep, const Path&)> matches_;
    ErrorCode code_ = ErrorCode::NoSpace;
    bool fired_ = false;
};

struct TestOptions {
    DeviceProfile device = PHONE;
    /// Stands for $HOME. Without one, the run gets a temporary folder.
    std::optional<Path> home;
    /// Without one, the artwork that was packed beside the executable.
    std::optional<Path> appFolder;
    /// Where one is null and `fakes` has one, that takes its place.
    HostServices services;
    Fakes fakes;
    /// Budgets of work within a turn (the GIF writer's slices) run out on the real clock, as they do on the real
    /// loop, instead of never on the frozen time of a turn. For benchmarks of how long a turn takes.
    bool realWorkTime = false;
};

class VirtualClock;

/// The platform off screen, on a virtual clock and seeded random numbers. Background work takes no time on that clock.
/// An exception that reaches the loop is thrown again from the call that was turning it.
class TestRuntime {
public:
    explicit TestRuntime(TestOptions options = {});
    ~TestRuntime();

    /// Lets time pass, with its timers, frames and work.
    void advance(Duration duration);
    /// Runs up to and including the next frame.
    void nextFrame();
    /// Runs until no load or finite tween is left. Timers fire meanwhile, but are not waited for.
    void settle();

    IoFaults& ioFaults() { return ioFaults_; }
    const Fakes& fakes() const { return fakes_; }

    /// A callback that lasts for the run.
    template <class Function>
    Pending<Function> pending(Function function) {
        return runtime().scope().pending(std::move(function));
    }

    /// Starts an operation that answers with a `T`, settles, and returns the answer.
    ///
    ///     auto bytes = run.await<Result<Bytes>>([&](auto done) { files().read(path, done); });
    template <class T, class Start>
    T await(Start start) {
        Scope scope;
        std::optional<T> answer;
        start(Callback<T>(scope.pending([&](T value) {
            if (answer) throw std::logic_error("The operation answered twice");
            answer.emplace(std::move(value));
        })));
        if (answer) throw std::logic_error("The operation answered inside the call that started it");
        settle();
        if (!answer) throw std::logic_error("The operation never answered");
        return std::move(*answer);
    }

private:
    void finishWork();

    std::optional<TemporaryFolder> temporaryHome_;
    IoFaults ioFaults_;
    Fakes fakes_;
    std::shared_ptr<VirtualClock> clock_;
    long frames_ = 0;
    std::optional<std::string> fault_;
    std::unique_ptr<Runtime> runtime_;
};

}  // namespace varnelt::test
