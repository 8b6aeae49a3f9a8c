/*
 * Builds small pictures in memory, flat or noisy, as packed 32-bit colours stored row by row, and
 * hands them over as a Frame.
 */
#pragma once

#include <cstdint>
#include <vector>

#include "gif/pixels.h"

namespace varnelt::gif::test {

struct Picture {
    int width = 0;
    int height = 0;
    std::vector<std::uint32_t> pixels;

    Frame frame() const { return {width, height, pixels}; }
};

inline Picture plain(int width, int height, std::uint32_t argb) {
    return {width, height, std::vector(static_cast<std::size_t>(width * height), argb)};
}

/// Noisy gradients, with far more colours than a palette holds. The same on every machine.
inline Picture gradients(int width, int height, std::uint32_t seed) {
    Picture picture{width, height, {}};
    const auto channel = [&](int level, int noiseShift) {
        // Adds 0 to 15 of noise from four bits of the seed. The mask wraps a sum past 255 instead
        // of spilling into the neighbouring channel: 250 + 15 = 265 gives 9.
        return (static_cast<std::uint32_t>(level) + (seed >> noiseShift & 15)) & 0xFF;
    };
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            seed = seed * 1664525 + 1013904223;
            picture.pixels.push_back(0xFF000000 | channel(x * 255 / width, 28) << 16 |
                                     channel(y * 255 / height, 24) << 8 | channel((x + y) * 3, 20));
        }
    }
    return picture;
}

}  // namespace varnelt::gif::test
