/*
 * Keeps each source's list of listeners and calls them in the order in which they were added. An
 * entry pairs an event with a slot, whose owner tells who listens; removal takes entries out of
 * the list and cancels their slots.
 */
#include "platform/core/object.h"

#include <algorithm>

namespace varnelt::inline platform {
namespace {

std::size_t liveObjects = 0;

}  // namespace

Object::Object() {
    ++liveObjects;
    // False here means that callbacks do not keep the object alive; `stayAliveWhilePending` sets
    // the owner again with true.
    scope_.setOwner(*this, false);
}

Object::~Object() {
    --liveObjects;
}

std::size_t Object::liveCount() {
    return liveObjects;
}

std::size_t Object::liveCallbackCount() {
    return detail::Slot::activeCount();
}

void Object::unlisten(Object& source, const EventType& event) {
    source.removeListenersIf(
        [&](const EventListenerPair& entry) { return entry.slot->owner() == this && entry.event == event; });
}

void Object::unlisten(Object& source) {
    source.removeListenersIf([&](const EventListenerPair& entry) { return entry.slot->owner() == this; });
}

bool Object::hasEventListener(const EventType& event) const {
    return std::ranges::any_of(
        listeners_, [&](const EventListenerPair& entry) { return entry.slot->active() && entry.event == event; });
}

void Object::removeAllEventListeners() {
    removeListenersIf([](const EventListenerPair&) { return true; });
}

void Object::dispatch(const Event<>& event) {
    const auto alive = weak_from_this().lock();
    // Walks a copy of the slots, so listeners may add or remove others without disturbing the
    // loop.
    for (const auto& slot : listenersOf(event)) Callback<>{slot}();
}

void Object::addListener(const EventType& event, std::shared_ptr<detail::Slot> slot) {
    // A cancelled listener does not count as present, so it cannot block its successor.
    if (!slot || (oneListenerPerEvent_ && hasEventListener(event))) return;
    // Slots cancelled elsewhere stay listed until the next addition sweeps them out.
    std::erase_if(listeners_, [](const EventListenerPair& entry) { return !entry.slot->active(); });
    listeners_.push_back({event, std::move(slot)});
}

std::vector<std::shared_ptr<detail::Slot>> Object::listenersOf(const EventType& event) const {
    std::vector<std::shared_ptr<detail::Slot>> slots;
    for (const EventListenerPair& entry : listeners_) {
        if (entry.event == event) slots.push_back(entry.slot);
    }
    return slots;
}

void Object::removeListenersIf(const std::function<bool(const EventListenerPair&)>& matches) {
    // Cancelling releases captures, which may release this object: finish with the list first.
    std::vector<std::shared_ptr<detail::Slot>> removed;
    std::erase_if(listeners_, [&](const EventListenerPair& entry) {
        if (!matches(entry)) return false;
        removed.push_back(entry.slot);
        return true;
    });
    // Erasing alone would not reach a dispatch under way, which holds its own copies of the slots.
    for (const auto& slot : removed) slot->cancel();
}

}  // namespace varnelt::inline platform
