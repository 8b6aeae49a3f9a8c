#pragma once

#include <string_view>

namespace varnelt::inline platform {

enum class Display { Offscreen, Screen };

/// Starts Qt for the rest of the process. The first call decides on the display. Private to the platform.
/// Qt's warnings go to the trace. If it cannot start, the process ends with `complaint` and status 1; if the host gives
/// it no thread to draw on, with a message of its own.
void startQt(Display display, std::string_view complaint = "varnelt: Qt cannot start");

/// Lets Qt deliver what has come in from outside (sockets, devices) for up to `milliseconds`. For tests of the real
/// host services, which the window otherwise turns.
void processHostEvents(int milliseconds);

}  // namespace varnelt::inline platform
