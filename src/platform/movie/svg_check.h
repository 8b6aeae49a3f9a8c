#pragma once

#include <string>
#include <vector>

#include "platform/core/bytes.h"
#include "platform/core/geometry.h"
#include "platform/core/result.h"

namespace varnelt::inline platform {

/// A movie's SVG, written anew from what passed the lists of allowed elements and attributes. QtSvg reads local files
/// and follows references in circles, so it never sees the bytes that came from outside. Private to the platform.
struct CheckedSvg {
    struct Part {
        std::string name;  ///< The top-level element's own `id`, if any.
        std::string id;    ///< What it is found by in `document`.
    };

    std::string document;
    std::vector<Part> parts;
    Size size;
    /// From the document's coordinates to those of `size`.
    Matrix viewMatrix;
};

Result<CheckedSvg> checkSvg(ByteView svg);

/// How every check of a movie words its failure.
Error movieRefused(const std::string& why, ErrorCode code = ErrorCode::Invalid);

}  // namespace varnelt::inline platform
