#pragma once

#include "platform/core/scope.h"
#include "platform/time/duration.h"

namespace varnelt::inline platform {

/// Ticks at a fixed interval. Meant as a member: it stops when it goes, and when its callback's scope ends.
class Timer {
public:
    /// A `repeatCount` of 0 never runs out; 1 is a one-shot timer.
    explicit Timer(Duration interval, int repeatCount = 0) : interval_(interval), repeatCount_(repeatCount) {}

    /// Starts a whole interval from now, in place of a run that is under way. A timer that ran out counts anew.
    void start(Callback<> onTick);
    void stop();
    /// Stops, and sets the count to 0.
    void reset();

    bool running() const { return onTick_.active(); }
    int currentCount() const { return count_; }

private:
    void schedule();
    void tick();

    Duration interval_;
    int repeatCount_;
    int count_ = 0;
    Duration due_{};
    Callback<> onTick_;
    Scope waiting_;
};

/// Calls back on every frame, whether or not its owner is on the stage. Meant as a member, like `Timer`.
class FrameTicker {
public:
    FrameTicker() = default;
    FrameTicker(const FrameTicker&) = delete;
    FrameTicker& operator=(const FrameTicker&) = delete;
    ~FrameTicker() { stop(); }

    /// Replaces the callback of a run that is under way.
    void start(Callback<> onFrame);
    void stop() { onFrame_.cancel(); }
    bool running() const { return onFrame_.active(); }

private:
    Callback<> onFrame_;
};

}  // namespace varnelt::inline platform
