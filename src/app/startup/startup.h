#pragma once

#include "mvc/facade.h"

namespace varnelt::app {

/// The commands that carry the app from `STARTUP` to `INIT_GALLERY`, and those for activation.
void registerStartup(mvc::Facade& facade);

}  // namespace varnelt::app
