#pragma once

#include <functional>

#include "platform/core/scope.h"
#include "platform/time/duration.h"

namespace varnelt::inline platform {

/// How much work one frame tick may hold before it hands the thread back.
inline constexpr Duration WORK_SLICE = 30ms;

/// Work too long for one turn of the loop, done in slices on frame ticks from the next one on: each tick runs `step`
/// again and again until the slice's work time is spent, so that input, painting and the host's requests to end are
/// served between slices. `step` returns whether there is more to do; after the last one, `done` follows on the same
/// tick. Once `done` is cancelled no further step runs, and a step that ends the work otherwise, by a failure, returns
/// false. A step should be short: it is never cut.
void inSlices(std::function<bool()> step, Callback<> done, Duration slice = WORK_SLICE);

}  // namespace varnelt::inline platform
