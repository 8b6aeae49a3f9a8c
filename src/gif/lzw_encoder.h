#pragma once

#include <cstdint>
#include <span>

#include "gif/pixels.h"

namespace varnelt::gif {

/// Compresses the palette indices of one frame into the image data of a GIF.
class LZWEncoder {
public:
    /// `pixels` holds at least `width` × `height` indices (at least one) of `colorDepth` bits (at most 8), and must
    /// outlive the encoder.
    LZWEncoder(int width, int height, std::span<const std::uint8_t> pixels, int colorDepth);

    /// Appends the minimum code size, the codes in sub-blocks of at most 254 bytes, and the block terminator.
    void encode(Stream& stream) const;

private:
    std::span<const std::uint8_t> pixels_;
    int initCodeSize_;
};

/// The last step of a frame, after its pixels were read and analysed: the compression, which runs uninterrupted.
using WritePixels = LZWEncoder;

}  // namespace varnelt::gif
