/*
 * Runs the platform's event loop on a clock that moves only when a test advances it. `advance`
 * steps the clock from one timer or frame to the next, and at each stop runs the ready callbacks
 * and finishes the work they started; `nextFrame` and `settle` are built on it. An exception
 * caught by the loop is stored as text and thrown from `finishWork`, in the test's own call.
 */
#include "support/test_runtime.h"

#include <chrono>
#include <cstdlib>

namespace varnelt::test {
namespace {

constexpr Duration SETTLE_LIMIT = 2min;
constexpr std::int64_t FIRST_EPOCH = 1'700'000'000'000;

/// The calendar goes on from one run to the next, as it does across a real restart.
std::int64_t nextEpoch = FIRST_EPOCH;

}  // namespace

class VirtualClock final : public Clock {
public:
    // A run that ends 5000 ms after its start leaves the next one to begin 6000 ms after it.
    ~VirtualClock() override { nextEpoch = epochMilliseconds() + 1000; }

    Duration elapsed() const override { return now; }
    Duration workTime() const override {
        if (!realWorkTime) return now;
        return std::chrono::duration_cast<Duration>(std::chrono::steady_clock::now() - started_);
    }
    std::int64_t epochMilliseconds() const override { return epoch_ + static_cast<std::int64_t>(now.count()); }

    Duration now{};
    bool realWorkTime = false;

private:
    std::int64_t epoch_ = nextEpoch;
    std::chrono::steady_clock::time_point started_ = std::chrono::steady_clock::now();
};

TemporaryFolder::TemporaryFolder() {
    std::string name = std::filesystem::temp_directory_path() / "varnelt-test-XXXXXX";
    // mkdtemp writes the final name over the six X's, so `name` is read only afterwards.
    if (!mkdtemp(name.data())) throw std::runtime_error("Cannot make a temporary folder");
    path_ = name;
}

TemporaryFolder::~TemporaryFolder() {
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
}

void IoFaults::failAt(int n, ErrorCode code) {
    // The lambda keeps its own count: with 3 it goes 2, 1, 0 and matches on the third step, then
    // turns negative and stays silent.
    failWhen([n](IoStep, const Path&) mutable { return --n == 0; }, code);
}

void IoFaults::failWhen(std::function<bool(IoStep, const Path&)> matches, ErrorCode code) {
    const std::lock_guard lock(mutex_);
    matches_ = std::move(matches);
    code_ = code;
    fired_ = false;
}

bool IoFaults::fired() const {
    const std::lock_guard lock(mutex_);
    return fired_;
}

std::optional<Error> IoFaults::check(IoStep step, const Path& path) {
    const std::lock_guard lock(mutex_);
    // The matcher runs under the lock, so it must not call back into this object.
    if (!matches_ || !matches_(step, path)) return std::nullopt;
    fired_ = true;
    return Error{code_, path.string() + ": injected failure"};
}

TestRuntime::TestRuntime(TestOptions options) : fakes_(options.fakes), clock_(std::make_shared<VirtualClock>()) {
    clock_->realWorkTime = options.realWorkTime;
    // The temporary folder is declared before the runtime, so it is deleted only after the runtime
    // is gone.
    Folders places = Folders::underHome(options.home ? *options.home : temporaryHome_.emplace().path());
    if (options.appFolder) places.app = *options.appFolder;
    runtime_ = std::make_unique<Runtime>(RuntimeOptions{
        .device = options.device,
        .folders = std::move(places),
        .clock = clock_,
        .randomSeed = 1,
        .ioFaults = [this](IoStep step, const Path& path) { return ioFaults_.check(step, path); },
        .services = fakes_.complete(std::move(options.services)),
    });
    loop().setFaultHandler([this](std::string_view what) { fault_ = what; });
}

TestRuntime::~TestRuntime() = default;

void TestRuntime::finishWork() {
    loop().finishWork();
    // The exchange empties `fault_`, so one fault is thrown once.
    if (fault_) throw std::runtime_error("An exception reached the event loop: " + *std::exchange(fault_, {}));
}

void TestRuntime::advance(Duration duration) {
    const Duration end = clock_->now + duration;
    finishWork();
    do {
        const Duration frame = FRAME_PERIOD * (frames_ + 1);
        // With a timer at 5 ms, a frame at 16 and the end at 20, the stops are 5, 16 and 20. The
        // outer max keeps an overdue timer from turning the clock back.
        clock_->now = std::max(clock_->now, std::min({end, frame, loop().nextTimer().value_or(end)}));
        loop().runReady();
        finishWork();
        // Within rounding, so that a whole number of frame periods always ends on a frame.
        if (clock_->now + 1us >= frame) {
            ++frames_;
            loop().runFrame();
            finishWork();
        }
    } while (clock_->now < end);
}

void TestRuntime::nextFrame() {
    advance(FRAME_PERIOD * (frames_ + 1) - clock_->now);
}

void TestRuntime::settle() {
    const Duration limit = clock_->now + SETTLE_LIMIT;
    for (finishWork(); loop().busy(); nextFrame()) {
        if (clock_->now > limit) throw std::runtime_error("The app does not settle");
    }
}

}  // namespace varnelt::test
