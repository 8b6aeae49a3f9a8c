#include "platform/core/account.h"

#include <pthread.h>

#include <ctime>
#include <thread>
#include <utility>
#include <vector>

#include "platform/core/thread_time.h"
#include "platform/core/trace.h"

namespace varnelt::inline platform {
namespace {

thread_local std::shared_ptr<Account> charged;

std::int64_t inUnits(const timespec& time);

/// This thread's processor time, in the units of an allowance's work.
std::int64_t threadTime() {
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return inUnits(now);
}

std::int64_t inUnits(const timespec& time) {
    return (std::int64_t(time.tv_sec) * 1'000'000'000 + time.tv_nsec) * (Account::Allowance::SECOND / 1'000'000'000) /
           Account::Allowance::SLOWER;
}

/// The threads of ours besides the app's, whose time their own charges count, and what those that ended took.
struct OwnThreads {
    std::mutex mutex;
    std::vector<clockid_t> clocks;
    std::int64_t ended = 0;
};

OwnThreads& ownThreads() {
    static OwnThreads threads;
    return threads;
}

std::atomic<std::thread::id> countingOthers;

/// The time of the process's threads that are not ours, added up since they began, for the thread that counts them.
std::int64_t othersTime() {
    if (countingOthers.load(std::memory_order_relaxed) != std::this_thread::get_id()) return 0;
    timespec process{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &process);
    std::int64_t own = threadTime();
    {
        OwnThreads& threads = ownThreads();
        const std::lock_guard lock(threads.mutex);
        own += threads.ended;
        for (const clockid_t clock : threads.clocks) {
            timespec time{};
            if (clock_gettime(clock, &time) == 0) own += inUnits(time);
        }
    }
    return inUnits(process) - own;
}

/// Where this thread began to charge `charged` its time, and in which stretch or turn of it; for the app's thread,
/// where the other threads' time stood then.
thread_local std::int64_t timedSince = 0;
thread_local std::int64_t othersSince = 0;
thread_local std::uint64_t timedStretch = 0;

/// The time of this thread since it began to charge the current account, or since the account's stretch began.
std::int64_t runningTime(const Account& account, std::uint64_t stretch) {
    if (charged.get() != &account || timedStretch != stretch) return 0;
    return threadTime() - timedSince + std::max<std::int64_t>(0, othersTime() - othersSince);
}

std::atomic<std::int64_t> heldForEveryPicture = 0;

std::atomic<std::int64_t> charges = 0;
std::atomic<std::int64_t> failingCharge = 0;

/// Counts a charge, and answers whether it is the one that a test wants to fail.
bool failsForTest() {
    const std::int64_t made = ++charges;
    const std::int64_t failing = failingCharge.load(std::memory_order_relaxed);
    return failing > 0 && made == failing;
}

}  // namespace

std::shared_ptr<Account> Account::make(Allowance allowance) {
    return std::shared_ptr<Account>(new Account(std::move(allowance)));
}

Account::Account(Allowance allowance)
    : memoryAllowance_(allowance.memory),
      workAllowance_(allowance.work),
      perTurn_(allowance.perTurn),
      what_(std::move(allowance.what)) {}

void Account::begin(Allowance allowance) {
    memoryAllowance_ = allowance.memory;
    workAllowance_ = allowance.work;
    perTurn_ = allowance.perTurn;
    {
        const std::lock_guard lock(whatMutex_);
        what_ = std::move(allowance.what);
    }
    work_ = 0;
    uncheckedWork_ = 0;
    time_ = 0;
    restartTime();
    refused_ = false;
    refusalRun_ = false;
}

void Account::exceed(const std::string& cause) {
    if (!refused_.exchange(true)) {
        const std::lock_guard lock(whatMutex_);
        trace("Account: " + what_ + " " + cause);
    }
    throw AccountExceeded(weak_from_this());
}

void Account::takeMemory(std::int64_t bytes) {
    if (bytes <= 0) return;
    if (refused_) exceed("was refused already");
    // Small charges are held against the allowance together, once they add up.
    if (bytes < SMALL_MEMORY && (unchecked_ += bytes) < SMALL_MEMORY) {
        memory_ += bytes;
        return;
    }
    unchecked_ = 0;
    if (failsForTest()) exceed("failed a charge for the test");
    checkTime();
    const std::int64_t held = memory_.fetch_add(bytes) + bytes + heldForEveryPicture;
    if (held > memoryAllowance_) {
        memory_ -= bytes;
        exceed("would hold " + std::to_string(held >> 20) + " MB, with what is kept for every picture");
    }
}

void Account::giveBack(std::int64_t bytes) noexcept {
    if (bytes > 0) memory_ -= bytes;
}

void Account::work(std::int64_t units) {
    if (units <= 0) return;
    if (refused_) exceed("was refused already");
    work_ += units;
    // Short work is held against the allowance together: about once a millisecond by the rates, and at least once
    // every so many charges, for work that takes far longer than its rates say.
    if ((uncheckedWork_ += units) < WORK_QUANTUM && (++uncheckedCharges_ % CHARGES_QUANTUM) != 0) return;
    uncheckedWork_ = 0;
    if (failsForTest()) exceed("failed a charge for the test");
    checkTime();
}

void Account::checkTime() {
    const std::int64_t taken = timeTaken();
    if (taken <= workAllowance_) return;
    exceed("worked for " + std::to_string(taken * 1000 / Allowance::SECOND) + " ms (" +
           std::to_string(work_ * 1000 / Allowance::SECOND) + " ms by its charges)");
}

std::int64_t Account::timeTaken() const {
    const std::uint64_t stretch = stretch_;
    return time_ + runningTime(*this, stretch);
}

bool Account::addTime(std::int64_t units, std::uint64_t stretch) noexcept {
    if (stretch != stretch_) return false;
    if (units > 0) time_ += units;
    return true;
}

void Account::addLateTime(std::int64_t units) noexcept {
    if (units > 0) time_ += units;
}

void Account::restartTime() noexcept {
    const std::uint64_t stretch = ++stretch_;
    if (charged.get() != this) return;
    timedSince = threadTime();
    othersSince = othersTime();
    timedStretch = stretch;
}

void Account::newTurn() noexcept {
    if (!perTurn_) return;
    work_ = 0;
    time_ = 0;
    restartTime();
}

void Account::refuse() {
    refused_ = true;
    if (std::exchange(refusalRun_, true)) return;
    ++refusals_;
    if (!refusal_) return;
    // The refusal may end the owner of this account, and so the function that runs.
    const std::function<void()> refusal = refusal_;
    refusal();
}

Charging::Charging(std::shared_ptr<Account> account) {
    if (account == charged) {
        previous_ = charged;
        return;
    }
    switchTo(std::move(account));
}

Charging::Charging(std::shared_ptr<Account> account, ForAnswer) : Charging(std::move(account)) {
    forAnswer_ = true;
}

Charging::~Charging() {
    end();
}

std::int64_t Charging::end() {
    if (std::exchange(ended_, true) || previous_ == charged) return 0;
    return switchTo(std::move(previous_), !forAnswer_);
}

std::int64_t Charging::switchTo(std::shared_ptr<Account> account, bool count) {
    const std::int64_t now = charged || account ? threadTime() : 0;
    const std::int64_t others = charged || account ? othersTime() : 0;
    const std::int64_t taken = now - timedSince + std::max<std::int64_t>(0, others - othersSince);
    const bool counted = !charged || (count && charged->addTime(taken, timedStretch));
    previous_ = std::exchange(charged, std::move(account));
    if (charged) {
        timedSince = now;
        othersSince = others;
        timedStretch = charged->stretch_;
    }
    return counted ? 0 : std::max<std::int64_t>(taken, 0);
}

const std::shared_ptr<Account>& Charging::current() {
    return charged;
}

std::shared_ptr<Account> ChargedTurn::begun(std::shared_ptr<Account> account) {
    if (account && Charging::current() != account) account->newTurn();
    return account;
}

Charge::Charge(std::int64_t bytes) {
    grow(bytes);
}

Charge::Charge(Charge&& other) noexcept : account_(std::move(other.account_)), bytes_(std::exchange(other.bytes_, 0)) {}

Charge& Charge::operator=(Charge&& other) noexcept {
    if (this != &other) {
        release();
        account_ = std::move(other.account_);
        bytes_ = std::exchange(other.bytes_, 0);
    }
    return *this;
}

Charge::~Charge() {
    release();
}

void Charge::grow(std::int64_t bytes) {
    if (bytes <= 0) return;
    std::shared_ptr<Account> account = account_ ? account_ : charged;
    if (!account) return;
    account->takeMemory(bytes);
    account_ = std::move(account);
    bytes_ += bytes;
}

void Charge::release() noexcept {
    if (account_) account_->giveBack(bytes_);
    account_.reset();
    bytes_ = 0;
}

void countOtherThreadsHere() {
    countingOthers = std::this_thread::get_id();
}

OwnThread::OwnThread() {
    clockid_t clock{};
    if (pthread_getcpuclockid(pthread_self(), &clock) != 0) return;
    OwnThreads& threads = ownThreads();
    const std::lock_guard lock(threads.mutex);
    threads.clocks.push_back(clock);
}

OwnThread::~OwnThread() {
    clockid_t clock{};
    if (pthread_getcpuclockid(pthread_self(), &clock) != 0) return;
    OwnThreads& threads = ownThreads();
    const std::lock_guard lock(threads.mutex);
    std::erase(threads.clocks, clock);
    threads.ended += threadTime();
}

void holdForEveryPicture(std::int64_t bytes) noexcept {
    heldForEveryPicture += bytes;
}

void giveBackForEveryPicture(std::int64_t bytes) noexcept {
    heldForEveryPicture -= bytes;
}

void chargeWork(std::int64_t units) {
    if (charged) charged->work(units);
}

std::int64_t failNthCharge(std::int64_t n) {
    failingCharge = 0;
    const std::int64_t made = charges.exchange(0);
    failingCharge = n;
    return made;
}

}  // namespace varnelt::inline platform
