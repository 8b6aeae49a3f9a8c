#pragma once

#include <cstdint>
#include <optional>

#include "platform/core/bytes.h"
#include "platform/core/result.h"

class QImage;

namespace varnelt::inline platform {

/// What a PNG's header chunk says, read without decoding anything. Private to the platform.
struct PngFrame {
    std::uint32_t width = 0;
    std::uint32_t height = 0;
    int depth = 0;  ///< Bits a sample, or an index of the palette.
    int colourType = 0;
    bool interlaced = false;

    /// Bits that a stored pixel takes, 0 for a colour type that PNG has not.
    int bitsPerPixel() const;
};

/// None for a file whose first chunk is not a header.
std::optional<PngFrame> readPngFrame(ByteView file);

/// Decodes the picture of `file`, whose header is `frame`, halved `halvings` times (sides rounded up, each pixel the
/// mean of those that it covers), as Qt's reader gives it: in `QImage::Format_RGB32` when it is opaque, else in
/// `Format_ARGB32` whole and `Format_ARGB32_Premultiplied` reduced; with the colour space that its profile, its sRGB
/// chunk or its gamma names, and its pixels as stored, never corrected for a gamma. A chunk that the decoder reads
/// whole (the header, the palette, the transparency and those that say how the pixels look) and that is longer than
/// `bounds::PNG_CHUNK_BYTES` makes the picture too large; any other is stepped over, however long.
///
/// The image, and what the decoder holds besides (the rows that it unfilters, and for a reduced picture the sums of
/// its pixels), are charged to the current account before they are taken, and each row's work as it is done, so that
/// the account's time stops the decoding between two rows; so does a worker's job being abandoned. A charge past the
/// allowance throws `AccountExceeded` once the decoder is left.
Result<QImage> decodePng(ByteView file, const PngFrame& frame, int halvings);

}  // namespace varnelt::inline platform
