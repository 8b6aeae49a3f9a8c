/*
 * Draws a bar of known size into a DropShadow and reads the result back. The fixture's bar gives a
 * bitmap with its place, draw builds the shadow from it, and the tests then look at bounds,
 * visibility and pixels.
 */
#include "canvas/text/drop_shadow.h"

#include <gtest/gtest.h>

#include "support/test_runtime.h"

namespace varnelt::canvas {
namespace {

using document::Fill;

class DropShadowTest : public ::testing::Test {
protected:
    /// A red bar of 40 × 10 pixels at (5, 5), drawn at half scale or at full.
    std::vector<PlacedPicture> bar(double rasterScale) const {
        BitmapData pixels = *BitmapData::transparent(40 * rasterScale, 10 * rasterScale, 0xFFFF0000);
        // Size and place shrink together: at 0.5 the bar is 20 by 5 pixels at (2.5, 2.5).
        return {{pixels, Point{5, 5} * rasterScale}};
    }

    test::TestRuntime run;
    std::shared_ptr<DropShadow> shadow = std::make_shared<DropShadow>();
};

TEST_F(DropShadowTest, ItIsTheCastersShapeInItsColourSoftenedAndCentredOnTheOrigin) {
    shadow->draw(bar(1), Fill::plain(0x102030, 0.6), {9, 5});
    const Rect bounds = shadow->localBounds();
    // A blur of 9 adds 8 pixels on each side and a blur of 5 adds 4: 40 + 16 = 56 and 10 + 8 = 18.
    // The corner is minus half of each, wherever the bar lay.
    EXPECT_EQ(bounds, (Rect{-28, -9, 56, 18}));
    const BitmapData& pixels = shadow->pixels();
    EXPECT_EQ(pixels.pixel(28, 9), 0xFF102030u);
    EXPECT_LT(pixels.pixel(2, 9) >> 24, pixels.pixel(10, 9) >> 24);
    EXPECT_GT(pixels.pixel(2, 9) >> 24, 0u);
    // The fill's alpha sits on the child, which is why the middle pixel above is still fully
    // opaque.
    EXPECT_DOUBLE_EQ(shadow->displayChildren().front()->alpha(), 0.6);

    shadow->draw(bar(1), Fill::plain(0x102030, 0.6), {9, 5}, 1, {-1, 1});
    EXPECT_EQ(shadow->localBounds(), bounds);
}

TEST_F(DropShadowTest, LinesDrawnSmallerCastTheSameShadow) {
    shadow->draw(bar(1), Fill::plain(0), {9, 9});
    const Rect full = shadow->localBounds();
    shadow->draw(bar(0.5), Fill::plain(0), {9, 9}, 0.5);
    EXPECT_NEAR(shadow->localBounds().width, full.width, 2);
    EXPECT_NEAR(shadow->localBounds().height, full.height, 2);
}

TEST_F(DropShadowTest, NoneShowsAtAlphaZeroAndAGradientsTranslucentStopStaysSo) {
    shadow->draw(bar(1), Fill::plain(0, 0), {9, 9});
    EXPECT_FALSE(shadow->visible());
    EXPECT_FALSE(shadow->pixels());

    Fill gradient = Fill::plain(0);
    gradient.type = document::FillType::GRADIENT;
    gradient.colorsOriginal = {0x00FF00, 0x00FF00};
    gradient.alphasOriginal = {0.5, 0.5};
    gradient.ratios = {0, 255};
    shadow->draw(bar(1), gradient, {1, 1});
    EXPECT_TRUE(shadow->visible());
    // Half of 255 is 127.5, and the bar's middle is too far inside for a blur of 1 to thin it.
    EXPECT_NEAR(int(shadow->pixels().pixel(20, 5) >> 24), 128, 2);
}

}  // namespace
}  // namespace varnelt::canvas
