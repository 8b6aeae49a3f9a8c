/*
 * Takes the alpha of a picture into a buffer of its own, and lays a colour beneath a picture as
 * strongly as such a coverage plane says.
 */
#include "platform/image/pixels/glow.h"

#include <algorithm>

#include "platform/image/pixels/vector_loop.h"

namespace varnelt::inline platform::pixels {

Buffer<Alpha> alphaChannel(Source source) {
    Buffer<Alpha> alpha(source.width, source.height);
    for (int y = 0; y < source.height; ++y) {
        std::transform(source.row(y), source.row(y) + source.width, alpha.row(y), alphaOf);
    }
    return alpha;
}

VECTOR_LOOP void underlay(Target target, Plane<const Alpha> coverage, double strength, Pixel color) {
    // Strength in 256ths: at 2 the gain is 512, so a coverage of 100 becomes 200, and one of 200
    // is capped at 255.
    const unsigned gain = unsigned(std::min(strength, 255.0) * 256);
    for (int y = 0; y < target.height; ++y) {
        Pixel* out = target.row(y);
        const Alpha* in = coverage.row(y);
        for (int x = 0; x < target.width; ++x) out[x] = over(out[x], faded(color, std::min(in[x] * gain >> 8, 255u)));
    }
}

}  // namespace varnelt::inline platform::pixels
