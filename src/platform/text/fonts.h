#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/core/bytes.h"
#include "platform/core/result.h"

namespace varnelt::inline platform {

/// The fonts that text can name. A name stands for a file, never for whatever the host has of that family.
/// "Roboto", "DefaultFont" and "_sans" are always there as Roboto, and "Myriad Pro" as Open Sans, each with its bold.
class Fonts {
public:
    /// Registers a TTF or OTF file under `name`, in place of an earlier one. A damaged file changes nothing.
    static Result<void> add(std::string_view name, ByteView file);
    static bool has(std::string_view name);
    static std::vector<std::string> names();
};

}  // namespace varnelt::inline platform
