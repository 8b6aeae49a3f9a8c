#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <new>
#include <type_traits>
#include <utility>

namespace varnelt::inline platform {

class Object;
template <class Function>
struct Pending;

namespace detail {

/// What all copies of one `Callback` share.
/// A scope's answer to memory that runs out in one of its functions, shared with the scopes that depend on it.
struct RunningOut {
    std::function<void()> answer;
    bool ended = false;
};

class Slot {
public:
    Slot();
    virtual ~Slot();

    bool active() const { return active_; }
    const Object* owner() const { return owner_; }
    void cancel();
    static std::size_t activeCount();
    /// Hands a `std::bad_alloc` that the function threw to its scope's answer (`Scope::whenMemoryRunsOut`). Must be
    /// called while handling the exception. Returns false when the scope has none, or has ended, or when the exception
    /// is a picture's `AccountExceeded`, which stops all the work of that picture: then the exception goes on.
    bool answerRunningOut();

    /// Keeps the function and its owner alive while the function runs, even if it cancels itself.
    class Call {
    public:
        explicit Call(std::shared_ptr<Slot> slot);
        ~Call();

    private:
        std::shared_ptr<Slot> slot_;
        std::shared_ptr<Object> owner_;
    };

private:
    friend class ScopeState;
    virtual void dropFunction() = 0;
    void release();

    Object* owner_ = nullptr;
    std::shared_ptr<Object> keptOwner_;
    std::shared_ptr<RunningOut> runningOut_;
    int running_ = 0;
    bool active_ = true;
};

template <class... Args>
struct FunctionSlot final : Slot {
    std::function<void(Args...)> function;
    void dropFunction() override { std::exchange(function, nullptr); }
};

class ScopeState;

}  // namespace detail

/// The lifetime of listeners and pending work: the app, one editor visit, one layer, one view, one load.
/// When it ends, its callbacks are cancelled and what they captured is released.
class Scope {
public:
    Scope();
    /// A scope for part of an object's work, which can be cancelled alone and ends with `parent` at the latest.
    explicit Scope(Scope& parent);
    Scope& operator=(const Scope&) = delete;
    ~Scope();

    /// Makes `function` a callback of this scope.
    template <class Function>
    [[nodiscard]] Pending<Function> pending(Function function) {
        return {*this, std::move(function)};
    }

    /// Cancels what is pending now. The scope stays open for new work.
    void cancel();
    /// Cancels for good: whatever joins later is cancelled at once. Scopes that end with this one end too.
    void end();
    bool ended() const;
    /// Ends this scope when `other` ends, or now if it has. A scope may depend on any number of others.
    void endWith(Scope& other);

    /// Where the functions of this scope, and of the scopes made from it, allocate for work that may be too large
    /// to hold (a picture, its layers, a save): a `std::bad_alloc` that one of them throws ends that function and
    /// runs `answer` in its place, which refuses the work and frees what it made, so that nothing reaches the loop.
    /// An answer that runs out itself throws on.
    void whenMemoryRunsOut(std::function<void()> answer);

private:
    friend class Object;
    template <class...>
    friend class Callback;
    void setOwner(Object& owner, bool keptByPendingWork);
    void adopt(const std::shared_ptr<detail::Slot>& slot);

    std::shared_ptr<detail::ScopeState> state_;
};

/// A function on its way to becoming a `Callback`, whose parameter types it learns from where it is passed.
template <class Function>
struct Pending {
    Scope& scope;
    Function function;
};

/// A function that belongs to a scope: how every listener and every completion is passed.
/// Calling one that is empty or cancelled does nothing. Copies share their fate. For the app's thread only.
///
///     files().read(path, pending([this](Result<Bytes> bytes) { ... }));
template <class... Args>
class Callback {
public:
    Callback() = default;

    /// The function takes `Args`, or nothing when it has no use for them.
    template <class Function>
    requires std::is_invocable_v<Function&, Args...> || std::is_invocable_v<Function&> Callback(
        Pending<Function> pending)
        : slot_(std::make_shared<detail::FunctionSlot<Args...>>()) {
        if constexpr (std::is_invocable_v<Function&, Args...>) {
            slot_->function = std::move(pending.function);
        } else {
            slot_->function = [function = std::move(pending.function)](Args...) mutable { function(); };
        }
        pending.scope.adopt(slot_);
    }

    void operator()(Args... args) const {
        if (!active()) return;
        auto& function = slot_->function;
        const detail::Slot::Call call(slot_);
        try {
            function(std::forward<Args>(args)...);
        } catch (const std::bad_alloc&) {
            if (!slot_->answerRunningOut()) throw;
        }
    }

    bool active() const { return slot_ && slot_->active(); }

    void cancel() const {
        if (const auto slot = slot_) slot->cancel();
    }

private:
    friend class Object;
    friend class EventLoop;
    explicit Callback(const std::shared_ptr<detail::Slot>& slot)
        : slot_(std::static_pointer_cast<detail::FunctionSlot<Args...>>(slot)) {}

    std::shared_ptr<detail::FunctionSlot<Args...>> slot_;
};

}  // namespace varnelt::inline platform
