#pragma once

#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <string_view>

#include "platform/core/result.h"
#include "platform/core/scope.h"
#include "platform/time/duration.h"

namespace varnelt::inline platform {

class Account;

class Clock {
public:
    virtual ~Clock() = default;
    /// Time since the app started. It never runs backwards.
    virtual Duration elapsed() const = 0;
    /// The calendar time, in milliseconds since 1970.
    virtual std::int64_t epochMilliseconds() const = 0;
    /// For budgets of work within one turn, such as a slice of GIF encoding: unlike a virtual `elapsed`, it moves
    /// while the turn runs.
    virtual Duration workTime() const { return elapsed(); }
};

std::shared_ptr<Clock> makeSystemClock();

namespace detail {
template <class T>
struct IsResult : std::false_type {};
template <class T>
struct IsResult<Result<T>> : std::true_type {};
}  // namespace detail

/// The error that a worker's job is answered with when it threw `failure`: running out of memory, or of threads, is
/// `ErrorCode::TooLarge`, as input past a bound is. Null stands for a job that left no result.
Error workFailure(const std::exception_ptr& failure);

/// Where a job runs, and what cancelling its completion does to it.
enum class Work {
    Read,     ///< One at a time and in order, together with `Write`. Skipped when cancelled before it starts.
    Write,    ///< As `Read`, but once asked for it always runs, even while the app exits.
    Compute,  ///< Side by side with others. Skipped when cancelled before it starts.
};

/// The one thread's agenda: posted calls, timers, frames and the results of background work.
/// It does not run itself; the window turns it on the real clock and the driver on a virtual one.
class EventLoop {
public:
    explicit EventLoop(std::shared_ptr<Clock> clock);
    /// Waits for the writes that were asked for; delivers nothing.
    ~EventLoop();

    const Clock& clock() const;
    Duration now() const { return clock().elapsed(); }
    /// The clock's `workTime`.
    Duration workTime() const { return clock().workTime(); }

    /// Calls back on a later turn, in order with the results of `work`.
    void post(const Callback<>& callback);

    /// Delivers `value` on a later turn: for an asynchronous operation that knows its answer at once.
    template <class T>
    void post(Callback<T> callback, std::type_identity_t<T> value) {
        auto held = std::make_shared<T>(std::move(value));
        submit(callback.slot_, Work::Compute, nullptr,
               [callback, held](const std::exception_ptr&) { callback(std::move(*held)); });
    }

    void after(Duration delay, Callback<> callback);
    /// Calls back once, on the next frame and before it is painted.
    void nextFrame(Callback<> callback);
    /// Calls back on every frame until the callback is cancelled. `FrameTicker` is the handy form. Each frame is a turn
    /// of the picture on the stage, as painting is (`paintingAccount`); work that charges an opening or a save charges
    /// it in its callback itself.
    void everyFrame(Callback<> callback);
    /// Painting the stage is the work of the picture on it: the window charges it to `account` (none: to nobody),
    /// which this does not keep alive.
    void chargePaintingTo(const std::shared_ptr<Account>& account);
    /// Null when none is set, it has gone, or it holds no turns of the editor's work now (it opens, saves or is being
    /// refused).
    std::shared_ptr<Account> paintingAccount() const;

    /// Runs `job` on a worker and delivers what it returns. Results arrive in the order in which they were asked for.
    /// A job that throws, or that no thread can be started for, is answered with the failure as its result's error
    /// (`workFailure`), so that whoever waits is told either way. For the platform's own use: a job touches nothing
    /// that the app's thread can reach.
    template <class T>
    requires detail::IsResult<T>::value void work(Work kind, std::type_identity_t<std::function<T()>> job,
                                                  Callback<T> done) {
        auto result = std::make_shared<std::optional<T>>();
        submit(
            done.slot_, kind, [job = std::move(job), result] { result->emplace(job()); },
            [done, result](const std::exception_ptr& failure) {
                if (failure || !result->has_value()) return done(T(workFailure(failure)));
                done(std::move(result->value()));
            });
    }

    /// Hands `done` to work that runs outside the loop, such as a transfer on the wire. The function returned may be
    /// called once, from any thread; `done` then gets the value on a later turn. Until then the loop is busy and
    /// `finishWork` waits for it. When `done` is cancelled first, `abandoned` runs on the app's thread instead, so that
    /// the work can stop. `done` itself never leaves the app's thread. For the platform's own use.
    template <class T>
    // NOLINTNEXTLINE(performance-unnecessary-value-param): `abandoned` is moved on, which the check misses here
    std::function<void(T)> expect(Callback<T> done, std::function<void()> abandoned) {
        auto value = std::make_shared<std::optional<T>>();
        auto arrived = expectArrival(done.slot_, std::move(abandoned), [done, value] { done(std::move(**value)); });
        return [arrived = std::move(arrived), value](T answer) {
            value->emplace(std::move(answer));
            arrived();
        };
    }

    /// Marks an operation that the loop cannot see (a request on the wire) as under way while the token is held.
    [[nodiscard]] std::shared_ptr<void> keepBusy();

    /// Runs `action` and keeps an exception from travelling further: it goes to the fault handler.
    void guard(const std::function<void()>& action);
    /// The default handler writes one line to standard error.
    void setFaultHandler(std::function<void(std::string_view what)> handler);

    // What follows is for whoever turns the loop.

    /// Delivers the results that are ready and fires the timers that are due.
    void runReady();
    /// Runs one frame's callbacks.
    void runFrame();
    /// Blocks until every job, and every job that its result starts, has been delivered. No time passes.
    void finishWork();
    /// When the earliest timer is due.
    std::optional<Duration> nextTimer();
    bool wantsFrame();
    /// Whether something that will end by itself is under way: a job, a `nextFrame` call or a `keepBusy` token.
    bool busy();
    /// `wake` is called, from any thread, when `runReady` has something new to do or a frame is newly wanted.
    void setWakeHandler(std::function<void()> wake);

private:
    struct State;
    /// `deliver` is handed what the job threw, or null.
    void submit(std::shared_ptr<detail::Slot> slot, Work kind, std::function<void()> job,
                std::function<void(const std::exception_ptr&)> deliver);
    std::function<void()> expectArrival(std::shared_ptr<detail::Slot> slot, std::function<void()> abandoned,
                                        std::function<void()> deliver);

    std::unique_ptr<State> state_;
};

/// The running app's loop.
EventLoop& loop();

/// For a job on one of the loop's workers: whether nobody waits for its result any more, because its completion was
/// cancelled or the loop ended, so that long work can stop mid-way. Never for a write. False outside such a job.
bool workAbandoned();

}  // namespace varnelt::inline platform
