#pragma once

#include "platform/host/services.h"

namespace varnelt::inline platform {

/// The real host's services. Making them opens nothing yet.
HostServices makeDesktopServices();

}  // namespace varnelt::inline platform
