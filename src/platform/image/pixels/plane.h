#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/core/geometry.h"

namespace varnelt::inline platform::pixels {

/// 0xAARRGGBB with the colours multiplied by alpha, as bitmaps hold it.
using Pixel = std::uint32_t;
using Alpha = std::uint8_t;

/// A rectangle of samples that somebody else owns.
template <class Sample>
struct Plane {
    Sample* data = nullptr;
    int width = 0;
    int height = 0;
    std::ptrdiff_t stride = 0;  ///< In samples.

    Sample* row(int y) const { return data + y * stride; }

    /// `area` is in whole pixels and lies inside.
    Plane part(const Rect& area) const {
        return {row(int(area.y)) + int(area.x), int(area.width), int(area.height), stride};
    }

    operator Plane<const Sample>() const { return {data, width, height, stride}; }
};

/// A plane that owns its samples. They start as zero.
template <class Sample>
class Buffer : public Plane<Sample> {
public:
    Buffer(int width, int height)
        : Plane<Sample>{nullptr, width, height, width}, samples_(std::size_t(width) * height) {
        this->data = samples_.data();
    }
    Buffer(Buffer&&) noexcept = default;

private:
    std::vector<Sample> samples_;
};

using Target = Plane<Pixel>;
using Source = Plane<const Pixel>;

constexpr unsigned alphaOf(Pixel pixel) {
    return pixel >> 24;
}

/// All four channels times `factor` / 255, rounded; two channels share each multiplication.
constexpr Pixel faded(Pixel pixel, unsigned factor) {
    constexpr Pixel PAIR = 0x00FF00FF;
    const auto scale = [factor](Pixel pair) {
        const Pixel product = pair * factor + 0x00800080;
        return (product + (product >> 8 & PAIR)) >> 8 & PAIR;
    };
    return scale(pixel & PAIR) | scale(pixel >> 8 & PAIR) << 8;
}

constexpr Pixel over(Pixel top, Pixel bottom) {
    return top + faded(bottom, 255 - alphaOf(top));
}

}  // namespace varnelt::inline platform::pixels
