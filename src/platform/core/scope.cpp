#include "platform/core/scope.h"

#include <vector>

#include "platform/core/account.h"
#include "platform/core/object.h"

namespace varnelt::inline platform {
namespace detail {
namespace {

std::size_t activeSlots = 0;

/// Appends, first dropping dead entries whenever the list would have to grow.
template <class T>
void appendPruned(std::vector<std::weak_ptr<T>>& list, const std::shared_ptr<T>& entry) {
    if (list.size() == list.capacity()) {
        std::erase_if(list, [](const auto& weak) { return weak.expired(); });
        list.reserve(2 * list.size());
    }
    list.push_back(entry);
}

}  // namespace

Slot::Slot() {
    ++activeSlots;
}

Slot::~Slot() {
    if (active_) --activeSlots;
}

std::size_t Slot::activeCount() {
    return activeSlots;
}

void Slot::cancel() {
    if (!std::exchange(active_, false)) return;
    --activeSlots;
    owner_ = nullptr;
    if (running_ == 0) release();
}

bool Slot::answerRunningOut() {
    // Stopped by a picture's account, the whole of the work stops, not only this scope's part: the exception goes on
    // to whoever began it, and at last to the account's refusal, which refuses the opening or the save, or takes a
    // change in the editor back.
    try {
        throw;
    } catch (const AccountExceeded&) {
        return false;
    } catch (...) {
    }
    const std::shared_ptr<RunningOut> runningOut = runningOut_;
    if (!runningOut || runningOut->ended || !runningOut->answer) return false;
    // A copy, since the answer may end the scope, or set another.
    const std::function<void()> answer = runningOut->answer;
    answer();
    return true;
}

void Slot::release() {
    const auto owner = std::move(keptOwner_);
    runningOut_.reset();
    dropFunction();
}

Slot::Call::Call(std::shared_ptr<Slot> slot)
    : slot_(std::move(slot)), owner_(slot_->owner_ ? slot_->owner_->weak_from_this().lock() : nullptr) {
    ++slot_->running_;
}

Slot::Call::~Call() {
    if (--slot_->running_ == 0 && !slot_->active_) slot_->release();
}

/// Shared, because cancelling may release the very object that holds the scope.
class ScopeState {
public:
    Object* owner = nullptr;
    bool keepsOwner = false;
    bool ended = false;
    /// Made on the first ask, and shared by the scopes made from this one.
    std::shared_ptr<RunningOut> runningOut;

    void adopt(const std::shared_ptr<Slot>& slot) {
        if (ended) return slot->cancel();
        slot->owner_ = owner;
        slot->runningOut_ = runningOut;
        if (keepsOwner) slot->keptOwner_ = owner->shared_from_this();
        appendPruned(slots_, slot);
    }

    void addDependant(const std::shared_ptr<ScopeState>& dependant) { appendPruned(dependants_, dependant); }

    void cancel() {
        for (const auto& weak : std::exchange(slots_, {})) {
            if (const auto slot = weak.lock()) slot->cancel();
        }
    }

    void end() {
        if (std::exchange(ended, true)) return;
        if (runningOut && ownsRunningOut) runningOut->ended = true;
        for (const auto& weak : std::exchange(dependants_, {})) {
            if (const auto dependant = weak.lock()) dependant->end();
        }
        cancel();
    }

    bool ownsRunningOut = false;

private:
    std::vector<std::weak_ptr<Slot>> slots_;
    std::vector<std::weak_ptr<ScopeState>> dependants_;
};

}  // namespace detail

Scope::Scope() : state_(std::make_shared<detail::ScopeState>()) {}

Scope::Scope(Scope& parent) : Scope() {
    state_->owner = parent.state_->owner;
    state_->keepsOwner = parent.state_->keepsOwner;
    // The parent's answer, set now or later, serves this scope too.
    detail::ScopeState& above = *parent.state_;
    if (!above.runningOut) {
        above.runningOut = std::make_shared<detail::RunningOut>();
        above.ownsRunningOut = true;
    }
    state_->runningOut = above.runningOut;
    endWith(parent);
}

Scope::~Scope() {
    end();
}

void Scope::cancel() {
    std::shared_ptr(state_)->cancel();
}

void Scope::end() {
    std::shared_ptr(state_)->end();
}

bool Scope::ended() const {
    return state_->ended;
}

void Scope::endWith(Scope& other) {
    if (other.ended()) return end();
    other.state_->addDependant(state_);
}

void Scope::whenMemoryRunsOut(std::function<void()> answer) {
    detail::ScopeState& state = *state_;
    if (!state.runningOut || !state.ownsRunningOut) {
        // A scope made from another answers for itself from now on; its own later scopes follow it.
        state.runningOut = std::make_shared<detail::RunningOut>();
        state.ownsRunningOut = true;
    }
    state.runningOut->answer = std::move(answer);
}

void Scope::setOwner(Object& owner, bool keptByPendingWork) {
    state_->owner = &owner;
    state_->keepsOwner = keptByPendingWork;
}

void Scope::adopt(const std::shared_ptr<detail::Slot>& slot) {
    state_->adopt(slot);
}

}  // namespace varnelt::inline platform
