/*
 * Works pixel by pixel on premultiplied planes: conversion to and from straight colour, fills,
 * copies, blends, and changes of alpha or colour. The operations on two planes pass a small
 * function to one shared loop, which hands it the target's old pixel and the source's pixel at the
 * same place. Colour transforms run in fixed point and leave alpha as it was.
 */
#include "platform/image/pixels/channels.h"

#include <algorithm>

#include "platform/image/pixels/vector_loop.h"

namespace varnelt::inline platform::pixels {
namespace {

template <class Function>
[[gnu::always_inline]] inline void combine(Target target, Source source, Function function) {
    for (int y = 0; y < target.height; ++y) {
        Pixel* out = target.row(y);
        const Pixel* in = source.row(y);
        for (int x = 0; x < target.width; ++x) out[x] = function(out[x], in[x]);
    }
}

/// One channel of a colour transform, in the form that applies to premultiplied values.
class ChannelMap {
public:
    ChannelMap(double multiplier, double offset) : multiplier_(fixed(multiplier)), offset_(fixed(offset / 255)) {}

    Pixel operator()(Pixel pixel, int shift) const {
        const int alpha = int(alphaOf(pixel));
        // An offset is meant for an opaque pixel, so it is scaled by alpha here. With multiplier
        // 0.5, offset 51, alpha 128 and a channel of 100, this gives 50 + 25.6, which is stored as
        // 76.
        const int value = int(pixel >> shift & 0xFF) * multiplier_ + alpha * offset_;
        // A premultiplied channel may not exceed its alpha, or later blending could carry into the
        // neighbouring channel.
        return Pixel(std::min(std::max((value + ONE / 2) >> FRACTION_BITS, 0), alpha)) << shift;
    }

private:
    static constexpr int FRACTION_BITS = 14;
    static constexpr int ONE = 1 << FRACTION_BITS;

    static int fixed(double factor) {
        // The limit of 255 keeps both products and the rounding term together just below what a
        // 32-bit int holds.
        return std::isnan(factor) ? 0 : int(std::lround(std::clamp(factor, -255.0, 255.0) * ONE));
    }

    int multiplier_;
    int offset_;
};

}  // namespace

Pixel premultiplied(Argb color) {
    // `faded` scales the alpha byte too, so it must start at 255: an alpha of 128 would otherwise
    // end as 64.
    return faded(opaqueArgb(color), alphaOf(color));
}

Argb straight(Pixel pixel) {
    const unsigned alpha = alphaOf(pixel);
    if (alpha == 255) return pixel;
    if (alpha == 0) return 0;
    const auto channel = [=](int shift) {
        // Adding half of alpha rounds the division: 64 at alpha 128 becomes 128. The cap keeps a
        // channel larger than its alpha from spilling into the next one.
        return std::min(((pixel >> shift & 0xFF) * 255 + alpha / 2) / alpha, 255u) << shift;
    };
    return alpha << 24 | channel(16) | channel(8) | channel(0);
}

void fill(Target target, Pixel pixel) {
    for (int y = 0; y < target.height; ++y) std::fill_n(target.row(y), target.width, pixel);
}

void copy(Target target, Source source) {
    for (int y = 0; y < target.height; ++y) std::copy_n(source.row(y), target.width, target.row(y));
}

void copyStraight(Plane<Argb> target, Source source) {
    combine(target, source, [](Argb, Pixel pixel) { return straight(pixel); });
}

VECTOR_LOOP void merge(Target target, Source source) {
    combine(target, source, [](Pixel bottom, Pixel top) { return over(top, bottom); });
}

VECTOR_LOOP void multiplyAlpha(Target target, Source mask) {
    combine(target, mask, [](Pixel pixel, Pixel factor) { return faded(pixel, alphaOf(factor)); });
}

void replaceAlpha(Target target, Source source) {
    combine(target, source,
            [](Pixel pixel, Pixel alpha) { return faded(opaqueArgb(straight(pixel)), alphaOf(alpha)); });
}

VECTOR_LOOP void transformColors(Target target, const ColorTransform& transform) {
    const ChannelMap red(transform.redMultiplier, transform.redOffset);
    const ChannelMap green(transform.greenMultiplier, transform.greenOffset);
    const ChannelMap blue(transform.blueMultiplier, transform.blueOffset);
    for (int y = 0; y < target.height; ++y) {
        std::transform(target.row(y), target.row(y) + target.width, target.row(y), [=](Pixel pixel) {
            return (pixel & 0xFF000000) | red(pixel, 16) | green(pixel, 8) | blue(pixel, 0);
        });
    }
}

}  // namespace varnelt::inline platform::pixels
