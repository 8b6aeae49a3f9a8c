#pragma once

#include <cstdint>
#include <span>

namespace varnelt::gif {

/// Floyd–Steinberg error diffusion onto evenly spaced values of each colour channel.
class Dither {
public:
    /// A channel keeps 0 and `levels` further values, the last being 255.
    explicit Dither(int levels) : levels_(levels) {}

    /// Dithers rows of `width` pixels 0xAARRGGBB (not premultiplied) in place. Alpha stays.
    void apply(std::span<std::uint32_t> pixels, int width) const;

private:
    int levels_;
};

}  // namespace varnelt::gif
