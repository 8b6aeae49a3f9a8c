#pragma once

#include "catalog/content/memes.h"
#include "catalog/content/saved_cutouts.h"
#include "catalog/content/saved_pictures.h"

namespace varnelt::catalog {

/// Registers the gallery's four lists, once the `AssetManagerProxy` has read the tables.
void registerContentProxies(mvc::Facade& facade);

}  // namespace varnelt::catalog
