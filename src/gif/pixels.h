#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace varnelt::gif {

/// The bytes of a GIF, or of a part of one.
using Stream = std::vector<std::byte>;

struct Rgb {
    std::uint8_t red = 0;
    std::uint8_t green = 0;
    std::uint8_t blue = 0;

    /// The colour of 0xAARRGGBB; alpha is ignored.
    static constexpr Rgb fromArgb(std::uint32_t argb) {
        return {static_cast<std::uint8_t>(argb >> 16), static_cast<std::uint8_t>(argb >> 8),
                static_cast<std::uint8_t>(argb)};
    }

    /// 0x00RRGGBB.
    constexpr std::uint32_t packed() const { return static_cast<std::uint32_t>(red << 16 | green << 8 | blue); }

    friend bool operator==(Rgb, Rgb) = default;
};

/// A borrowed picture: `width` × `height` values 0xAARRGGBB, row by row from the top, with no padding.
struct Frame {
    int width = 0;
    int height = 0;
    std::span<const std::uint32_t> pixels;
};

}  // namespace varnelt::gif
