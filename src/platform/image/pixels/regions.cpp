/*
 * Works on areas of a plane: finds the box around what is not fully transparent, fills a connected
 * area of one colour, and shrinks a picture to half its size. Pixels are compared and averaged in
 * their premultiplied form.
 */
#include "platform/image/pixels/regions.h"

#include <algorithm>
#include <utility>

namespace varnelt::inline platform::pixels {
namespace {

Pixel average(Pixel a, Pixel b, Pixel c, Pixel d) {
    constexpr Pixel PAIR = 0x00FF00FF;
    const auto mean = [=](int shift) {
        // Each 16-bit half holds one channel, and four of them plus the rounding 2 make at most
        // 1022, so nothing carries over.
        const Pixel sum = (a >> shift & PAIR) + (b >> shift & PAIR) + (c >> shift & PAIR) + (d >> shift & PAIR);
        return ((sum + 0x00020002) >> 2 & PAIR) << shift;
    };
    return mean(0) | mean(8);
}

}  // namespace

std::optional<Rect> visibleBounds(Source source) {
    std::optional<Rect> bounds;
    for (int y = 0; y < source.height; ++y) {
        const Pixel* row = source.row(y);
        int left = 0, right = source.width;
        while (left < right && alphaOf(row[left]) == 0) ++left;
        while (left < right && alphaOf(row[right - 1]) == 0) --right;
        // A fully transparent row adds nothing; if all rows are so, the result stays empty.
        if (left == right) continue;
        const Rect run{double(left), double(y), double(right - left), 1};
        bounds = bounds ? bounds->united(run) : run;
    }
    return bounds;
}

void floodFill(Target target, int x, int y, Pixel pixel) {
    const Pixel old = target.row(y)[x];
    // Filled pixels are told apart only by no longer being `old`; with equal colours the loop
    // would never end.
    if (old == pixel) return;
    std::vector<std::pair<int, int>> seeds{{x, y}};
    while (!seeds.empty()) {
        const auto [seedX, seedY] = seeds.back();
        seeds.pop_back();
        Pixel* row = target.row(seedY);
        // Another run may have filled this seed's pixel since it was pushed.
        if (row[seedX] != old) continue;

        int left = seedX, right = seedX;
        while (left > 0 && row[left - 1] == old) --left;
        while (right < target.width && row[right] == old) ++right;
        std::fill(row + left, row + right, pixel);

        for (const int nextY : {seedY - 1, seedY + 1}) {
            if (nextY < 0 || nextY >= target.height) continue;
            const Pixel* next = target.row(nextY);
            for (int i = left; i < right; ++i) {
                // One seed for each stretch of `old` is enough, since the whole run is found when
                // it is popped, even where it reaches past `left` or `right`.
                if (next[i] == old && (i == left || next[i - 1] != old)) seeds.emplace_back(i, nextY);
            }
        }
    }
}

void halve(Target target, Source source) {
    const int pairs = source.width / 2;
    for (int y = 0; y < target.height; ++y) {
        const Pixel* upper = source.row(2 * y);
        // With an odd height the last row is paired with itself, so 5 × 3 pixels fill a target of
        // 3 × 2.
        const Pixel* lower = source.row(std::min(2 * y + 1, source.height - 1));
        Pixel* out = target.row(y);
        for (std::ptrdiff_t x = 0; x < pairs; ++x)
            out[x] = average(upper[2 * x], upper[2 * x + 1], lower[2 * x], lower[2 * x + 1]);
        // The odd column left over is averaged with itself, and needs a target whose width is
        // rounded up.
        if (const int last = 2 * pairs; last < source.width) {
            out[pairs] = average(upper[last], upper[last], lower[last], lower[last]);
        }
    }
}

}  // namespace varnelt::inline platform::pixels
