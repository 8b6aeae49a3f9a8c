#pragma once

#include <string_view>

#include "platform/core/bytes.h"
#include "platform/core/result.h"

namespace varnelt::inline platform {

/// A copy of a TTF or OTF file whose only name is the ASCII text `family`. Qt finds fonts by family alone, so a family
/// that no other font has is the one way to select a file. Fails for a file that is cut short, lacks a table that text
/// needs or has senseless metrics. Private to the platform.
Result<Bytes> withFamilyName(ByteView file, std::string_view family);

}  // namespace varnelt::inline platform
