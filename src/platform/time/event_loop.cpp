#include "platform/time/event_loop.h"

#include <sys/mman.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <deque>
#include <exception>
#include <iterator>
#include <map>
#include <mutex>
#include <new>
#include <string>
#include <vector>

#include "platform/core/account.h"
#include "platform/core/thread_time.h"
#include "platform/time/worker_pool.h"

namespace varnelt::inline platform {
namespace {

constexpr std::size_t COMPUTE_THREADS = 4;

class SystemClock final : public Clock {
public:
    Duration elapsed() const override { return std::chrono::steady_clock::now() - start_; }

    std::int64_t epochMilliseconds() const override {
        const auto sinceEpoch = std::chrono::system_clock::now().time_since_epoch();
        return std::chrono::duration_cast<std::chrono::milliseconds>(sinceEpoch).count();
    }

private:
    std::chrono::steady_clock::time_point start_ = std::chrono::steady_clock::now();
};

/// What a job is answered with when the pool has no thread for it, and none can be made.
struct NoThread final : std::exception {
    /// Whether the address space had no room for another thread's stack, rather than the host allowing no more
    /// threads.
    bool memoryShort = !roomForAStack();

    const char* what() const noexcept override { return "no thread could be started"; }

    static bool roomForAStack() {
        constexpr std::size_t STACK = 8 << 20;
        void* room = ::mmap(nullptr, STACK, PROT_NONE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0);
        if (room == MAP_FAILED) return false;
        ::munmap(room, STACK);
        return true;
    }
};

/// All that a worker and the app's thread share about one job.
struct Progress {
    std::atomic<bool> skip = false;
    std::atomic<bool> finished = false;
    std::exception_ptr failure;
    /// The account whose allowance the job passed: its refusal runs on the app's thread, as for work there.
    std::shared_ptr<Account> exceeded;
    /// The job's time that its account's stretch or turn had moved on from, which the turn of its answer counts.
    std::int64_t lateTime = 0;

    /// Once the job is finished and its answer given, or dropped.
    void refuseIfExceeded() const {
        // Unless whoever heard the failure began a new stretch of work, or refused the picture already.
        if (exceeded && exceeded->refused()) exceeded->refuse();
    }
};

/// A place in the queue of results.
struct Delivery {
    std::shared_ptr<detail::Slot> slot;
    Work kind;
    std::shared_ptr<Progress> progress;  ///< None when there was no job to wait for.
    std::function<void(const std::exception_ptr&)> deliver;
    /// That of the work that asked for it, which the delivery charges too.
    std::shared_ptr<Account> account = Charging::current();

    bool ready() const { return !progress || progress->finished; }
    bool abandoned() const { return kind != Work::Write && !(slot && slot->active()); }
};

/// Work outside the loop. Only the flag is shared with the thread that does it.
struct Expected {
    std::shared_ptr<detail::Slot> slot;
    std::function<void()> abandoned;
    std::function<void()> deliver;
    std::shared_ptr<std::atomic<bool>> arrived;
};

/// Whether the job that this worker runs was abandoned; none outside a job.
thread_local const std::atomic<bool>* runningJobSkipped = nullptr;

bool anyActive(std::vector<Callback<>>& callbacks) {
    std::erase_if(callbacks, [](const Callback<>& callback) { return !callback.active(); });
    return !callbacks.empty();
}

bool anyActive(std::vector<std::pair<Callback<>, std::shared_ptr<Account>>>& callbacks) {
    std::erase_if(callbacks, [](const auto& callback) { return !callback.first.active(); });
    return !callbacks.empty();
}

}  // namespace

Error workFailure(const std::exception_ptr& failure) {
    if (!failure) return {ErrorCode::Invalid, "the work left no result"};
    try {
        std::rethrow_exception(failure);
    } catch (const std::bad_alloc&) {
        return {ErrorCode::TooLarge, "memory is short: it ran out on a worker"};
    } catch (const NoThread& none) {
        if (none.memoryShort) return {ErrorCode::TooLarge, "memory is short: no thread could be started for the work"};
        return {ErrorCode::TooLarge, "no thread could be started for the work: the system allows no more"};
    } catch (const std::exception& exception) {
        return {ErrorCode::Invalid, std::string("the work failed: ") + exception.what()};
    } catch (...) {
        return {ErrorCode::Invalid, "the work failed"};
    }
}

std::shared_ptr<Clock> makeSystemClock() {
    return std::make_shared<SystemClock>();
}

struct EventLoop::State {
    std::shared_ptr<Clock> clock;
    std::deque<Delivery> deliveries;
    std::deque<Expected> expected;
    /// Jobs that passed an allowance and whose answer nobody waits for any more.
    std::vector<std::shared_ptr<Progress>> dropped;
    /// Each with the account of the work that set it.
    std::multimap<Duration, std::pair<Callback<>, std::shared_ptr<Account>>> timers;
    std::vector<std::pair<Callback<>, std::shared_ptr<Account>>> nextFrame;
    std::vector<Callback<>> everyFrame;
    std::weak_ptr<Account> paintingAccount;
    std::shared_ptr<void> busyToken = std::make_shared<char>();
    std::function<void(std::string_view)> onFault;

