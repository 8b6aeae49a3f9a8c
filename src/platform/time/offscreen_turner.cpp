/*
 * Drives the loop without a window by stepping a virtual clock to the next frame or the earliest
 * timer, whichever comes first. Background work is drained before each test of the condition and
 * again after each step, so no virtual time passes while a job runs. Clock and frame count outlive
 * a call, so a later call goes on from where the last one stopped.
 */
#include "platform/time/offscreen_turner.h"

#include <algorithm>
#include <chrono>

namespace varnelt::inline platform {

class OffscreenTurner::SteppedClock final : public Clock {
public:
    Duration elapsed() const override { return now; }
    Duration workTime() const override { return std::chrono::steady_clock::now() - started_; }
    std::int64_t epochMilliseconds() const override {
        const auto sinceEpoch = std::chrono::system_clock::now().time_since_epoch();
        return std::chrono::duration_cast<std::chrono::milliseconds>(sinceEpoch).count();
    }

    Duration now{};

private:
    std::chrono::steady_clock::time_point started_ = std::chrono::steady_clock::now();
};

OffscreenTurner::OffscreenTurner() : clock_(std::make_shared<SteppedClock>()) {}

OffscreenTurner::~OffscreenTurner() = default;

std::shared_ptr<Clock> OffscreenTurner::clock() const {
    return clock_;
}

bool OffscreenTurner::turnUntil(const std::function<bool()>& finished, Duration most) {
    EventLoop& turning = loop();
    const Duration end = clock_->now + most;
    for (;;) {
        turning.finishWork();
        turning.runReady();
        turning.finishWork();
        if (finished()) return true;
        if (clock_->now > end) return false;
        // Multiplied from the count, not added up, so rounding does not build: after 2 frames the
        // next is due at 3 periods.
        const Duration frame = FRAME_PERIOD * double(frames_ + 1);
        clock_->now = std::max(clock_->now, std::min(frame, turning.nextTimer().value_or(frame)));
        turning.runReady();
        turning.finishWork();
        // Within rounding, so that a whole number of frame periods always ends on a frame.
        if (clock_->now + 1us >= frame) {
            ++frames_;
            turning.runFrame();
        }
    }
}

}  // namespace varnelt::inline platform
