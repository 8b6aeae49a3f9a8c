#pragma once

#include <string_view>

namespace varnelt::inline platform {

enum class Display { Offscreen, Screen };

/// Starts Qt for the rest of the process. The first call decides on the display. Private to the platform.
/// Qt's warnings go to the trace. If it cannot start, the process ends with `complaint` and status 1.
void startQt(Display display, std::string_view complaint = "varnelt: Qt cannot start");

}  // namespace varnelt::inline platform
