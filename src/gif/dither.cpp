/*
 * Reduces each colour channel to a few values and passes each pixel's rounding error on to its
 * neighbours. Red, green and blue are done one after the other on the same packed pixels, and the
 * masks in `Channel` keep the passes apart.
 */
#include "gif/dither.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace varnelt::gif {
namespace {

struct Share {
    int dx;
    int dy;
    double weight;
};
// The weights add up to 1, and each share goes right or down, so a finished pixel is not changed
// again.
constexpr std::array<Share, 4> SHARES{{{1, 0, 7 / 16.0}, {-1, 1, 3 / 16.0}, {0, 1, 5 / 16.0}, {1, 1, 1 / 16.0}}};

/// One colour channel of a picture.
struct Channel {
    std::span<std::uint32_t> pixels;
    int width;
    int shift;

    std::uint32_t& pixel(int x, int y) const { return pixels[std::size_t(y) * std::size_t(width) + std::size_t(x)]; }
    int get(int x, int y) const { return static_cast<int>(pixel(x, y) >> shift & 0xFF); }

    void set(int x, int y, int value) const {
        const auto clamped = static_cast<std::uint32_t>(std::clamp(value, 0, 255));
        pixel(x, y) = (pixel(x, y) & ~(0xFFu << shift)) | clamped << shift;
    }
};

// With 12 levels the step is 21.25: a value of 100 becomes level 5, stored as 106, and the right
// neighbour gets 7/16 of -6, so 100 there drops to 97.
void diffuse(const Channel& channel, int levels) {
    const int height = static_cast<int>(channel.pixels.size()) / channel.width;
    const double step = 255.0 / levels;
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < channel.width; ++x) {
            const int value = channel.get(x, y);
            const int quantised = static_cast<int>(std::floor(value / 255.0 * levels + 0.5) * step);
            channel.set(x, y, quantised);
            for (const auto [dx, dy, weight] : SHARES) {
                // Shares that would fall outside the picture are dropped.
                if (x + dx < 0 || x + dx >= channel.width || y + dy >= height) continue;
                const double shared = channel.get(x + dx, y + dy) + weight * (value - quantised);
                channel.set(x + dx, y + dy, static_cast<int>(shared));
            }
        }
    }
}

}  // namespace

void Dither::apply(std::span<std::uint32_t> pixels, int width) const {
    // An empty picture may have width 0, by which `diffuse` would divide.
    if (pixels.empty()) return;
    for (const int shift : {16, 8, 0}) diffuse({pixels, width, shift}, levels_);
}

}  // namespace varnelt::gif
