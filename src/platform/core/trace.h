#pragma once

#include <string_view>

namespace varnelt::inline platform {

/// The diagnostic trace goes to standard error, and is off unless asked for. Never hand it a secret.
void trace(std::string_view line);
void setTracing(bool on);

}  // namespace varnelt::inline platform
