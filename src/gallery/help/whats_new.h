#pragma once

#include "mvc/facade.h"

namespace varnelt::gallery {

/// Lays the news over the gallery while the stored level is below the current one, and stores the current one.
void showWhatsNewOnce(mvc::Facade& facade);

}  // namespace varnelt::gallery
