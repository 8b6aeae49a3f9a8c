#include "platform/image/pixels/warp.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstring>

#include "platform/image/pixels/channels.h"

namespace varnelt::inline platform::pixels {
namespace {

/// Two pixels side by side, and their channels with room for a product. The compiler keeps each in one register.
using PairBytes = std::uint8_t __attribute__((vector_size(16)));
using PairChannels = std::uint16_t __attribute__((vector_size(16)));
using Words = std::uint64_t __attribute__((vector_size(16)));
using Pair = std::array<Pixel, 2>;
static_assert(std::endian::native == std::endian::little, "channels are widened by their position in memory");

/// Positions in the source are fixed-point numbers.
using Fixed = std::int64_t;
constexpr int FRACTION_BITS = 32;

Fixed toFixed(double value) {
    return Fixed(std::clamp(value, -1e6, 1e6) * double(Fixed{1} << FRACTION_BITS));
}

int wholeOf(Fixed position) {
    return int(position >> FRACTION_BITS);
}

/// In 256ths.
std::uint16_t fractionOf(Fixed position) {
    return position >> (FRACTION_BITS - 8) & 0xFF;
}

PairChannels channelsOf(std::uint64_t pair) {
    const auto bytes = PairBytes(Words{pair, 0});
    return PairChannels(
        __builtin_shufflevector(bytes, PairBytes{}, 0, 16, 1, 17, 2, 18, 3, 19, 4, 20, 5, 21, 6, 22, 7, 23));
}

PairChannels mix(PairChannels from, PairChannels to, std::uint16_t fraction) {
    return ((from << 8) + (to - from) * fraction + 128) >> 8;
}

Pixel interpolate(std::uint64_t upper, std::uint64_t lower, Fixed x, Fixed y) {
    const PairChannels row = mix(channelsOf(upper), channelsOf(lower), fractionOf(y));
    const PairChannels swapped = __builtin_shufflevector(row, row, 4, 5, 6, 7, 0, 1, 2, 3);
    const std::uint64_t channels = Words(mix(row, swapped, fractionOf(x)))[0];
    const std::uint64_t halves = channels | channels >> 8;
    return Pixel((halves & 0xFFFF) | (halves >> 16 & 0xFFFF0000));
}

/// A stretch of a row of the target.
struct Span {
    int from;
    int to;

    Span operator&(Span other) const {
        const int start = std::max(from, other.from);
        return {start, std::max(start, std::min(to, other.to))};
    }
};

/// How one of the source's coordinates changes across the target.
class Axis {
public:
    Axis(double perColumn, double perRow, double atOrigin, int length)
        : perColumn_(perColumn),
          perRow_(perRow),
          start_(atOrigin + (perColumn + perRow) / 2),
          length_(length),
          pixel_(std::hypot(perColumn, perRow)) {}

    /// At the centre of a pixel of the target.
    double at(int x, int y) const { return start_ + perColumn_ * x + perRow_ * y; }
    /// Counted from the centre of the source's first pixel.
    Fixed sampleAt(int x, int y) const { return toFixed(at(x, y) - 0.5); }
    /// How many whole pixels the position moves over that many rows of the target.
    int travel(int rows) const { return wholeOf(toFixed(perRow_ * rows)); }
    Fixed step() const { return toFixed(perColumn_); }

    /// The pixels that the source touches.
    Span touched(int y, int width) const { return within(-pixel_ / 2, y, width); }
    /// Those that it covers fully, and that lie safely between the centres of its own pixels.
    Span inner(int y, int width) const { return within(std::max(pixel_ / 2, 0.501), y, width); }

    double coverage(int x, int y) const {
        const double position = at(x, y);
        return std::clamp(0.5 + std::min(position, length_ - position) / pixel_, 0.0, 1.0);
    }

private:
    Span within(double margin, int y, int width) const {
        const double low = margin - at(0, y), high = length_ - margin - at(0, y);
        if (!std::isfinite(high - low) || low >= high) return {0, 0};
        if (perColumn_ == 0) return {0, low < 0 && high > 0 ? width : 0};
        const auto column = [&](double distance) {
            return int(std::ceil(std::clamp(distance / perColumn_, 0.0, double(width))));
        };
        return perColumn_ > 0 ? Span{column(low), column(high)} : Span{column(high), column(low)};
    }

