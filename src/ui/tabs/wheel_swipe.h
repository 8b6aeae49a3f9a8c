#pragma once

#include "platform/input/touch.h"
#include "platform/input/touch_router.h"
#include "platform/time/timer.h"

namespace varnelt::ui {

/// A pager's wheel: every turn moves the pages as a finger's drag would, by either wheel, and once the wheel rests the
/// swipe ends as a release does, with a page's worth of speed in the direction that the wheel went.
class WheelSwipe {
public:
    /// Whether no swipe of the wheel is under way.
    bool resting() const { return !pause_.running(); }
    /// Takes the wheel, and answers how far it moves the pages' scroll position. `rested` runs once the wheel rests.
    double turn(const WheelEvent& wheel, Callback<> rested);
    /// The finger's speed that stands for the swipe at its release: a page, unless the wheel moved too little.
    double speed(double page) const;
    void stop() { pause_.stop(); }

private:
    Timer pause_{TouchRouter::WHEEL_PAUSE, 1};
    double travel_ = 0;
};

}  // namespace varnelt::ui
