#pragma once

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <new>
#include <string>

namespace varnelt::inline platform {

namespace detail {
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
inline constexpr std::int64_t SANITIZERS_SLOWER = 3;
#else
inline constexpr std::int64_t SANITIZERS_SLOWER = 1;
#endif
}  // namespace detail

/// What one picture may cost while it opens, while it is edited and while it is saved: the memory that its pixels,
/// glyphs, artwork and lines hold, and the work of loops that repeat without memory (pixels filled, glyphs laid out,
/// stops blended). Each is charged where it is paid, by the code that pays it, to the account of the picture that the
/// running work belongs to (see `Charging`); what holds memory gives it back when it is freed.
///
/// A charge that would pass the allowance throws `AccountExceeded`, which is a `std::bad_alloc`: the work stops there,
/// what it made is freed on the way out, and whoever catches running out of memory refuses the picture. From then on
/// every charge to the account fails, until a new stretch of work begins, so that nothing more is made for a picture
/// that is being refused. Memory is counted atomically, since workers make pictures too.
class Account : public std::enable_shared_from_this<Account> {
public:
    /// Work is counted in half nanoseconds. What is held against the allowance is the time that the picture's work
    /// took: each thread's processor time while it charges the account (see `Charging`), added up over the threads.
    /// The charges of work below mark where the loops look at that time, and their sum, by the rates, is kept for the
    /// trace and the tests: no rate can foresee what one fill or one glyph costs, and the time measures every kind of
    /// work alike, those that nobody charges by name too.
    struct Allowance {
        std::int64_t memory = 0;  ///< Bytes held at any time.
        std::int64_t work = 0;    ///< Of the stretch, or of one turn of the loop when `perTurn`.
        static constexpr std::int64_t SECOND = 2'000'000'000;
        /// The sanitizers' builds run some three times slower than the others, at every kind of work alike: a second
        /// of their processor time counts as a third of one.
        static constexpr std::int64_t SLOWER = detail::SANITIZERS_SLOWER;
        bool perTurn = false;
        std::string what;  ///< For the trace: "the opening", "the save".
    };

    /// About what each unit of repeated work costs, in the units of `Allowance::work`: how often the time is looked at.
    struct Rates {
        static constexpr double PIXELS_A_UNIT = 4;        ///< Pixels filled, copied or blended.
        static constexpr std::int64_t GLYPH = 800;        ///< A character shaped and measured.
        static constexpr std::int64_t CHARACTER = 20;     ///< A character laid out from what was shaped before.
        static constexpr std::int64_t OUTLINE = 120;      ///< An element of a glyph's or an artwork's outline.
        static constexpr std::int64_t STOP = 80;          ///< A gradient's stop, sorted and laid into its ramp.
        static constexpr std::int64_t BYTE_READ = 40;     ///< A byte of artwork parsed.
        static constexpr std::int64_t PAINTING = 40'000;  ///< A painter begun on a bitmap and ended, or a filter.
        static constexpr std::int64_t EMOJI = 1'100'000;  ///< An emoji's picture read from its font and scaled.
    };

    static std::shared_ptr<Account> make(Allowance allowance);

    /// Begins a stretch of work under `allowance`: the memory held is kept, the work starts from none, and a refusal
    /// of the last stretch is forgotten.
    void begin(Allowance allowance);
    /// Called on the app's thread, once a stretch, when a charge failed that nobody caught on the way out, or one of a
    /// worker's job, once its answer is given (unless whoever heard it began a new stretch).
    void setRefusal(std::function<void()> refuse) { refusal_ = std::move(refuse); }

    void takeMemory(std::int64_t bytes);
    void giveBack(std::int64_t bytes) noexcept;
    void work(std::int64_t units);
    /// Starts the work of a new turn, for an allowance that counts per turn.
    void newTurn() noexcept;

    std::int64_t memoryHeld() const { return memory_; }
    /// The charges of work of this stretch, or turn, by the rates.
    std::int64_t workDone() const { return work_; }
    /// The time that the work of this stretch, or turn, took so far, of every thread, in the units of the allowance.
    std::int64_t timeTaken() const;
    bool refused() const { return refused_; }
    /// Whether the allowance counts per turn, as the editor's does.
    bool perTurn() const { return perTurn_; }
    /// How many times a stretch of work was refused, for those that undo what a refused change left.
    std::uint64_t refusals() const { return refusals_; }
    /// Runs the refusal, once a stretch; for the loop, and for those that catch the failure themselves.
    void refuse();
    /// Adds time that a worker took for this account in a stretch or turn that has ended since: the loop hands it to
    /// the turn that takes the worker's answer, which the time is then held against at its next look.
    void addLateTime(std::int64_t units) noexcept;

private:
    friend class Charging;
    explicit Account(Allowance allowance);
    [[noreturn]] void exceed(const std::string& cause);
    /// Holds the time taken against the allowance.
    void checkTime();
    /// Adds a thread's time, taken during the stretch or turn `stretch`; answers false, and adds nothing, when that
    /// has ended.
    bool addTime(std::int64_t units, std::uint64_t stretch) noexcept;
    /// Begins the time of a new stretch or turn.
    void restartTime() noexcept;

