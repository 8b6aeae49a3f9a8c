#pragma once

#include <cstddef>
#include <memory>
#include <string_view>
#include <type_traits>
#include <typeinfo>
#include <vector>

#include "platform/core/scope.h"

namespace varnelt::inline platform {

/// What identifies an event: two are the same when both their names and their body types are.
struct EventType {
    std::string_view name;
    const std::type_info* body;

    bool operator==(const EventType& other) const { return name == other.name && *body == *other.body; }
};

/// A kind of event, with the type of what it carries.
///
///     inline constexpr Event<double> UPDATE{"SliderEvent.Update"};
template <class Body = void>
struct Event : EventType {
    using Listener = Callback<const Body&>;
    constexpr explicit Event(std::string_view name) : EventType{name, &typeid(Body)} {}
};

template <>
struct Event<void> : EventType {
    using Listener = Callback<>;
    constexpr explicit Event(std::string_view name) : EventType{name, &typeid(void)} {}
};

/// The plain end of a load or a job, and its failure.
inline constexpr Event<> COMPLETE{"complete"};
inline constexpr Event<> ERROR{"error"};

/// The base of display objects, models, proxies, mediators and commands: it raises events, and it has a scope that
/// its own listeners and pending work end with. Their functions may therefore capture `this`.
///
/// A dispatch keeps its source, and the owner of the running listener, alive until it returns. A listener removed
/// during a dispatch is not called; one added during it waits for the next. Never dispatch from a destructor.
class Object : public std::enable_shared_from_this<Object> {
public:
    Object();
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;
    virtual ~Object();

    Scope& scope() { return scope_; }

    /// Makes `function` a callback that ends with this object.
    template <class Function>
    [[nodiscard]] Pending<Function> pending(Function function) {
        return scope_.pending(std::move(function));
    }

    /// Calls `function` whenever `source` raises `event`, for as long as both objects last.
    template <class Body, class Function>
    void listen(Object& source, const Event<Body>& event, Function function) {
        source.addEventListener(event, pending(std::move(function)));
    }
    /// Removes this object's listeners for one event of `source`, or for all of them.
    void unlisten(Object& source, const EventType& event);
    void unlisten(Object& source);

    template <class Body>
    void addEventListener(const Event<Body>& event, const typename Event<Body>::Listener& listener) {
        addListener(event, listener.slot_);
    }
    bool hasEventListener(const EventType& event) const;
    /// Removes every listener placed on this object, whoever owns it.
    void removeAllEventListeners();

    void dispatch(const Event<>& event);

    template <class Body>
    void dispatch(const Event<Body>& event, const std::type_identity_t<Body>& body) {
        const auto alive = weak_from_this().lock();
        for (const auto& slot : listenersOf(event)) Callback<const Body&>{slot}(body);
    }

    /// This object as a shared or weak `T`. Not available inside a constructor.
    template <class T>
    std::shared_ptr<T> shared() {
        return std::static_pointer_cast<T>(shared_from_this());
    }
    template <class T>
    std::weak_ptr<T> weak() {
        return shared<T>();
    }

    /// How many objects, and how many listeners and completions, exist. Tests look for leaks with them.
    static std::size_t liveCount();
    static std::size_t liveCallbackCount();

protected:
    /// From now on the first listener for an event wins, and later ones are dropped until it is removed.
    void acceptOneListenerPerEvent() { oneListenerPerEvent_ = true; }
    /// For objects that nobody else holds: from now on their callbacks keep them alive.
    void stayAliveWhilePending() { scope_.setOwner(*this, true); }

private:
    /// The record of one registered listener.
    struct EventListenerPair {
        EventType event;
        std::shared_ptr<detail::Slot> slot;
    };

    void addListener(const EventType& event, std::shared_ptr<detail::Slot> slot);
    std::vector<std::shared_ptr<detail::Slot>> listenersOf(const EventType& event) const;
    void removeListenersIf(const std::function<bool(const EventListenerPair&)>& matches);

    std::vector<EventListenerPair> listeners_;
    bool oneListenerPerEvent_ = false;
    Scope scope_;
};

}  // namespace varnelt::inline platform
