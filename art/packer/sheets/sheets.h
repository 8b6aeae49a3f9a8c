#pragma once

#include "platform/storage/path.h"

namespace varnelt::packer {

/// Lays what a packed app folder holds out on contact sheets, one PNG for each group, every picture with its name:
/// the UI images of each bucket, the help pages and each kind of the catalogue. They are for looking at the artwork
/// as a whole, and the app never reads them.
void drawContactSheets(const Path& appFolder, const Path& into);

}  // namespace varnelt::packer
