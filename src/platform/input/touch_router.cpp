/*
 * Keeps the list of fingers that are down and turns their changes into events, drags and gesture
 * steps. A press records the finger with the path of objects under it, and moves update that
 * record before anything is told of them. On a lift the record goes first, then the gestures hear
 * of it, then the listeners. Only the first finger of a stroke moves the pointer, drags and
 * clicks; the wheel works only between strokes.
 */
#include "platform/input/touch_router.h"

#include <algorithm>

#include "platform/core/account.h"
#include "platform/display/stage.h"
#include "platform/input/hit_test.h"
#include "platform/input/touch.h"
#include "platform/runtime.h"

namespace varnelt::inline platform {
namespace {

constexpr double DOUBLE_CLICK_REACH_INCHES = 0.2;

std::vector<std::shared_ptr<InteractiveObject>> pathOf(const std::shared_ptr<InteractiveObject>& target) {
    std::vector path{target};
    while (Sprite* parent = path.back()->parent()) path.push_back(parent->shared<InteractiveObject>());
    return path;
}

Finger fingerAt(const TouchPoint& touch) {
    const auto path = pathOf(touchTargetAt(touch.position));
    // Position and anchor start equal, so the finger has no travel yet.
    return {touch.id, touch.position, touch.position, {path.begin(), path.end()}};
}

/// The way up is fixed, and kept alive, before the first listener runs.
void bubble(const Event<TouchEvent>& kind, const std::shared_ptr<InteractiveObject>& target, Point position) {
    const ChargedTurn turn(target ? target->inputAccount() : nullptr);
    const TouchEvent event{target, position};
    for (const auto& object : pathOf(target)) {
        object->dispatch(kind, event);
        if (event.propagationStopped) return;
    }
}

Point pointerInParentOf(const DisplayObject& object) {
    return object.parent() ? object.parent()->pointer() : stage().pointerPosition();
}

}  // namespace

void TouchRouter::press(const TouchPoint& touch) {
    if (find(touch.id)) lift(touch.id, false);  // The host lost its release.
    // Otherwise the wheel's gesture would still be current and the new finger would carry it on.
    endWheelGesture();
    fingers_.push_back(fingerAt(touch));
    // Also true when the first finger has lifted and another is still down: no events until all
    // are up.
    if (fingers_.size() > 1) return;
    firstFinger_ = touch.id;
    stage().setPointerPosition(touch.position);
    bubble(PRESS, fingers_.front().path.front().lock(), touch.position);
}

void TouchRouter::move(const std::vector<TouchPoint>& touches) {
    bool moved = false;
    std::optional<Point> pointer;
    for (const TouchPoint& touch : touches) {
        Finger* finger = find(touch.id);
        if (!finger || finger->position == touch.position) continue;
        moved = true;
        finger->position = touch.position;
        if (touch.id == firstFinger_) pointer = touch.position;
    }
    // Positions are all updated by now, so a pinch by two fingers makes one step. The drag and the
    // gestures may move objects, which is why the target of `MOVE` is looked up last.
    if (pointer) {
        stage().setPointerPosition(*pointer);
        followPointer();
    }
    if (moved) gestures_.fingersMoved(fingers_);
    if (pointer) bubble(MOVE, touchTargetAt(*pointer), *pointer);
}

void TouchRouter::release(const TouchPoint& touch) {
    move({touch});
    // Looked up again, since a listener of the move may have cancelled the fingers.
    if (find(touch.id)) lift(touch.id, true);
}

void TouchRouter::cancel() {
    while (!fingers_.empty()) lift(fingers_.back().id, false);
    endWheelGesture();
}

void TouchRouter::turnWheel(Point center, Point drag, double scale, double radians) {
    if (!fingers_.empty()) return;
    stage().setPointerPosition(center);
    if (drag.x != 0 || drag.y != 0) {
        const auto target = touchTargetAt(center);
        const ChargedTurn turn(target ? target->inputAccount() : nullptr);
        const WheelEvent event{target, center, drag};
        for (const auto& object : pathOf(target)) {
            object->dispatch(WHEEL, event);
            if (event.taken) return endWheelGesture();
        }
    }
    if (scale == 1 && radians == 0) return;
    // Each notch starts the pause afresh. With no finger down, the empty list ends the gesture.
    wheelPause_.start(scope_.pending([this] { gestures_.fingersLifted({}); }));
    gestures_.applyStep(fingerAt({.position = center}), {.scale = scale, .rotation = radians, .center = center});
}

void TouchRouter::startDrag(DisplayObject& object, std::optional<Rect> limits) {
    // `followPointer` clamps to these sides, and `std::clamp` needs the lower one first.
    if (limits) limits = Rect::spanning(limits->topLeft(), limits->bottomRight());
    // An object at 100 grabbed at 110 has the offset -10; with the pointer at 130 it goes to 120.
    drag_ = Drag{object.weak<DisplayObject>(), object.position() - pointerInParentOf(object), limits};
}

void TouchRouter::stopDrag(const DisplayObject& object) {
    if (drag_ && drag_->object.lock().get() == &object) drag_.reset();
}

// The pointer leads into `fingers_` and is void once a finger is added or removed.
Finger* TouchRouter::find(int id) {
    const auto finger = std::ranges::find(fingers_, id, &Finger::id);
    return finger == fingers_.end() ? nullptr : &*finger;
}

void TouchRouter::lift(int id, bool mayClick) {
    // A copy, as the record is erased next. The finger must be down.
    const Finger finger = *find(id);
    std::erase_if(fingers_, [id](const Finger& other) { return other.id == id; });
    const bool first = id == firstFinger_;
    if (first) {
        // Reset before any listener runs, so that one that starts a new drag keeps it.
        firstFinger_.reset();
        drag_.reset();
    }
    gestures_.fingersLifted(fingers_);
    if (!first) return;

    const auto target = touchTargetAt(finger.position);
    bubble(RELEASE, target, finger.position);
    // The target is the one under the finger now, so sliding off the pressed object makes no
    // click. If that object is gone, `lock` gives null, which matches nothing.
    if (mayClick && target == finger.path.front().lock()) click(target, finger.position);
}

void TouchRouter::click(const std::shared_ptr<InteractiveObject>& target, Point position) {
    const Duration now = loop().now();
    const bool second = lastClick_ && lastClick_->target.lock() == target &&
                        now - lastClick_->time <= DOUBLE_CLICK_TIME &&
                        (position - lastClick_->position).length() <= DOUBLE_CLICK_REACH_INCHES * device().dpi;
    // A double click clears the memory, so the third of three quick clicks counts as a first one
    // again and only a fourth makes another pair.
    lastClick_ = second ? std::nullopt : std::optional(Click{target, position, now});
    bubble(CLICK, target, position);
    if (second) bubble(DOUBLE_CLICK, target, position);
}

void TouchRouter::followPointer() {
    const auto object = drag_ ? drag_->object.lock() : nullptr;
    if (!object) return;
    Point position = pointerInParentOf(*object) + drag_->offset;
    if (const auto& limits = drag_->limits) {
        position = {std::clamp(position.x, limits->x, limits->right()),
                    std::clamp(position.y, limits->y, limits->bottom())};
    }
    object->setPosition(position);
}

void TouchRouter::endWheelGesture() {
    // The timer runs just as long as a wheel's gesture may be open, so without it there is nothing
    // to end and a finger's gesture is left alone.
    if (!wheelPause_.running()) return;
    wheelPause_.stop();
    gestures_.fingersLifted({});
}

TouchRouter& touchRouter() {
    return runtime().instanceOf<TouchRouter>();
}

void startDrag(DisplayObject& object, std::optional<Rect> limits) {
    touchRouter().startDrag(object, limits);
}

void stopDrag(const DisplayObject& object) {
    touchRouter().stopDrag(object);
}

}  // namespace varnelt::inline platform
