#pragma once

#include <algorithm>
#include <chrono>
#include <cstddef>
#include <functional>

namespace varnelt::gif {

/// Reads the time since any fixed moment.
using ReadClock = std::function<std::chrono::milliseconds()>;

/// The time that one slice of work may take, counted from this object's construction.
class TimeBudget {
public:
    /// `clock` must outlive the budget.
    TimeBudget(const ReadClock& clock, std::chrono::milliseconds allowed)
        : clock_(clock), deadline_(clock() + allowed) {}
    TimeBudget(ReadClock&&, std::chrono::milliseconds) = delete;

    bool spent() const { return clock_() > deadline_; }

    /// Runs `unit(i)` for each i from `position` up to `end`, and returns whether it got there. It stops early once the
    /// budget is spent, leaving in `position` the place to resume from. Reading the clock can cost more than a unit,
    /// so it is read after every `batch` units; the first batch always runs, so every call makes progress.
    template <typename Unit>
    bool run(std::size_t& position, std::size_t end, std::size_t batch, Unit unit) const {
        do {
            const std::size_t stop = std::min(end, position + batch);
            for (std::size_t i = position; i < stop; ++i) unit(i);
            position = stop;
        } while (position < end && !spent());
        return position == end;
    }

private:
    const ReadClock& clock_;
    std::chrono::milliseconds deadline_;
};

}  // namespace varnelt::gif
