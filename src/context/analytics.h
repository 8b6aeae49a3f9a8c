#pragma once

#include <string_view>

#include "platform/time/duration.h"

namespace varnelt::context {

/// Notes of what the user does. They go to the diagnostic trace, and never leave the machine.
struct TA {
    static void event(std::string_view category, std::string_view action = {}, std::string_view label = {});
    static void view(std::string_view name);
    static void time(std::string_view label, Duration time);
};

}  // namespace varnelt::context
