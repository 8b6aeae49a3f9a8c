/*
 * Turns presses, finger moves and wheel steps into taps, drags and flings for a list that decides
 * itself how to move. A touch starts a timer that polls the finger; past the drag limit the timer
 * gives way to a move listener, which feeds `dragBy`. Release taps an entry the finger has not
 * drifted off, then starts a fling from the recent travel if the list allows one.
 */
#include "ui/list/touch_simple_list.h"

#include <cmath>

#include "platform/core/arithmetic.h"
#include "platform/input/touch.h"
#include "platform/time/event_loop.h"

namespace varnelt::ui {
namespace {

constexpr double DRAG_LIMIT_DP = 15;
/// What a fling keeps of its speed from tick to tick.
constexpr double FRICTION = 0.96;
/// Pixels per tick below which a fling ends.
constexpr double SLOWEST_FLING = 1;

}  // namespace

TouchSimpleList::TouchSimpleList(const Rules& rules) : dragLimit_(dp(DRAG_LIMIT_DP)), rules_(rules) {
    listen(*this, WHEEL, [this](const WheelEvent& wheel) { wheelTurned(wheel); });
}

void TouchSimpleList::wheelTurned(const WheelEvent& wheel) {
    // A sideways wheel over a column is left to what holds it, such as a pager.
    const double step = rules_.axis == Axis::Vertical ? wheel.drag.y : wheel.drag.x != 0 ? wheel.drag.x : wheel.drag.y;
    if (step == 0 || isDestroyed()) return;
    // Taken even when the list does not follow touches.
    wheel.take();
    if (!followsTouches()) return;
    stopFling();
    wheelBy(step);
}

void TouchSimpleList::setData(ListModel items) {
    listModel_ = std::move(items);
    onSetData();
}

void TouchSimpleList::updateData(ListModel items) {
    listModel_ = std::move(items);
    onUpdateData();
}

void TouchSimpleList::onAdded() {
    if (keepsHoldersStill()) preventFromScrolling();
    View::onAdded();
}

void TouchSimpleList::onDestroy() {
    cancelScroll();
    selectedItems_.clear();
    itemPressed_.reset();
    View::onDestroy();
}

void TouchSimpleList::cancelScroll() {
    moveTimer_.reset();
    flingTimer_.stop();
    touch_.cancel();
    touched_.reset();
    tapDelayCounter_ = 0;
    isTouching_ = false;
}

void TouchSimpleList::startTouch(const std::shared_ptr<ListEntry>& entry) {
    if (isDestroyed()) return;
    touched_ = entry;
    // An entry already selected at the touch is neither released by a drift nor tapped at the end.
    if (entry) deselectItem_ = !entry->selected();
    touch_.cancel();
    stage().addEventListener(RELEASE, touch_.pending([this] { endTouch(); }));
    isTouching_ = false;
    moved_ = false;
    origin_ = pointer();
    if (!rules_.pressKeepsMomentum) speed_ = 0;
    if (!followsTouches()) return;
    // `speed_` is in pixels per tick: a press during a fling of 20 starts with 20 pixels of
    // travel, and a drag the same way adds to them.
    travel_ = rules_.pressKeepsMomentum ? speed_ : 0;
    moveTimer_.start(pending([this] { moveTick(); }));
    flingTimer_.stop();
    travelStart_ = loop().now();
}

void TouchSimpleList::moveTick() {
    ++tapDelayCounter_;
    if (touched_ && tapDelayCounter_ == TAP_DELAY_LIMIT && !touched_->selected()) {
        tapDelayCounter_ = 0;
        touched_->press();
    }
    const Point finger = pointer();
    if (rules_.crossDriftEndsTap && std::abs(across(origin_) - across(finger)) > dragLimit_) driftedOffEntry();
    if (std::abs(along(origin_) - along(finger)) > dragLimit_) {
        moved_ = true;
        driftedOffEntry();
        moveTimer_.reset();
        // Dragging counts from here, so the list does not jump by the distance that decided it.
        previous_ = along(finger);
        stage().addEventListener(MOVE, touch_.pending([this] { dragStep(); }));
    }
}

void TouchSimpleList::driftedOffEntry() {
    if (!touched_) return;
    isTouching_ = true;
    if (deselectItem_) touched_->release();
}

void TouchSimpleList::dragStep() {
    const double position = along(pointer());
    const double delta = position - previous_;
    previous_ = position;
    const Duration now = loop().now();
    addToTravel(travel_, travelStart_, delta, now);
    // A finger that nearly rests wipes out its travel, so a pause before letting go leaves no
    // speed for a fling.
    if (std::abs(delta) < SLOW_STEP) {
        travel_ = 0;
        travelStart_ = now;
    }
    dragBy(delta);
}

void TouchSimpleList::addToTravel(double& travel, Duration& start, double delta, Duration now) {
    // A turn starts the measure anew: travel 30 with a step of -4 becomes -4, timed from now,
    // while a step of 4 makes it 34.
    if (travel * delta >= 0) {
        travel += delta;
    } else {
        travel = delta;
        start = now;
    }
}

void TouchSimpleList::endTouch() {
    const auto alive = shared_from_this();
    moveTimer_.reset();
    tapDelayCounter_ = 0;
    const auto entry = std::exchange(touched_, nullptr);
    if (entry && !isTouching_ && deselectItem_) entryTapped(entry);
    isTouching_ = false;
    touch_.cancel();
    // A Select listener may have destroyed the list.
    if (isDestroyed() || !followsTouches() || !flingsOnRelease()) return;

    // The travel's speed, in pixels per tick. Without time there is no speed.
    const double elapsed = (loop().now() - travelStart_).count();
    // For example, 120 pixels over ten frame periods give 12 per tick.
    speed_ = elapsed > 0 ? travel_ / elapsed * FRAME_PERIOD.count() : 0;
    if (!std::isfinite(speed_)) speed_ = 0;
    flingTimer_.start(pending([this] { flingTick(); }));
}

void TouchSimpleList::flingTick() {
    speed_ *= FRICTION;
    if (std::abs(speed_) < SLOWEST_FLING) stopFling();
    // From 12, the first tick slows to 11.52 and moves by 12. Once the speed falls below 1 it is
    // set to 0, so the last step moves nothing.
    flingBy(roundHalfUp(speed_));
}

void TouchSimpleList::stopFling() {
    speed_ = 0;
    flingTimer_.stop();
}

void TouchSimpleList::addToSelection(const std::shared_ptr<ListEntry>& entry) {
    selectedItems_.push_back(entry);
    // With a limit of 1, selecting B while A is selected keeps B and unselects A. The oldest has
    // left the selection before `unselect` runs.
    while (selectedItems_.size() > selectCountLimit_) {
        const auto oldest = selectedItems_.front();
        selectedItems_.erase(selectedItems_.begin());
        unselect(*oldest);
    }
}

}  // namespace varnelt::ui
