#include "platform/core/account.h"

#include <utility>

#include "platform/core/trace.h"

namespace varnelt::inline platform {
namespace {

thread_local std::shared_ptr<Account> charged;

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
    const std::int64_t held = memory_.fetch_add(bytes) + bytes;
    if (held > memoryAllowance_) {
        memory_ -= bytes;
        exceed("would hold " + std::to_string(held >> 20) + " MB");
    }
}

void Account::giveBack(std::int64_t bytes) noexcept {
    if (bytes > 0) memory_ -= bytes;
}

void Account::work(std::int64_t units) {
    if (units <= 0) return;
    if (refused_) exceed("was refused already");
    const std::int64_t done = work_.fetch_add(units) + units;
    // Short work is held against the allowance together, about once a millisecond.
    if ((uncheckedWork_ += units) < WORK_QUANTUM) return;
    uncheckedWork_ = 0;
    if (failsForTest()) exceed("failed a charge for the test");
    if (done > workAllowance_) exceed("would work for " + std::to_string(done * 1000 / Allowance::SECOND) + " ms");
}

void Account::newTurn() noexcept {
    if (perTurn_) work_ = 0;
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

Charging::Charging(std::shared_ptr<Account> account) : previous_(std::exchange(charged, std::move(account))) {}

Charging::~Charging() {
    charged = std::move(previous_);
}

const std::shared_ptr<Account>& Charging::current() {
    return charged;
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
