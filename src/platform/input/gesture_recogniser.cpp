/*
 * Follows how far fingers have travelled from their anchors and turns that into began, changed and
 * ended reports for one binding. `bindingFor` picks the binding when a stroke first counts, and
 * `current_` then holds it until no finger is left on its target. Each reported step is measured
 * from the anchors, which are then moved up to the fingers, so steps add up to the whole travel.
 * Wheel steps come in through `applyStep` and share the same state.
 */
#include "platform/input/gesture_recogniser.h"

#include <algorithm>
#include <numbers>
#include <ranges>

#include "platform/core/account.h"
#include "platform/display/stage.h"
#include "platform/host/device.h"

namespace varnelt::inline platform {
namespace {

constexpr double START_THRESHOLD_INCHES = 0.05;
/// Fingers closer than this, in stage pixels, have no direction to speak of.
constexpr double MIN_SPREAD = 1;

bool isBoundTo(const GestureBinding& binding, const std::weak_ptr<InteractiveObject>& object) {
    return !binding.targetLife->ended() && object.lock().get() == binding.target;
}

/// The first two that came down inside the target.
std::vector<const Finger*> fingersOn(const GestureBinding& binding, std::span<const Finger> fingers) {
    std::vector<const Finger*> own;
    for (const Finger& finger : fingers) {
        const bool inside =
            std::ranges::any_of(finger.path, [&](const auto& step) { return isBoundTo(binding, step); });
        // Later fingers on the target are ignored. The pointers lead into the caller's fingers and
        // last only as long as those stay put.
        if (inside && own.size() < 2) own.push_back(&finger);
    }
    return own;
}

/// A gesture works for what its target's input works for.
std::shared_ptr<Account> accountOf(const GestureBinding& binding) {
    const bool alive = binding.target && binding.targetLife && !binding.targetLife->ended();
    return alive ? binding.target->inputAccount() : nullptr;
}

bool pastThreshold(const Finger& finger) {
    // At 160 dots an inch the finger has to travel more than 8 pixels from its anchor.
    return (finger.position - finger.anchor).length() > START_THRESHOLD_INCHES * device().dpi;
}

/// For a single finger, both are the same.
TransformStep stepOf(const Finger& first, const Finger& second) {
    TransformStep step{.center = (first.position + second.position) * 0.5};
    step.pan = step.center - (first.anchor + second.anchor) * 0.5;
    const Point before = second.anchor - first.anchor;
    const Point after = second.position - first.position;
    // A single finger has a spread of 0 both times, so it only pans.
    if (before.length() >= MIN_SPREAD && after.length() >= MIN_SPREAD) {
        step.scale = after.length() / before.length();
        // The remainder takes the short way round: from -170 to 170 degrees the difference is 340,
        // which becomes -20.
        step.rotation =
            std::remainder(std::atan2(after.y, after.x) - std::atan2(before.y, before.x), 2 * std::numbers::pi);
    }
    return step;
}

void dropAnchors(std::span<Finger> fingers) {
    for (Finger& finger : fingers) finger.anchor = finger.position;
}

}  // namespace

void GestureRecogniser::add(const std::shared_ptr<GestureBinding>& binding) {
    std::erase_if(bindings_, [](const auto& weak) { return weak.expired(); });
    bindings_.push_back(binding);
}

void GestureRecogniser::fingersMoved(std::span<Finger> fingers) {
    const auto binding = current_ ? current_ : bindingFor(fingers);
    const auto own = binding ? fingersOn(*binding, fingers) : std::vector<const Finger*>{};
    // Travel off the target is forgotten here, or it would arrive as one jump once a finger
    // counts.
    if (own.empty()) return dropAnchors(fingers);

    const TransformStep step = stepOf(*own.front(), *own.back());
    if (!current_) {
        // The anchors stay, so that slow, tiny moves add up to the threshold. Two fingers start at
        // once.
        if (own.size() == 1 && !pastThreshold(*own.front())) return;
        // A listener that asks what was grabbed must not find the pointer already flung off it.
        const Point pointer = stage().pointerPosition();
        stage().setPointerPosition(own.front()->anchor);
        // The centre less the pan is the centre of the anchors, where the stroke started.
        begin(binding, step.center - step.pan);
        stage().setPointerPosition(pointer);
    }
    dropAnchors(fingers);
    if (step.pan != Point{} || step.scale != 1 || step.rotation != 0) report(step);
}

void GestureRecogniser::fingersLifted(std::span<Finger> fingers) {
    if (!current_ || !fingersOn(*current_, fingers).empty()) return;
    // Cleared before the listeners run, so that they find the recogniser free for another gesture.
    const auto binding = std::exchange(current_, nullptr);
    if (std::exchange(binding->underWay, false)) {
        const ChargedTurn turn(accountOf(*binding));
        binding->gesture->dispatch(TransformGesture::ENDED);
    }
}

void GestureRecogniser::applyStep(const Finger& pointer, const TransformStep& step) {
    if (!current_) {
        const auto binding = bindingFor({&pointer, 1});
        if (!binding) return;
        begin(binding, step.center);
    }
    report(step);
}

std::shared_ptr<GestureBinding> GestureRecogniser::bindingFor(std::span<const Finger> fingers) const {
    for (const Finger& finger : fingers) {
        for (const auto& object : finger.path) {
            // The innermost object wins, and on one object the binding added last, as `add`
            // appends.
            for (auto weak = bindings_.rbegin(); weak != bindings_.rend(); ++weak) {
                auto binding = weak->lock();
                if (binding && binding->enabled && isBoundTo(*binding, object)) return binding;
            }
        }
    }
    return nullptr;
}

void GestureRecogniser::begin(std::shared_ptr<GestureBinding> binding, Point center) {
    current_ = std::move(binding);
    current_->underWay = true;
    const ChargedTurn turn(accountOf(*current_));
    current_->gesture->dispatch(TransformGesture::BEGAN, {.center = center});
}

void GestureRecogniser::report(const TransformStep& step) {
    // A listener of the beginning may have ended the gesture by now, and a dropped one stays
    // current without being under way.
    if (!current_ || !current_->underWay) return;
    const ChargedTurn turn(accountOf(*current_));
    current_->gesture->dispatch(TransformGesture::CHANGED, step);
}

}  // namespace varnelt::inline platform
