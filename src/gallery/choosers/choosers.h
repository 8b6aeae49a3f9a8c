#pragma once

#include "mvc/facade.h"

namespace varnelt::gallery {

/// The template chooser, the blank canvas's crop and the layout chooser.
void registerChoosers(mvc::Facade& facade);

}  // namespace varnelt::gallery
