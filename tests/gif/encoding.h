#pragma once

#include <cstdint>
#include <vector>

#include "gif/gif_encoder.h"

namespace varnelt::gif::test {

using namespace std::chrono_literals;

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

/// A clock that moves on by `step` at each reading.
inline ReadClock ticking(std::chrono::milliseconds step) {
    return [step, now = 0ms]() mutable { return now += step; };
}

inline void encodeFrame(GIFEncoder& encoder, const Picture& picture) {
    encoder.addFrame(picture.frame());
    while (!encoder.runSlice()) continue;
}

/// With the settings of a saved animation.
inline Stream encode(const std::vector<Picture>& pictures, GIFEncoder encoder = GIFEncoder(ticking(0ms))) {
    encoder.setDelay(100ms);
    encoder.setQuality(6);
    encoder.setRepeat(0);
    encoder.start();
    for (const Picture& picture : pictures) encodeFrame(encoder, picture);
    encoder.finish();
    return encoder.stream();
}

}  // namespace varnelt::gif::test
