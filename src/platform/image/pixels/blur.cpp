#include "platform/image/pixels/blur.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <utility>

#include "platform/image/pixels/vector_loop.h"

namespace varnelt::inline platform::pixels {
namespace {

/// The blur works on a bundle of parallel lines at a time: one `Lanes` holds the same place of each line. That keeps
/// all passes in the cache and lets the compiler use vector instructions, whichever way the lines run.
constexpr int LANES = 64;
using Lanes = std::array<std::uint8_t, LANES>;
using Bundle = std::vector<Lanes>;

/// A running sum: one sample enters the box and one leaves it at each step, whatever its size.
VECTOR_LOOP void blurOnce(Bundle& out, const Bundle& in, double size) {
    const double radius = (size - 1) / 2;
    const int whole = int(radius);
    const float rimWeight = float(radius - whole);
    const float scale = float(1 / size);

    static constexpr Lanes NOTHING{};
    const int length = int(in.size());
    const auto at = [&](int place) -> const Lanes& { return place >= 0 && place < length ? in[place] : NOTHING; };

    std::array<int, LANES> sums{};
    for (int place = 0; place <= std::min(whole, length - 1); ++place) {
        for (int lane = 0; lane < LANES; ++lane) sums[lane] += in[place][lane];
    }
    for (int place = 0; place < length; ++place) {
        const Lanes &before = at(place - whole - 1), &first = at(place - whole), &after = at(place + whole + 1);
        Lanes result;
        for (int lane = 0; lane < LANES; ++lane) {
            const float sum = float(sums[lane]) + rimWeight * float(before[lane] + after[lane]);
            // NOLINTNEXTLINE(bugprone-incorrect-roundings): never negative
            result[lane] = std::uint8_t(int(sum * scale + 0.5f));
            sums[lane] += after[lane] - first[lane];
        }
        out[place] = result;
    }
}

/// A plane seen as its rows, or as its columns.
template <class Sample>
struct Lines {
    Sample* data;
    int count;
    int length;
    std::ptrdiff_t across;  ///< From one line to the next.
    std::ptrdiff_t along;   ///< From one sample of a line to the next.
};

template <class Sample>
void blurLines(Lines<Sample> lines, double size, int passes) {
    if (size <= 1) return;
    constexpr int PER_BUNDLE = LANES / sizeof(Sample);
    Bundle bundle(lines.length), spare(lines.length);
    for (int first = 0; first < lines.count; first += PER_BUNDLE) {
        const int count = std::min(PER_BUNDLE, lines.count - first);
        const auto forEachRun = [&](auto move) {
            for (int place = 0; place < lines.length; ++place) {
                Sample* samples = lines.data + first * lines.across + place * lines.along;
                std::uint8_t* lanes = bundle[place].data();
                if (lines.across == 1 && count == PER_BUNDLE) {
                    move(samples, lanes, LANES);
                    continue;
                }
                for (int i = 0; i < count; ++i)
                    move(samples + i * lines.across, lanes + i * sizeof(Sample), sizeof(Sample));
            }
        };
        forEachRun(
            [](const Sample* samples, std::uint8_t* lanes, std::size_t bytes) { std::memcpy(lanes, samples, bytes); });
        for (int pass = 0; pass < passes; ++pass) {
            blurOnce(spare, bundle, size);
            std::swap(spare, bundle);
        }
        forEachRun(
            [](Sample* samples, const std::uint8_t* lanes, std::size_t bytes) { std::memcpy(samples, lanes, bytes); });
    }
}

template <class Sample>
void blurPlane(Plane<Sample> plane, const BlurBox& box) {
    blurLines<Sample>({plane.data, plane.height, plane.width, plane.stride, 1}, box.width, box.passes);
    blurLines<Sample>({plane.data, plane.width, plane.height, 1, plane.stride}, box.height, box.passes);
}

}  // namespace

void blur(Target target, const BlurBox& box) {
    blurPlane(target, box);
}

void blur(Plane<Alpha> target, const BlurBox& box) {
    blurPlane(target, box);
}

}  // namespace varnelt::inline platform::pixels
