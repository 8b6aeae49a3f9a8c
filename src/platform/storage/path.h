#pragma once

#include <filesystem>

namespace varnelt::inline platform {

using Path = std::filesystem::path;

}  // namespace varnelt::inline platform
