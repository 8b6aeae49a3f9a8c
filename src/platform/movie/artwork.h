#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/bytes.h"
#include "platform/core/geometry.h"
#include "platform/core/result.h"

namespace varnelt::inline platform {

class VectorPicture;

/// A movie's SVG as plain shapes, in the coordinates of its declared size. Private to the platform.
struct Artwork {
    /// One top-level element, or a run of top-level elements without a name that paint.
    struct Part {
        std::string name;
        /// What it paints or, when it paints nothing, what it outlines.
        std::optional<Rect> bounds;
        /// Null when it paints nothing.
        std::shared_ptr<const VectorPicture> picture;
    };

    Size size;
    std::vector<Part> parts;
    /// The elements of the outlines that painting it once goes through.
    std::int64_t elements = 0;
    /// The area that painting it once covers, in areas of its page: what each shape paints within the page, added up
    /// over the shapes, so that a page painted twice over is 2. Each shape counts by its bounds, which it may paint
    /// in full, and its stroke's.
    double painted = 0;
};

/// Fails for all that `checkSvg` refuses, and for shapes that would take unreasonably long to paint. The one place
/// where artwork is parsed and recorded. Workers may call it.
Result<Artwork> readArtwork(ByteView svg);

/// The artwork of `svg`, read once for as long as anybody holds it: while what an earlier call gave for the same bytes
/// is held, this gives the same again, and a call that comes while the first is still reading waits for it. It is
/// freed with its last holder. Workers may call it.
Result<std::shared_ptr<const Artwork>> sharedArtwork(ByteView svg);

}  // namespace varnelt::inline platform
