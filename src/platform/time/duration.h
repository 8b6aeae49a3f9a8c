#pragma once

#include <chrono>

namespace varnelt::inline platform {

/// Milliseconds with a fraction; `400ms` and `0.2s` both convert to it.
using Duration = std::chrono::duration<double, std::milli>;
using namespace std::chrono_literals;

inline constexpr int FRAME_RATE = 60;
inline constexpr Duration FRAME_PERIOD{1000.0 / FRAME_RATE};

}  // namespace varnelt::inline platform