    /// Outside work may arrive after the loop has gone, and then rings no bell.
    struct Doorbell {
        std::mutex mutex;
        State* state = nullptr;
    };
    std::shared_ptr<Doorbell> doorbell = std::make_shared<Doorbell>();

    std::mutex wakeMutex;
    std::function<void()> onWake;

    // Last, so that their threads have ended before anything above goes.
    WorkerPool serial{1};
    WorkerPool parallel{COMPUTE_THREADS};

    void wake() {
        const std::lock_guard lock(wakeMutex);
        if (onWake) onWake();
    }

    /// Queues what has arrived from outside, and stops what nobody waits for any more.
    void takeArrivals() {
        std::vector<std::function<void()>> stops;
        std::erase_if(expected, [&](Expected& entry) {
            if (!entry.slot->active()) {
                stops.push_back(std::move(entry.abandoned));
                return true;
            }
            if (!*entry.arrived) return false;
            deliveries.push_back({entry.slot, Work::Compute, nullptr,
                                  [deliver = std::move(entry.deliver)](const std::exception_ptr&) { deliver(); },
                                  nullptr});
            return true;
        });
        for (const auto& stop : stops) {
            if (stop) stop();
        }
    }

    void dropAbandoned() {
        std::erase_if(deliveries, [&](const Delivery& delivery) {
            if (!delivery.abandoned()) return false;
            if (delivery.progress) delivery.progress->skip = true;
            // Nobody hears the job's failure, but should it pass an allowance, the account's refusal runs all the same.
            if (delivery.progress) dropped.push_back(delivery.progress);
            return true;
        });
    }

    /// Whether a dropped job that passed an allowance waits for its refusal.
    bool refusalDue() const {
        return std::ranges::any_of(dropped,
                                   [](const auto& progress) { return progress->finished && progress->exceeded; });
    }

    void refuseDropped(EventLoop& loop) {
        std::vector<std::shared_ptr<Progress>> finished;
        std::erase_if(dropped, [&](const std::shared_ptr<Progress>& progress) {
            if (!progress->finished) return false;
            if (progress->exceeded) finished.push_back(progress);
            return true;
        });
        for (const auto& progress : finished) loop.guard([&] { progress->refuseIfExceeded(); });
    }

