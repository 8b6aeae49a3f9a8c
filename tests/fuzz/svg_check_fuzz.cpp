// An SVG from outside, as a stamp, frame or cutout brings it: the check, the painting of what passed it, and its cost.

#include <cstddef>
#include <cstdint>

#include "platform/movie/artwork.h"
#include "platform/movie/movie.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const varnelt::ByteView svg(reinterpret_cast<const std::byte*>(data), size);
    (void)varnelt::readArtwork(svg);
    return 0;
}
