#pragma once

namespace varnelt::inline platform {

enum class Display { Offscreen, Screen };

/// Starts Qt for the rest of the process. The first call decides on the display. Private to the platform.
void startQt(Display display);

}  // namespace varnelt::inline platform
