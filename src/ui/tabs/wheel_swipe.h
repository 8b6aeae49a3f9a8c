#pragma once

#include "context/context.h"

namespace varnelt::ui {

/// The speed that a pager's release takes from a turn of the wheel that moved the pages by `travel` pixels: a whole
/// page in that direction, unless the turn was too short to be meant.
inline double wheelSwipe(double travel, double page) {
    constexpr double SHORTEST_DP = 15;
    if (travel > dp(SHORTEST_DP)) return page;
    if (travel < -dp(SHORTEST_DP)) return -page;
    return 0;
}

}  // namespace varnelt::ui
