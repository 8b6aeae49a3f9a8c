#include "tools/save/generators.h"

#include <gtest/gtest.h>

#include "support/test_runtime.h"

namespace varnelt::tools {
namespace {

using S = SavedPictureSizes;

TEST(PictureSizesTest, TheLongerSideIsExactAndNoSideIsEverNought) {
    struct Case {
        Size picture;
        int longer;
        Size fitted;
    };
    const std::vector<Case> cases{
        {{1000, 750}, 720, {720, 540}},  // 1000 × 0.72 is a hair under 720 as a double
        {{500, 500}, 720, {720, 720}},   // small ones grow; a square counts its height
        {{1000, 554}, 720, {720, 398}}, {{3000, 2}, 720, {720, 1}},    {{1, 5000}, 720, {1, 720}},
        {{400, 300}, 320, {320, 240}},  {{300, 400}, 320, {240, 320}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(S::fitLonger(c.picture, c.longer), c.fitted) << c.picture.width << "x" << c.picture.height;
    }
}

TEST(PictureSizesTest, ThePreviewSheetDropsTheFractionOfTheWholeSheetsSidesNotOfACells) {
    EXPECT_EQ(S::previewSheet({400, 300}), (Size{1600, 480}));
    // A cell is 213.76 × 320: five of them are 1068.8 wide, where five whole cells would be 1065.
    EXPECT_EQ(S::previewSheet({334, 500}), (Size{1068, 640}));
    EXPECT_EQ(S::previewSheet({3000, 1}), (Size{1600, 1}));
}

TEST(PictureSizesTest, TheThumbnailIsTheCentreSquareOfThePictureScaledToItsShorterSide) {
    test::TestRuntime run;
    // White, with a black stripe down the middle and a black band at the far left.
    BitmapData picture = *BitmapData::opaque(1000, 750);
    picture.fillRect({485, 0, 30, 750}, 0xFF000000);
    picture.fillRect({0, 0, 100, 750}, 0xFF000000);
    const auto thumb = S::thumbnail(picture, S::THUMB_SIDE);
    ASSERT_TRUE(thumb);
    EXPECT_EQ(thumb->size(), (Size{200, 200}));
    // Scaled to 266 × 200 and moved 33 left: the band's 26 pixels are cut off, the stripe is centred.
    EXPECT_EQ(thumb->pixel(100, 100) & 0xFFFFFF, 0u);
    EXPECT_EQ(thumb->pixel(0, 100) & 0xFFFFFF, 0xFFFFFFu);
    EXPECT_EQ(thumb->pixel(199, 100) & 0xFFFFFF, 0xFFFFFFu);

    for (const Size thin : {Size{3000, 1}, Size{1, 3000}}) {
        const auto square = S::thumbnail(*BitmapData::opaque(thin.width, thin.height), S::ANIMATED_THUMB_SIDE);
        ASSERT_TRUE(square);
        EXPECT_EQ(square->size(), (Size{128, 128}));
    }
}

}  // namespace
}  // namespace varnelt::tools
