#pragma once

#include "packer/packer.h"

namespace varnelt::packer {

/// Copies the fonts that the app's own texts are set in. It needs no `Runtime`, which reads these very files.
void packFonts(pugi::xml_node ui, const Roots& roots);

/// Makes the resource archives, the splash picture and the app's icon from the manifest's `<ui>` section.
void packUi(pugi::xml_node ui, const Roots& roots);

}  // namespace varnelt::packer
