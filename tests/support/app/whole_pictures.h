#pragma once

#include <set>
#include <string>
#include <vector>

#include "platform/storage/path.h"

namespace varnelt::test {

/// Starts the app on `home` and reads every saved picture as the gallery and the editor would: its three JPEGs to
/// their ends, and its package's "theme.xml", or an animation's GIF. Returns the gids of those that are whole; what is
/// wrong with the others goes into `problems`.
std::set<std::string> wholePictures(const Path& home, std::vector<std::string>& problems);

}  // namespace varnelt::test
