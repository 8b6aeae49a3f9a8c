#pragma once

#include <cstdint>
#include <span>
#include <vector>

// A strict GIF reader that shares no code with the encoder. It throws on anything malformed.

namespace gif::test {

using Bytes = std::vector<std::uint8_t>;

struct DecodedImage {
    int delay = 0;
    Bytes localPalette;
    std::vector<std::uint32_t> pixels;  ///< Opaque 0xAARRGGBB.
};

struct DecodedGif {
    int width = 0;
    int height = 0;
    int repeat = -1;  ///< -1 without a looping extension.
    Bytes palette;
    std::vector<DecodedImage> images;
};

Bytes toBytes(std::span<const std::byte> stream);

/// The indices in one image's data: code size, sub-blocks and terminator, with nothing after them.
Bytes decodeImageData(std::span<const std::byte> stream);

DecodedGif decode(std::span<const std::byte> stream);

}  // namespace gif::test
