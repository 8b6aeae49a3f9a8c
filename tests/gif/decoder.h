#pragma once

#include <cstdint>
#include <span>
#include <vector>

// A strict GIF reader that shares no code with the encoder. It throws on anything malformed.

namespace varnelt::gif::test {

using Octets = std::vector<std::uint8_t>;

struct DecodedImage {
    int delay = 0;
    Octets localPalette;
    std::vector<std::uint32_t> pixels;  ///< Opaque 0xAARRGGBB.
};

struct DecodedGif {
    int width = 0;
    int height = 0;
    int repeat = -1;  ///< -1 without a looping extension.
    Octets palette;
    std::vector<DecodedImage> images;
};

Octets toOctets(std::span<const std::byte> stream);

/// The indices in one image's data: code size, sub-blocks and terminator, with nothing after them.
Octets decodeImageData(std::span<const std::byte> stream);

DecodedGif decode(std::span<const std::byte> stream);

}  // namespace varnelt::gif::test
