/*
 * Turns rows of letters into a bitmap and a bitmap back into rows, so that tests can write and
 * compare small pictures as text.
 */
#pragma once

#include <gmock/gmock.h>

#include <algorithm>
#include <string>
#include <vector>

#include "platform/image/bitmap_data.h"

/// Small pictures written as text, one letter a pixel.
namespace varnelt::test {

using Sketch = std::vector<std::string>;

inline constexpr Argb RED = 0xFFFF0000, GREEN = 0xFF00FF00, BLUE = 0xFF0000FF, WHITE = 0xFFFFFFFF, BLACK = 0xFF000000;
// Letters and colours pair up by index, so both tables must change together: 'G' at 2 is GREEN,
// and '.' is wholly transparent.
inline constexpr std::string_view SKETCH_LETTERS = ".RGBWK";
inline constexpr std::array<Argb, 6> SKETCH_COLORS{0, RED, GREEN, BLUE, WHITE, BLACK};

inline BitmapData bitmapOf(const Sketch& rows) {
    // Needs at least one row, and none shorter than the first, which sets the width. An unlisted
    // letter makes at() throw.
    BitmapData bitmap = *BitmapData::transparent(rows[0].size(), rows.size());
    for (int y = 0; y < bitmap.height(); ++y) {
        for (int x = 0; x < bitmap.width(); ++x)
            bitmap.setPixel(x, y, SKETCH_COLORS.at(SKETCH_LETTERS.find(rows[y][x])));
    }
    return bitmap;
}

/// A pixel of any other colour, however close, is "?".
inline Sketch sketchOf(const BitmapData& bitmap) {
    Sketch rows(bitmap.height());
    for (int y = 0; y < bitmap.height(); ++y) {
        for (int x = 0; x < bitmap.width(); ++x) {
            const auto known = std::ranges::find(SKETCH_COLORS, bitmap.pixel(x, y));
            rows[y] += known == SKETCH_COLORS.end() ? '?' : SKETCH_LETTERS[known - SKETCH_COLORS.begin()];
        }
    }
    return rows;
}

inline int alphaAt(const BitmapData& bitmap, int x, int y) {
    return int(bitmap.pixel(x, y) >> 24);
}

MATCHER_P2(IsNear, color, tolerance, "") {
    *result_listener << "which is " << std::hex << arg;
    // Each byte is compared by itself, so a tolerance of 1 takes 0xFF010101 for BLACK but not
    // 0xFF000200.
    return std::ranges::all_of(std::array{0, 8, 16, 24}, [&](int shift) {
        return std::abs(int(arg >> shift & 0xFF) - int(color >> shift & 0xFF)) <= tolerance;
    });
}

}  // namespace varnelt::test
