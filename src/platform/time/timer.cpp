#include "platform/time/timer.h"

#include <algorithm>

#include "platform/time/event_loop.h"

namespace varnelt::inline platform {

void Timer::start(Callback<> onTick) {
    if (repeatCount_ > 0 && count_ >= repeatCount_) count_ = 0;
    waiting_.cancel();
    onTick_ = std::move(onTick);
    due_ = loop().now();
    schedule();
}

void Timer::stop() {
    waiting_.cancel();
    onTick_ = {};
}

void Timer::reset() {
    count_ = 0;
    stop();
}

void Timer::schedule() {
    // Counted from the last due time, so lateness does not add up; but ticks that were missed are not made up for.
    const Duration now = loop().now();
    due_ += std::max(interval_, Duration{1});
    if (due_ <= now) due_ = now + interval_;
    loop().after(due_ - now, waiting_.pending([this] { tick(); }));
}

void Timer::tick() {
    // The callback comes last: it may restart this timer, or destroy it.
    const Callback<> onTick = onTick_;
    if (!onTick.active() || ++count_ == repeatCount_) {
        stop();
    } else {
        schedule();
    }
    onTick();
}

void FrameTicker::start(Callback<> onFrame) {
    stop();
    onFrame_ = std::move(onFrame);
    loop().everyFrame(onFrame_);
}

}  // namespace varnelt::inline platform
