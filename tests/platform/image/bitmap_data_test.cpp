/*
 * Checks sizes, sharing, copying, colour changes and filling of bitmaps. Small pictures are
 * written as sketches, one string for each row and one character for each pixel, where a dot is a
 * clear pixel, so most expectations can be read as pictures.
 */
#include "platform/image/bitmap_data.h"

#include "platform/image/sketches.h"

namespace varnelt::test {
namespace {

TEST(BitmapData, SizesLoseTheirFractionsAndImpossibleOnesFail) {
    EXPECT_EQ(sketchOf(*BitmapData::opaque(2.9, 1.9)), Sketch{"WW"});
    // A width of 0.9 loses its fraction and becomes 0, which is as invalid as a negative one. NaN
    // and infinity are invalid too, while 1e12 below is a proper number and merely too large.
    for (const double width : {0.9, -5.0, double(NAN), double(INFINITY)}) {
        EXPECT_EQ(BitmapData::transparent(width, 1).error().code, ErrorCode::Invalid) << width;
    }
    EXPECT_EQ(BitmapData::transparent(1e12, 1).error().code, ErrorCode::TooLarge);
    EXPECT_EQ(BitmapData::opaque(16000, 16000).error().code, ErrorCode::TooLarge);
    // No one bitmap holds more than a whole picture may: 8,000 x 8,001 is within 64 << 20 pixels but past that.
    EXPECT_EQ(BitmapData::opaque(8000, 8001).error().code, ErrorCode::TooLarge);
}

TEST(BitmapData, HandlesShareWritesAndDisposalButClonesDoNot) {
    const std::size_t before = BitmapData::liveCount();
    {
        // Copying the handle shares the pixels, so holder's writes and bitmap's disposal show in
        // both; the clone has pixels of its own.
        BitmapData bitmap = bitmapOf({"RR"}), holder = bitmap;
        bitmap.setName("icon");
        const BitmapData clone = bitmap.clone();
        holder.setPixel(0, 0, BLUE);
        EXPECT_EQ(sketchOf(bitmap), Sketch{"BR"});

        bitmap.dispose();
        // Disposing twice, or writing through a handle whose pixels are gone, does nothing.
        bitmap.dispose();
        holder.fillRect({0, 0, 2, 1}, GREEN);
        holder.draw(clone);
        EXPECT_FALSE(holder);
        EXPECT_FALSE(holder.clone());
        EXPECT_EQ(sketchOf(clone), Sketch{"RR"});
        EXPECT_EQ(clone.name(), "icon");
        EXPECT_EQ(BitmapData::liveCount(), before + 1);
    }
    EXPECT_EQ(BitmapData::liveCount(), before);
}

TEST(BitmapData, CopiesAreClippedOnBothSides) {
    // With the target at -2, only G is left to land, at 0. In the case with 1.9, the target
    // becomes 1 and the area starts one pixel before the source, so R lands at 2, the clear pixel
    // at 3 and G falls off the end. A negative width copies nothing.
    const struct {
        Rect area;
        Point to;
        CopyMode mode;
        std::string expected;
    } cases[] = {
        {{0, 0, 3, 1}, {0, 0}, CopyMode::Replace, "R.GK"},   {{0, 0, 3, 1}, {0, 0}, CopyMode::Merge, "RKGK"},
        {{0, 0, 3, 1}, {-2, 0}, CopyMode::Replace, "GKKK"},  {{-1, 0, 9, 9}, {1.9, 0}, CopyMode::Replace, "KKR."},
        {{0, 0, 3, 1}, {2e9, 0}, CopyMode::Replace, "KKKK"}, {{2, 0, -2, 1}, {0, 0}, CopyMode::Replace, "KKKK"},
    };
    for (const auto& [area, to, mode, expected] : cases) {
        BitmapData target = bitmapOf({"KKKK"});
        target.copyPixels(bitmapOf({"R.G"}), area, to, mode);
        EXPECT_EQ(sketchOf(target), Sketch{expected});
    }
}

TEST(BitmapData, ABitmapMayBeItsOwnSource) {
    BitmapData bitmap = bitmapOf({"R", "G", "B", "K"});
    // Source and target overlap by three rows. Copied from the top down without care, the first
    // row would spread over all the others.
    bitmap.copyPixels(bitmap, bitmap.rect(), {0, 1});
    EXPECT_EQ(sketchOf(bitmap), (Sketch{"R", "R", "G", "B"}));
    // The matrix takes y to 4 - y, which turns the four rows upside down within the same bitmap.
    bitmap.draw(bitmap, {.matrix = Matrix{}.scale(1, -1).translate(0, 4)});
    EXPECT_EQ(sketchOf(bitmap), (Sketch{"B", "G", "R", "R"}));
}

TEST(BitmapData, AnOpaqueBitmapStaysOpaqueUnderFillsAndCopies) {
    BitmapData bitmap = *BitmapData::opaque(3, 1);
    // The colour has an alpha of 0, yet an opaque bitmap stores it as full blue.
    bitmap.setPixel(0, 0, 0x000000FF);
    bitmap.copyPixels(bitmapOf({".R"}), {0, 0, 2, 1}, {1, 0});
    EXPECT_EQ(sketchOf(bitmap), Sketch{"BWR"});
}

TEST(BitmapData, AnAlphaSourceMultipliesAndCopyAlphaReplaces) {
    const BitmapData half = *BitmapData::transparent(1, 1, 0x80FF0000);
    BitmapData target = *BitmapData::transparent(1, 1);
    // The alphas multiply: 0x80 of 0x80 is about a quarter, 0x40. copyAlpha then puts the full
    // alpha of K in its place, and the red is still there.
    target.copyPixels(half, half.rect(), {}, half, {});
    EXPECT_EQ(target.pixel(0, 0), 0x40FF0000);
    target.copyAlpha(bitmapOf({"K"}), half.rect(), {});
    EXPECT_EQ(target.pixel(0, 0), RED);

    target = bitmapOf({"KKKK"});
    // The alpha is read from x = 2 on: the clear pixel there clears R, K keeps G, and B has no
    // alpha pixel left, so the target keeps its K.
    target.copyPixels(bitmapOf({"WRGB"}), {1, 0, 3, 1}, {0, 0}, bitmapOf({"...K"}), {2, 0});
    EXPECT_EQ(sketchOf(target), Sketch{".GKK"});

    const BitmapData photo = *BitmapData::opaque(2, 1, 0x0000FF);
    BitmapData cutout = photo.clone();
    cutout.copyAlpha(bitmapOf({".K"}), photo.rect(), {});
    EXPECT_EQ(sketchOf(cutout), Sketch{".B"});
    EXPECT_FALSE(photo.hasAlpha());
}

TEST(BitmapData, ColourTransformsKeepAlphaAndSaturate) {
    // Tripling takes 0x80 past the top, where it stops at 0xFF, while 0x40 and 0x20 become 0xC0
    // and 0x60. The alpha stays 0x80 throughout.
    const std::pair<ColorTransform, Argb> cases[] = {{ColorTransform::tint(0x00FF40), 0x8000FF40},
                                                     {ColorTransform::multiply(0.5), 0x80402010},
                                                     {ColorTransform::multiply(3), 0x80FFC060}};
    for (const auto& [transform, expected] : cases) {
        BitmapData bitmap = *BitmapData::transparent(1, 1, 0x80804020);
        bitmap.colorTransform(transform);
        EXPECT_THAT(bitmap.pixel(0, 0), IsNear(expected, 1));
    }
}

TEST(BitmapData, FloodFillTurnsCornersButDoesNotCrossThem) {
    BitmapData bitmap = bitmapOf({".K...", ".K.K.", "...K.", "KKK.K"});
    bitmap.floodFill(0, 0, RED);
    // Filling with the colour already there must end and change nothing, as must a start outside
    // the bitmap. The clear pixel in the last row touches the filled ones only at its corners, so
    // it stays clear.
    bitmap.floodFill(0, 0, RED);
    bitmap.floodFill(9, 9, BLUE);
    EXPECT_EQ(sketchOf(bitmap), (Sketch{"RKRRR", "RKRKR", "RRRKR", "KKK.K"}));
}

TEST(BitmapData, VisibleBoundsCropToTheFaintestPixel) {
    BitmapData bitmap = *BitmapData::transparent(6, 6);
    EXPECT_EQ(bitmap.visibleBounds(), std::nullopt);
    // An alpha of 1 out of 255 still counts as visible. The bounds run from x = 2 to 4 and y = 1
    // to 2, a crop of 3 x 2.
    bitmap.setPixel(4, 1, 0x01000000);
    bitmap.setPixel(2, 2, RED);
    EXPECT_EQ(sketchOf(*bitmap.cropped(bitmap.visibleBounds().value())), (Sketch{"..?", "R.."}));
    // An area wholly outside the bitmap gives no crop.
    EXPECT_FALSE(bitmap.cropped({6, 0, 2, 2}));
}

}  // namespace
}  // namespace varnelt::test
