#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/core/bytes.h"
#include "platform/core/result.h"

namespace varnelt::inline platform {

enum class FontWeight { Regular, Bold };

/// The fonts that text can name. A name stands for a file, never for whatever the host has of that family.
/// "Roboto", "DefaultFont" and "_sans" are always there as Roboto, and "Myriad Pro" as Open Sans, each with its bold.
/// Where the app folder lacks their files, the host's sans-serif stands in.
class Fonts {
public:
    /// Registers a TTF or OTF file under `name`, in place of an earlier one. A damaged file changes nothing.
    /// Bold text in a font that was given no bold file is thickened, unless the font is heavy already.
    static Result<void> add(std::string_view name, ByteView file, FontWeight weight = FontWeight::Regular);
    static bool has(std::string_view name);
    static std::vector<std::string> names();
};

}  // namespace varnelt::inline platform
