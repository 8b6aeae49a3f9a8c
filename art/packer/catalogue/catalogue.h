#pragma once

#include <pugixml.hpp>

#include "packer/packer.h"

namespace varnelt::packer {

/// Makes "assets/assets.zip", "assets.db3" and "ugc.db3" from the manifest's `<catalogue>` element.
/// A source that the app could not use ends it with a `Failure` that names the file, before anything is written.
void packCatalogue(pugi::xml_node catalogue, const Roots& roots);

}  // namespace varnelt::packer
