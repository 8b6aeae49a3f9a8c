#pragma once

#include <functional>
#include <memory>

#include "platform/time/event_loop.h"

namespace varnelt::inline platform {

/// Turns the loop of a run that has no window, as fast as its work allows: the clock that it makes moves only as the
/// turner steps it, from frame to frame and to each timer that is due, so that a tween or a timer waits for no one.
/// Budgets within a turn (`workTime`) and the calendar run on the real clock.
class OffscreenTurner {
public:
    OffscreenTurner();
    ~OffscreenTurner();

    /// For the runtime's options; make the runtime with it.
    std::shared_ptr<Clock> clock() const;

    /// Turns the loop until `finished` holds, and then says so; false once the clock has passed `most` without it.
    bool turnUntil(const std::function<bool()>& finished, Duration most);

private:
    class SteppedClock;
    std::shared_ptr<SteppedClock> clock_;
    long frames_ = 0;
};

}  // namespace varnelt::inline platform
