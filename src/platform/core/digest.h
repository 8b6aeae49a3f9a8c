#pragma once

#include <string>

#include "platform/core/bytes.h"

namespace varnelt::inline platform {

/// The SHA-256 of `bytes`, as 64 lower-case hexadecimal digits.
std::string sha256Hex(ByteView bytes);

}  // namespace varnelt::inline platform
