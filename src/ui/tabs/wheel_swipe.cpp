/*
 * Sums the wheel's steps while its pause timer runs, and at the end turns the sum into a page's
 * worth of speed or none.
 */
#include "ui/tabs/wheel_swipe.h"

#include "context/context.h"

namespace varnelt::ui {
namespace {

/// A shorter swipe turns no page.
constexpr double SHORTEST_DP = 15;

}  // namespace

double WheelSwipe::turn(const WheelEvent& wheel, Callback<> rested) {
    wheel.take();
    // Has to be asked before the timer starts again below.
    if (resting()) travel_ = 0;
    const double step = -(wheel.drag.x != 0 ? wheel.drag.x : wheel.drag.y);
    travel_ += step;
    pause_.start(std::move(rested));
    return step;
}

double WheelSwipe::speed(double page) const {
    if (travel_ > dp(SHORTEST_DP)) return page;
    if (travel_ < -dp(SHORTEST_DP)) return -page;
    return 0;
}

}  // namespace varnelt::ui
