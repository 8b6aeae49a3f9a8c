/*
 * Checks blur and glow against results worked out independently: box averages summed pixel by
 * pixel, small sketches, and the distance from a disc's rim. `filtered` applies a filter to a
 * transparent bitmap as large as the filter's own grow() says, so a wrong grow() shows up as a
 * clipped or misplaced result.
 */
#include "platform/image/filters.h"

#include <random>

#include "platform/display/sprite.h"
#include "platform/image/sketches.h"

namespace varnelt::test {
namespace {

// The grown rectangle starts at negative coordinates, and their opposite is where the source
// lands: one pixel under a glow of 3 × 3 grows to start at (-1, -1) and is drawn at (1, 1).
template <class Filter>
BitmapData filtered(const BitmapData& source, const Filter& filter, double extraMargin = 0) {
    const Rect grown = filter.grow(source.rect()).inflated(extraMargin, extraMargin);
    BitmapData result = *BitmapData::transparent(grown.width, grown.height);
    result.applyFilter(source, source.rect(), {-grown.x, -grown.y}, filter);
    return result;
}

/// How much of the pixel `offset` away a box of `size` covers, as a share of the box.
double weight(int offset, double size) {
    // For size 4 the offsets 0 and ±1 weigh a quarter each and ±2 an eighth, 1 in all. Sizes must
    // be at least 1, or the pixel's own weight would exceed 1.
    return std::clamp(size / 2 + 0.5 - std::abs(offset), 0.0, 1.0) / size;
}

TEST(Blur, MatchesTheBoxAverageWithFractionalSizes) {
    BitmapData source = *BitmapData::transparent(70, 21);
    std::mt19937 random(1);
    for (int i = 0; i < 70 * 21; ++i) source.setPixel(i % 70, i / 70, random());

    for (const BlurFilter filter : {BlurFilter{4, 4}, BlurFilter{6.5, 1}, BlurFilter{1.5, 50}}) {
        BitmapData blurred = source.clone(), glow = *BitmapData::transparent(70, 21);
        // Source and target are the same bitmap, so filtering in place is tested too.
        blurred.applyFilter(blurred, source.rect(), {}, filter);
        glow.applyFilter(source, source.rect(), {}, GlowFilter{.blur = filter, .strength = 1});
        for (int i = 0; i < 70 * 21; i += 13) {
            const int x = i % 70, y = i / 70;
            double expected = 0;
            for (int j = 0; j < 70 * 21; ++j) {
                expected += alphaAt(source, j % 70, j / 70) * weight(j % 70 - x, filter.blurX) *
                            weight(j / 70 - y, filter.blurY);
            }
            const int own = alphaAt(source, x, y);
            ASSERT_NEAR(alphaAt(blurred, x, y), expected, 1) << x << "," << y;
            // The glow shows only through what the source leaves open: own 51 and glow 100 give 51
            // + 100 × 204 / 255 = 131.
            ASSERT_NEAR(alphaAt(glow, x, y), own + expected * (255 - own) / 255, 1.5) << x << "," << y;
        }
    }
}

TEST(Blur, KeepsTheColourAndStaysInsideWhatGrowPromises) {
    const BitmapData square = *BitmapData::transparent(20, 20, RED);
    for (const BlurFilter filter : {BlurFilter{4, 2.5, 1}, BlurFilter{3, 5, 2}, BlurFilter{1, 1, 3}}) {
        const BitmapData result = filtered(square, filter, 5);
        // Equality checks both directions: nothing spills into the extra 5 pixels, and grow()
        // promises no more than is used.
        EXPECT_EQ(result.visibleBounds(), result.rect().inflated(-5, -5));
        for (const Argb pixel : result.pixels()) ASSERT_TRUE(pixel == 0 || (pixel & 0xFFFFFF) == 0xFF0000);
    }
}

TEST(Blur, ReplacesOnlyTheGrownPlaceAndSurvivesWildAmounts) {
    BitmapData target = bitmapOf({"KKKKKK"});
    // Takes only the empty middle pixel. Blurred 3 wide it covers columns 1 to 3, which are
    // cleared; the reds beside it must not bleed in.
    target.applyFilter(bitmapOf({"R.R"}), {1, 0, 1, 1}, {2, 0}, BlurFilter{3, 1});
    EXPECT_EQ(sketchOf(target), Sketch{"K...KK"});

    target.applyFilter(target, {0, 0, 2e9, 2e9}, {}, BlurFilter{NAN, -3, 99});
    EXPECT_EQ(sketchOf(target), Sketch{"K...KK"});
    target.applyFilter(target, target.rect(), {}, BlurFilter{1e30, 1});
    EXPECT_LE(alphaAt(target, 0, 0), 1);
}

TEST(Glow, LiesUnderTheSourceInItsOwnColour) {
    // One pixel spread over nine has alpha 28; strength 50 lifts that to full.
    const GlowFilter filter{.color = 0x0000FF, .blur = {3, 3}, .strength = 50};
    EXPECT_EQ(sketchOf(filtered(bitmapOf({"R"}), filter)), (Sketch{"BBB", "BRB", "BBB"}));
}

TEST(Glow, ARoundOneIsEquallyWideInEveryDirectionWithASmoothEdge) {
    constexpr double RADIUS = 14.3;
    const auto disc = std::make_shared<Shape>();
    disc->graphics().drawCircle({15, 15}, RADIUS, SolidPaint{});
    BitmapData source = *BitmapData::transparent(30, 30);
    source.draw(*disc);

    for (const double amount : {1.5, 9.0, 40.0}) {
        const BitmapData result = filtered(source, GlowFilter{.blur = {amount, amount}, .strength = 50, .round = true});
        for (int y = 0; y < result.height(); ++y) {
            for (int x = 0; x < result.width(); ++x) {
                // Distance beyond the grown rim; the disc sits in the middle, so the result's
                // centre is its own.
                const double outside =
                    (Point{x + 0.5, y + 0.5} - result.rect().center()).length() - RADIUS - amount / 2;
                // On the rim, 100 of 255 is 0.4 pixels.
                ASSERT_NEAR(alphaAt(result, x, y), std::clamp(0.5 - outside, 0.0, 1.0) * 255, 100)
                    << amount << ": " << x << "," << y;
            }
        }
    }
}

}  // namespace
}  // namespace varnelt::test