    void deliverFirst(EventLoop& loop) {
        const Delivery first = std::move(deliveries.front());
        deliveries.pop_front();
        if (!first.abandoned()) {
            const Charging charging(first.account);
            if (first.account) first.account->newTurn();
            // The job's time is the account's, in whichever turn its answer lands.
            if (first.account && first.progress) first.account->addLateTime(first.progress->lateTime);
            loop.guard([&] { first.deliver(first.progress ? first.progress->failure : nullptr); });
        }
        if (first.progress) loop.guard([&] { first.progress->refuseIfExceeded(); });
    }
};

EventLoop::EventLoop(std::shared_ptr<Clock> clock) : state_(std::make_unique<State>()) {
    // The app's thread: what Qt's threads do meanwhile, they do for it.
    countOtherThreadsHere();
    state_->doorbell->state = state_.get();
    state_->clock = std::move(clock);
    state_->onFault = [](std::string_view what) {
        std::fprintf(stderr, "varnelt: internal error: %.*s\n", static_cast<int>(what.size()), what.data());
    };
}

EventLoop::~EventLoop() {
    setWakeHandler(nullptr);
    {
        const std::lock_guard lock(state_->doorbell->mutex);
        state_->doorbell->state = nullptr;
    }
    for (const Delivery& delivery : state_->deliveries) {
        if (delivery.progress && delivery.kind != Work::Write) delivery.progress->skip = true;
    }
}

const Clock& EventLoop::clock() const {
    return *state_->clock;
}

void EventLoop::post(const Callback<>& callback) {
    submit(callback.slot_, Work::Compute, nullptr, [callback](const std::exception_ptr&) { callback(); });
}

void EventLoop::after(Duration delay, Callback<> callback) {
    state_->timers.emplace(now() + delay, std::pair(std::move(callback), Charging::current()));
    state_->wake();
}

void EventLoop::nextFrame(Callback<> callback) {
    state_->nextFrame.emplace_back(std::move(callback), Charging::current());
    state_->wake();
}

void EventLoop::everyFrame(Callback<> callback) {
    state_->everyFrame.push_back(std::move(callback));
    state_->wake();
}

void EventLoop::submit(std::shared_ptr<detail::Slot> slot, Work kind, std::function<void()> job,
                       std::function<void(const std::exception_ptr&)> deliver) {
    State& state = *state_;
    const auto progress = job ? std::make_shared<Progress>() : nullptr;
    state.deliveries.push_back({std::move(slot), kind, progress, std::move(deliver)});
    if (!job) return state.wake();

    const auto finish = [&state, progress] {
        progress->finished = true;
        progress->finished.notify_all();
        state.wake();
    };
    WorkerPool& pool = kind == Work::Compute ? state.parallel : state.serial;
    bool taken = false;
    try {
        taken = pool.run([progress, finish, job = std::move(job), account = Charging::current()]() mutable {
            Charging charging(std::move(account), Charging::ForAnswer{});
            try {
                runningJobSkipped = &progress->skip;
                if (!progress->skip) job();
            } catch (const AccountExceeded& exceeded) {
                progress->exceeded = exceeded.account();
                progress->failure = std::current_exception();
            } catch (...) {
                progress->failure = std::current_exception();
            }
            runningJobSkipped = nullptr;
            progress->lateTime = charging.end();
            job = nullptr;
            finish();
        });
    } catch (const std::bad_alloc&) {
        // No room in the queue: the job is answered as one that found no thread.
    }
    if (!taken) {
        progress->failure = std::make_exception_ptr(NoThread());
        finish();
    }
}

std::function<void()> EventLoop::expectArrival(std::shared_ptr<detail::Slot> slot, std::function<void()> abandoned,
                                               std::function<void()> deliver) {
    auto arrived = std::make_shared<std::atomic<bool>>(false);
    if (!slot) return [] {};
    state_->expected.push_back({std::move(slot), std::move(abandoned), std::move(deliver), arrived});
    return [arrived, doorbell = state_->doorbell] {
        if (arrived->exchange(true)) return;
        arrived->notify_all();
        const std::lock_guard lock(doorbell->mutex);
        if (doorbell->state) doorbell->state->wake();
    };
}

std::shared_ptr<void> EventLoop::keepBusy() {
    return state_->busyToken;
}

bool workAbandoned() {
    return runningJobSkipped && *runningJobSkipped;
}

void EventLoop::guard(const std::function<void()>& action) {
    try {
        action();
    } catch (const AccountExceeded& exceeded) {
        // Work that a picture's allowance stopped, which nobody caught on the way: its picture is refused.
        if (const auto account = exceeded.account()) account->refuse();
    } catch (const std::exception& exception) {
        state_->onFault(exception.what());
    } catch (...) {
        state_->onFault("unknown exception");
    }
}

void EventLoop::setFaultHandler(std::function<void(std::string_view)> handler) {
    state_->onFault = std::move(handler);
}

void EventLoop::runReady() {
    State& state = *state_;
    // Only what was there at the start: a chain of posts or of instant timers must leave room for input and frames.
    std::vector<std::pair<Callback<>, std::shared_ptr<Account>>> due;
    const auto firstLater = state.timers.upper_bound(now());
    try {
        due.reserve(std::size_t(std::distance(state.timers.begin(), firstLater)));
    } catch (const std::bad_alloc&) {
        // No memory for the list of the timers that are due: they fire on a later turn.
        return state.wake();
    }
    for (auto timer = state.timers.begin(); timer != firstLater; ++timer) due.push_back(std::move(timer->second));
    state.timers.erase(state.timers.begin(), firstLater);

    state.takeArrivals();
    state.dropAbandoned();
    state.refuseDropped(*this);
    const auto firstIsReady = [&] { return !state.deliveries.empty() && state.deliveries.front().ready(); };
    for (auto left = state.deliveries.size(); left > 0 && firstIsReady(); --left) state.deliverFirst(*this);
    for (const auto& [callback, account] : due) {
        const Charging charging(account);
        if (account) account->newTurn();
        guard(callback);
    }

    state.dropAbandoned();
    if (firstIsReady()) state.wake();
}

void EventLoop::runFrame() {
    std::vector<Callback<>> always;
    try {
        always = state_->everyFrame;
    } catch (const std::bad_alloc&) {
        // No memory for the list of this frame's calls: they are all made on the next frame instead.
        return;
    }
    const auto once = std::exchange(state_->nextFrame, {});
    for (const auto& [callback, account] : once) {
        const Charging charging(account);
        if (account) account->newTurn();
        guard(callback);
    }
    // A tween of the screen or a drag of the canvas is the work of the picture on the stage, as painting is: each frame
    // is a turn of it. What an opening or a save asks of every frame charges that work itself.
    for (const Callback<>& callback : always) {
        const ChargedTurn turn(paintingAccount());
        guard(callback);
    }
}

void EventLoop::chargePaintingTo(const std::shared_ptr<Account>& account) {
    state_->paintingAccount = account;
}

std::shared_ptr<Account> EventLoop::paintingAccount() const {
    const auto account = state_->paintingAccount.lock();
    // Only while the editor works on the picture, whose refusal says that the picture is full and goes on: a picture
    // that is being refused still shows, with the message, and so does one that opens or saves.
    return account && account->perTurn() && !account->refused() ? account : nullptr;
}

void EventLoop::finishWork() {
    State& state = *state_;
    for (;;) {
        state.takeArrivals();
        state.dropAbandoned();
        state.refuseDropped(*this);
        if (!state.deliveries.empty()) {
            if (const auto& progress = state.deliveries.front().progress) progress->finished.wait(false);
            state.deliverFirst(*this);
        } else if (!state.expected.empty()) {
            state.expected.front().arrived->wait(false);
        } else {
            return;
        }
    }
}

std::optional<Duration> EventLoop::nextTimer() {
    auto& timers = state_->timers;
    while (!timers.empty() && !timers.begin()->second.first.active()) timers.erase(timers.begin());
    if (timers.empty()) return std::nullopt;
    return timers.begin()->first;
}

bool EventLoop::wantsFrame() {
    const bool once = anyActive(state_->nextFrame);
    return anyActive(state_->everyFrame) || once;
}

bool EventLoop::busy() {
    state_->takeArrivals();
    state_->dropAbandoned();
    return !state_->deliveries.empty() || !state_->expected.empty() || state_->refusalDue() ||
           anyActive(state_->nextFrame) || state_->busyToken.use_count() > 1;
}

void EventLoop::setWakeHandler(std::function<void()> wake) {
    const std::lock_guard lock(state_->wakeMutex);
    state_->onWake = std::move(wake);
}

}  // namespace varnelt::inline platform