    std::atomic<std::int64_t> memoryAllowance_;
    std::atomic<std::int64_t> workAllowance_;
    std::atomic<bool> perTurn_;
    /// Read by workers that pass the allowance.
    mutable std::mutex whatMutex_;
    std::string what_;
    /// Below these, charges are checked once they add up to as much.
    static constexpr std::int64_t SMALL_MEMORY = 1 << 20;
    static constexpr std::int64_t WORK_QUANTUM = 2'000'000;
    static constexpr std::int64_t CHARGES_QUANTUM = 256;

    std::atomic<std::int64_t> memory_ = 0;
    std::atomic<std::int64_t> unchecked_ = 0;
    std::atomic<std::int64_t> uncheckedWork_ = 0;
    std::atomic<std::int64_t> uncheckedCharges_ = 0;
    std::atomic<std::int64_t> work_ = 0;
    /// Of the threads that ended their charging in this stretch or turn.
    std::atomic<std::int64_t> time_ = 0;
    /// Counts the stretches and turns, so that time taken in one is not added to the next.
    std::atomic<std::uint64_t> stretch_ = 0;
    std::atomic<bool> refused_ = false;
    bool refusalRun_ = false;
    std::uint64_t refusals_ = 0;
    std::function<void()> refusal_;
};

/// A charge past an account's allowance.
class AccountExceeded : public std::bad_alloc {
public:
    explicit AccountExceeded(std::weak_ptr<Account> account) : account_(std::move(account)) {}
    const char* what() const noexcept override { return "the picture's allowance is spent"; }
    std::shared_ptr<Account> account() const { return account_.lock(); }

private:
    std::weak_ptr<Account> account_;
};

/// While it lives, what this thread does is charged to `account` (none: to nobody), and the thread's processor time is
/// the account's. Scopes nest: an inner scope's time is its own account's only. The loop hands the account on to the
/// work that is posted, timed or sent to a worker under it.
class Charging {
public:
    explicit Charging(std::shared_ptr<Account> account);
    /// For a worker's job: its time is not added to the account when the scope ends, but answered by `end`, for the
    /// turn that takes the job's answer (`Account::addLateTime`). A turn of the editor would otherwise have ended,
    /// and its time with it, before the answer lands in the next.
    struct ForAnswer {};
    Charging(std::shared_ptr<Account> account, ForAnswer);
    Charging(const Charging&) = delete;
    Charging& operator=(const Charging&) = delete;
    ~Charging();

    /// Ends the scope early. Answers the time of this thread that was not added to the account: all of it for a job's
    /// scope, and otherwise what a stretch that ended meanwhile would have had.
    std::int64_t end();

    /// The account that this thread charges now, if any.
    static const std::shared_ptr<Account>& current();

private:
    /// Ends this thread's time for the account that it charged, and begins it for `account`'s, which becomes the
    /// current one; the one before is kept in `previous_`. Answers the time that was not counted.
    std::int64_t switchTo(std::shared_ptr<Account> account, bool count = true);

    std::shared_ptr<Account> previous_;
    bool forAnswer_ = false;
    bool ended_ = false;
};

/// One turn of work for `account`, charged to it: a new turn of its allowance, unless the work already charges that
/// account, as a change made inside a picture's opening is part of the opening.
class ChargedTurn {
public:
    explicit ChargedTurn(std::shared_ptr<Account> account) : charging_(begun(std::move(account))) {}

private:
    static std::shared_ptr<Account> begun(std::shared_ptr<Account> account);

    Charging charging_;
};

/// Memory held for the current account, given back when this ends. Empty when nothing was charged.
class Charge {
public:
    Charge() = default;
    /// Charges `bytes` to the current account, and throws `AccountExceeded` past its allowance.
    explicit Charge(std::int64_t bytes);
    Charge(Charge&& other) noexcept;
    Charge& operator=(Charge&& other) noexcept;
    ~Charge();

    /// Charges more to the same account, or to the current one when this holds nothing yet.
    void grow(std::int64_t bytes);
    void release() noexcept;

private:
    std::shared_ptr<Account> account_;
    std::int64_t bytes_ = 0;
};

/// Memory that the run keeps for every picture alike (a cache of what pictures draw), held beside any one picture's:
/// each picture's allowance makes room for it, so that the two together stay within what a picture may hold.
void holdForEveryPicture(std::int64_t bytes) noexcept;
void giveBackForEveryPicture(std::int64_t bytes) noexcept;

/// Charges repeated work to the current account.
void chargeWork(std::int64_t units);
/// Charges the filling, copying or blending of `pixels` to the current account.
inline void chargePixels(double pixels) {
    if (pixels > 0) chargeWork(std::int64_t(std::min(pixels, 1e15) / Account::Rates::PIXELS_A_UNIT));
}

/// For tests: the `n`th charge from now on that is held against an allowance (small charges are held together), of
/// memory or of work to any account, fails as one past its allowance would (0: none). Answers how many such charges
/// were made since the last call.
std::int64_t failNthCharge(std::int64_t n);

}  // namespace varnelt::inline platform
