#pragma once

#include "mvc/facade.h"

namespace varnelt::gallery {

/// Every row of the gallery: its start, CREATE with its sources, the choosers, MY STUFF with the previews, and help.
void registerGallery(mvc::Facade& facade);

}  // namespace varnelt::gallery