    double perColumn_;
    double perRow_;
    double start_;
    double length_;
    double pixel_;  ///< The width of a pixel of the target, in those of the source.
};

class Sampler {
public:
    Sampler(Source source, const Matrix& back)
        : source_(source),
          across_(back.a, back.c, back.tx, source.width),
          down_(back.b, back.d, back.ty, source.height) {}

    /// Fills the part of `row` that the source touches, and returns that part.
    Span sample(Pixel* row, int y, int width) const {
        const Span touched = across_.touched(y, width) & down_.touched(y, width);
        Span inner = touched & across_.inner(y, width) & down_.inner(y, width);
        if (inner.from == inner.to) inner = {touched.to, touched.to};
        for (int x = touched.from; x < inner.from; ++x) row[x] = rimPixel(x, y);
        sampleInner(row, y, inner);
        for (int x = inner.to; x < touched.to; ++x) row[x] = rimPixel(x, y);
        return touched;
    }

private:
    void sampleInner(Pixel* row, int y, Span span) const {
        const Source source = source_;
        const Fixed stepU = across_.step(), stepV = down_.step();
        // The processor cannot foresee a slanting walk through memory. Telling it what later rows need halves the time.
        constexpr int ROWS_AHEAD = 4;
        const std::uintptr_t ahead =
            (down_.travel(ROWS_AHEAD) * source.stride + across_.travel(ROWS_AHEAD)) * sizeof(Pixel);
        Fixed u = across_.sampleAt(span.from, y), v = down_.sampleAt(span.from, y);
        for (int x = span.from; x < span.to; ++x, u += stepU, v += stepV) {
            const Pixel* corner = source.row(wholeOf(v)) + wholeOf(u);
            // The address may lie past the picture, so it is worked out as a number; a prefetch never faults.
            // NOLINTNEXTLINE(performance-no-int-to-ptr)
            __builtin_prefetch(reinterpret_cast<const void*>(reinterpret_cast<std::uintptr_t>(corner) + ahead));
            std::uint64_t upper, lower;
            std::memcpy(&upper, corner, sizeof upper);
            std::memcpy(&lower, corner + source.stride, sizeof lower);
            row[x] = (upper | lower) == 0 ? 0 : interpolate(upper, lower, u, v);
        }
    }

    /// Repeats the source's border, and fades with the share of the pixel that lies inside.
    Pixel rimPixel(int x, int y) const {
        const Fixed u = across_.sampleAt(x, y), v = down_.sampleAt(x, y);
        const auto pairIn = [&](int rowIndex) {
            const Pixel* row = source_.row(std::clamp(rowIndex, 0, source_.height - 1));
            const auto at = [&](int column) { return row[std::clamp(column, 0, source_.width - 1)]; };
            return std::bit_cast<std::uint64_t>(Pair{at(wholeOf(u)), at(wholeOf(u) + 1)});
        };
        const double coverage = across_.coverage(x, y) * down_.coverage(x, y);
        // NOLINTNEXTLINE(bugprone-incorrect-roundings): never negative
        const auto alpha = unsigned(coverage * 255 + 0.5);
        return faded(interpolate(pairIn(wholeOf(v)), pairIn(wholeOf(v) + 1), u, v), alpha);
    }

    Source source_;
    Axis across_;
    Axis down_;
};

}  // namespace

void warp(Target target, Source source, const Matrix& matrix, double alpha) {
    const Sampler sampler(source, matrix.inverted());
    // NOLINTNEXTLINE(bugprone-incorrect-roundings): never negative
    const auto opacity = unsigned(alpha * 255 + 0.5);
    std::vector<Pixel> samples(target.width);
    for (int y = 0; y < target.height; ++y) {
        const Span span = sampler.sample(samples.data(), y, target.width);
        if (opacity < 255) {
            for (int x = span.from; x < span.to; ++x) samples[x] = faded(samples[x], opacity);
        }
        const int length = span.to - span.from;
        merge({target.row(y) + span.from, length, 1}, {samples.data() + span.from, length, 1});
    }
}

}  // namespace varnelt::inline platform::pixels
