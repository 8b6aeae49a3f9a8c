#pragma once

#include "mvc/facade.h"

namespace varnelt::app {

/// The commands that carry the app from `STARTUP` to `INIT_GALLERY`, and those for activation.
void registerStartup(mvc::Facade& facade);
/// Asks, while the resources load, whether the installed artwork is whole: `STARTUP` waits for the answer before the
/// catalogue opens. Nothing is asked on a first run, which unpacks everything.
void checkArtworkAhead(mvc::Facade& facade);

}  // namespace varnelt::app
