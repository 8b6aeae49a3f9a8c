// Drawing into bitmaps.

#include "platform/core/arithmetic.h"
#include "platform/display/bitmap.h"
#include "platform/display/sprite.h"
#include "platform/image/sketches.h"

namespace varnelt::test {
namespace {

// Each call starts from a fresh, fully transparent target, so pixels that the drawing leaves alone
// read as 0 and nothing of an earlier drawing shows through.
template <class Source>
BitmapData drawn(const Source& source, double width, double height, const DrawOptions& options = {}) {
    BitmapData target = *BitmapData::transparent(width, height);
    target.draw(source, options);
    return target;
}

std::shared_ptr<Bitmap> shown(const Sketch& sketch) {
    return std::make_shared<Bitmap>(bitmapOf(sketch), true);
}

class Drawing : public testing::Test {
protected:
    // Draws the whole tree anew at every call, so a test can change an object between two calls
    // and compare the pictures.
    Sketch seen(double width, double height) const { return sketchOf(drawn(*root, width, height)); }

    std::shared_ptr<Sprite> root = std::make_shared<Sprite>();
};

TEST_F(Drawing, IgnoresTheRootsOwnLooksAndHonoursItsDescendants) {
    // The red row fills x 0 to 3. The group starts at x 1, so green covers 1 and 2, the hidden
    // blue adds nothing, and black lands at 1 + 1 = 2, which gives RGKR. The root's position,
    // alpha, visibility and tint, set below, must leave no trace.
    root->addChild(shown({"RRRR"}));
    const auto group = root->addChild(std::make_shared<Sprite>());
    group->setX(1);
    group->addChild(shown({"GG"}));
    group->addChild(shown({"B"}))->setVisible(false);
    group->addChild(shown({"K"}))->setX(1);
    root->setPosition(50, 50);
    root->setAlpha(0);
    root->setVisible(false);
    root->setTint(0x123456);
    EXPECT_EQ(seen(4, 1), Sketch{"RGKR"});
}

TEST_F(Drawing, AlphaAndColourTransformsAddUpDownTheTree) {
    const auto group = root->addChild(std::make_shared<Sprite>());
    const auto leaf = group->addChild(shown({"K."}));
    // The tint turns black into FF8000, the group's multiplier halves that to 804000, and the two
    // alphas make 0.5 × 0.5 = 0.25, or 0x40. The transparent second pixel must stay 0, since a
    // tint gives colour but no alpha.
    leaf->setTint(0xFF8000);
    leaf->setAlpha(0.5);
    group->setColorTransform(ColorTransform::multiply(0.5));
    group->setAlpha(0.5);
    const BitmapData result = drawn(*root, 2, 1);
    EXPECT_THAT(result.pixel(0, 0), IsNear(0x40804000u, 4));
    EXPECT_EQ(result.pixel(1, 0), 0);
}

TEST_F(Drawing, UnscaledBitmapsStayCrispAtFractionsMirroredAndInQuarterTurns) {
    // Each case lands between pixels and must snap to whole ones without mixing colours. In the
    // first, 0.5 rounds up to 1 and 0.4 down to 0. In the second, the mirrored picture spans x 0.2
    // to 2.2 and snaps to 0 to 2, while y 0.7 becomes 1.
    const std::pair<Matrix, Sketch> cases[] = {
        {Matrix{}.translate(0.5, 0.4), {".RG", ".BK", "..."}},
        {Matrix{}.scale(-1, 1).translate(2.2, 0.7), {"...", "GR.", "KB."}},
        {Matrix{}.rotate(toRadians(-90)).translate(0.3, 2.3), {"GK.", "RB.", "..."}},
        {Matrix{}.rotate(toRadians(90)).translate(3, 1), {"...", ".BR", ".KG"}},
        {Matrix{}.rotate(toRadians(180)).translate(2, 2), {"KB.", "GR.", "..."}},
    };
    for (const auto& [matrix, expected] : cases) {
        EXPECT_EQ(sketchOf(drawn(bitmapOf({"RG", "BK"}), 3, 3, {.matrix = matrix})), expected);
    }
}

TEST_F(Drawing, ATurnedBitmapIsFilteredInPlaceAndHasSmoothEdges) {
    // Red grows with x and green with y, so each pixel of the result tells where it was taken from.
    BitmapData ramp = *BitmapData::opaque(16, 12);
    // Steps of 16 keep the largest value, 15 × 16 = 240, within a byte. For i = 35 the pixel is x
    // 3, y 2 and its colour 0x302000.
    for (int i = 0; i < 16 * 12; ++i) ramp.setPixel(i % 16, i / 16, i % 16 * 16 << 16 | i / 16 * 16 << 8);

    for (const Matrix& shape :
         {Matrix{}.rotate(0.4), Matrix{}.scale(-3, 2).rotate(2), Matrix{}.scale(0.8).rotate(-1)}) {
        // The ramp's centre goes to the origin first, so that each shape turns and scales about
        // it, and then near the middle of the target. The largest shape, 48 × 24, has a half
        // diagonal of about 27 and still fits into 60 × 60; were it cut off, the sum of alphas
        // below would fall short.
        const Matrix matrix = Matrix{}.translate(-8, -6).concat(shape).translate(30.3, 30.6);
        const BitmapData result = drawn(ramp, 60, 60, {.matrix = matrix});
        double covered = 0;
        for (int i = 0; i < 60 * 60; ++i) {
            const int x = i % 60, y = i / 60;
            covered += alphaAt(result, x, y) / 255.0;
            // The centre of the result's pixel is mapped back into the ramp. Taking off half a
            // pixel makes whole numbers stand for the centres of source pixels, so from.x = 3
            // means exactly column 3.
            const Point from = matrix.inverted().map(Point{x + 0.5, y + 0.5}) - Point{0.5, 0.5};
            // Keeps to x 0.2 to 14.8 and y 0.2 to 10.8, where there are source pixels on all sides
            // to filter between. Nearer the rim the edge itself has a part in the colour.
            if (!Rect{0.2, 0.2, 14.6, 10.6}.contains(from)) continue;
            // Filtering between neighbours of an even ramp is itself even, so from.x = 2.5 must
            // give a red of 40. A picture shifted by a quarter of a pixel would be off by 4 and
            // fail.
            ASSERT_THAT(result.pixel(x, y),
                        IsNear(opaqueArgb(roundHalfUp(from.x * 16) << 16 | roundHalfUp(from.y * 16) << 8), 1));
        }
        // The alphas add up to the area in pixels. The second shape scales by -3 and 2, so its
        // determinant is -6, hence the absolute value, and the area is 192 × 6 = 1152.
        EXPECT_NEAR(covered, 16 * 12 * std::abs(matrix.determinant()), 0.5);
        // Partly transparent pixels are the sign of smooth edges; hard, jagged ones would have the
        // right area too.
        EXPECT_GT(
            std::ranges::count_if(result.pixels(), [](Argb pixel) { return pixel >> 24 > 0 && pixel >> 24 < 255; }),
            30);
    }
}

TEST_F(Drawing, OptionsClipRecolourEraseAndSwitchSmoothing) {
    const BitmapData source = bitmapOf({"RG"});
    const Matrix doubled = Matrix{}.scale(2, 1);
    // The outer pixels take their colour from beyond the source's outermost centres and stay pure,
    // while the two middle ones fall between red and green and come out mixed.
    EXPECT_EQ(sketchOf(drawn(source, 4, 1, {.matrix = doubled})), Sketch{"R??G"});
    // Without smoothing the row would be RRGG. The clip, given in the target's pixels, leaves x 1
    // and 2.
    EXPECT_EQ(sketchOf(drawn(source, 4, 1, {.matrix = doubled, .clip = Rect{1, 0, 2, 1}, .smoothing = false})),
              Sketch{".RG."});
    EXPECT_EQ(sketchOf(drawn(source, 3, 1, {.colorTransform = ColorTransform::tint(0x0000FF)})), Sketch{"BB."});

    BitmapData eraser = bitmapOf({"K.."}), photo = *BitmapData::opaque(3, 1, 0xFF0000);
    // Erasing takes the eraser's alpha and ignores its colour: 255 - 0x40 leaves 0xBF of the red.
    // The black pixel erases all, even in a bitmap made opaque, and the transparent one nothing.
    eraser.setPixel(1, 0, 0x40FFFFFF);
    photo.draw(eraser, {.blend = Blend::Erase});
    EXPECT_EQ(photo.pixels(), (std::vector<Argb>{0, 0xBFFF0000, RED}));
}

TEST_F(Drawing, AScrollRectangleClipsAndShiftsAtAnyAngle) {
    const auto strip = root->addChild(shown({"RGBK"}));
    // The rectangle's corner moves to the object's origin, so G, at x 1 in the strip, shows at x
    // 0.
    strip->setScrollRect(Rect{1, 0, 2, 1});
    EXPECT_EQ(seen(4, 1), Sketch{"GB.."});
    // Drawn as the root itself, the strip still honours its scroll rectangle, unlike a root's
    // position, alpha or tint.
    EXPECT_EQ(sketchOf(drawn(*strip, 4, 1)), Sketch{"GB.."});
    // Starting at -1, the rectangle shows an empty column first and moves the strip right by one.
    strip->setScrollRect(Rect{-1, 0, 3, 1});
    EXPECT_EQ(seen(4, 1), Sketch{".RG."});

    strip->setBitmapData(*BitmapData::opaque(100, 100));
    // The 20 × 20 window hangs by its corner from (15, 0) and, turned by 45 degrees, becomes a
    // diamond with its middle near (15, 14). At y 4 it spans about x 10 to 20, so (4, 4) lies
    // outside it though inside its bounding box.
    strip->setScrollRect(Rect{30, 30, 20, 20});
    strip->setX(15);
    strip->setRotation(45);
    const BitmapData diamond = drawn(*root, 30, 30);
    EXPECT_EQ(diamond.pixel(15, 14), WHITE);
    EXPECT_EQ(diamond.pixel(4, 4), 0);
}

TEST_F(Drawing, AMaskCountsByItsAlphaAndIsNotDrawnItself) {
    const auto photo = root->addChild(shown({"RGBK"}));
    const auto mask = root->addChild(shown({"W.WW"}));
    // The mask covers x 1 to 4 with alphas of 1, 0, one half and 1. Green shows whole, blue falls
    // into the gap and black keeps half its alpha. At x 4 there is mask but no photo, so a mask
    // drawn by itself would show there.
    mask->bitmapData().setPixel(2, 0, 0x80000000);
    mask->setX(1);
    photo->setMask(mask);
    EXPECT_EQ(drawn(*root, 5, 1).pixels(), (std::vector<Argb>{0, GREEN, 0, 0x80000000, 0}));

    const auto window = std::make_shared<Shape>();
    window->graphics().drawRect({1, 0, 2, 1}, SolidPaint{});
    // The window has no parent, and its rectangle counts here in the root's space: it leaves x 1
    // and 2, where the moved photo shows R and G. Measured in the photo's own space it would give
    // "..GB." instead.
    root->removeChild(*mask);
    photo->setMask(window);
    photo->setX(1);
    EXPECT_EQ(seen(5, 1), Sketch{".RG.."});
}

TEST_F(Drawing, HugeAndDegenerateObjectsCostOnlyWhatShows) {
    const auto photo = root->addChild(shown({"RR", "RR"}));
    const auto mask = std::make_shared<Shape>();
    mask->graphics().drawCircle({}, 1e6, SolidPaint{});
    photo->setMask(mask);
    photo->setTint(0x00FF00);
    // Two pixels scaled by a million and moved back by as much put the photo's centre at the
    // origin. The 2 × 1 target looks at a tiny part of it, deep inside the mask's circle.
    photo->setScale(1e6);
    photo->setPosition(-1e6, -1e6);
    // None of the three black bitmaps may leave a mark or stop the drawing: one is scaled to
    // nothing, one is out of reach at 1e300, and one has had its pixels disposed of.
    root->addChild(shown({"K"}))->setScale(0);
    root->addChild(shown({"K"}))->setPosition(1e300, -1e300);
    root->addChild(shown({"K"}))->bitmapData().dispose();
    EXPECT_EQ(seen(2, 1), Sketch{"GG"});
}

TEST_F(Drawing, NineSlicesLeaveNoSeamAtAnyScale) {
    const auto panel =
        root->addChild(std::make_shared<NineSliceBitmap>(*BitmapData::transparent(9, 9, 0x80000000), Rect{4, 4, 1, 1}));
    // The corners keep their 4 pixels, so the single middle pixel is stretched to 33 × 15.
    panel->setSize(41, 23);
    for (const double degrees : {0, -90}) {
        for (const double scale : {0.37, 0.8, 1.0, 1.37, 2.5}) {
            const BitmapData result = drawn(
                *root, 240, 240, {.matrix = Matrix{}.scale(scale).rotate(toRadians(degrees)).translate(3.3, 120.6)});
            // The transparent surroundings have to go, or the check of every pixel below would
            // fail on them.
            const BitmapData inside = *result.cropped(result.visibleBounds().value());
            // A quarter turn swaps width and height, so the longer side is the one to compare with
            // 41.
            EXPECT_NEAR(std::max(inside.width(), inside.height()), 41 * scale, 1);
            // Half transparency shows both faults of a seam: slices that overlap would add up to
            // an alpha of about 0xC0, and a gap would fall below 0x80.
            EXPECT_THAT(inside.pixels(), testing::Each(IsNear(0x80000000, 1))) << scale << " at " << degrees;
        }
    }
}

TEST_F(Drawing, ThinLinesAndFramesAreSharp) {
    // With its stroke the frame spans x 0 to 4 and y 0.2 to 3.2, which snaps to whole pixels. The
    // line of width 0 still takes one full column, and so does the rectangle 0.2 wide.
    root->graphics().drawRect({0.5, 0.7, 3, 2}, SolidPaint{0xFF0000}, Stroke{1, 0x0000FF});
    root->graphics().drawPolyline({{5, -2}, {5, 9}}, Stroke{0, 0x000000});
    root->graphics().drawRect({7.1, 0, 0.2, 3}, SolidPaint{0x00FF00});
    EXPECT_EQ(seen(8, 3), (Sketch{"BBBB.K.G", "BRRB.K.G", "BBBB.K.G"}));
}

TEST_F(Drawing, RoundRectanglesAndPolygonsCoverTheirShapes) {
    // The radius of 99 is cut to 10, half the height: the corner pixel (1, 1) stays empty, yet the
    // top edge is already full at x 11.
    root->graphics().drawRoundRect({0, 0, 40, 20}, 99, SolidPaint{0xFF0000});
    root->graphics().drawPolygon({{40, 0}, {60, 0}, {60, 20}}, SolidPaint{0x0000FF});
    const BitmapData result = drawn(*root, 60, 20);
    EXPECT_EQ(result.pixel(1, 1), 0);
    EXPECT_EQ(result.pixel(11, 0), RED);
    EXPECT_EQ(result.pixel(55, 5), BLUE);
    EXPECT_EQ(result.pixel(45, 15), 0);
    // The triangle's long side runs through this pixel from corner to corner and covers half of
    // it.
    EXPECT_NEAR(alphaAt(result, 50, 10), 128, 2);
}

TEST_F(Drawing, PaintsFollowTheirBoxes) {
    // Two stops at 127.5, the middle of 0 to 255, make a hard edge there, so that each picture
    // shows exactly where the middle of the gradient lies.
    const std::vector<GradientStop> split{{0xFF0000, 1, 10}, {0xFF0000, 1, 127.5}, {0x0000FF, 1, 127.5}};
    const Rect box{0, 0, 8, 4};
    // The first box runs from x 1 to 5, so its middle is at 3 and the end colours carry on outside
    // it. The radial one is stretched to the box: red reaches 2 pixels sideways but 1 up and down.
    // The bitmap repeats every 3 pixels from x 1, and a paint with an empty box draws nothing.
    const std::pair<Paint, Sketch> cases[] = {
        {GradientPaint{GradientType::Linear, split, {1, 0, 4, 4}}, Sketch(4, "RRRBBBBB")},
        {GradientPaint{GradientType::Linear, split, box, toRadians(90)},
         {"RRRRRRRR", "RRRRRRRR", "BBBBBBBB", "BBBBBBBB"}},
        {GradientPaint{GradientType::Linear, split, box, toRadians(45)},
         {"RRRRRRRB", "RRRRRBBB", "RRRBBBBB", "RBBBBBBB"}},
        {GradientPaint{GradientType::Radial, split, box}, {"BBBBBBBB", "BBRRRRBB", "BBRRRRBB", "BBBBBBBB"}},
        {BitmapPaint{bitmapOf({"RG."}), Matrix{}.translate(1, 0)}, Sketch(4, ".RG.RG.R")},
        {GradientPaint{GradientType::Linear, split, {}}, Sketch(4, "........")},
    };
    for (const auto& [paint, expected] : cases) {
        // Without this, the shape of the case before would show through wherever the next paint is
        // transparent.
        root->graphics().clear();
        root->graphics().drawRect(box, paint);
        EXPECT_EQ(seen(8, 4), expected);
    }
}

TEST_F(Drawing, BandsMeetWithoutASeamAndRepeatExactly) {
    const auto layer = root->addChild(std::make_shared<Bitmap>(*BitmapData::transparent(900, 900, 0x80000000), true));
    const auto mask = std::make_shared<Shape>();
    // The target's corners are about 283 from (200, 200), within the circle's 300 and the turned
    // layer's 450. So every pixel is covered once, and a seam would show as another alpha.
    mask->graphics().drawCircle({200, 200}, 300, SolidPaint{});
    layer->setMatrix(Matrix{}.translate(-450, -450).rotate(0.5).translate(200, 200));
    layer->setMask(mask);
    const std::vector<Argb> first = drawn(*root, 400, 400).pixels();
    EXPECT_EQ(std::ranges::count(first, 0x80000000), 400 * 400);

    // An even colour would look the same even if sampled elsewhere, so a red square gives the
    // repeated drawings edges to differ in.
    layer->bitmapData().fillRect({300, 300, 200, 200}, RED);
    EXPECT_TRUE(drawn(*root, 400, 400).pixels() == drawn(*root, 400, 400).pixels());
}

TEST_F(Drawing, WhereQtGivesNoImageTheDrawingStopsRatherThanDrawAnotherPicture) {
    // A photo reduced by much, a recoloured group under a soft mask, and a circle filled by area at the best quality:
    // each takes images and painters of its own from Qt, besides the target's.
    auto photo = *BitmapData::opaque(400, 300, 0x336699);
    photo.fillRect({0, 0, 200, 150}, RED);
    root->addChild(std::make_shared<Bitmap>(photo, true))->setScale(0.2);
    const auto group = root->addChild(std::make_shared<Sprite>());
    group->addChild(shown({"RG", "BK"}))->setScale(30);
    group->setColorTransform(ColorTransform::multiply(0.5));
    const auto mask = root->addChild(std::make_shared<Shape>());
    mask->graphics().drawCircle({40, 30}, 25, SolidPaint{});
    mask->setAlpha(0.5);
    group->setMask(mask);
    const auto disc = root->addChild(std::make_shared<Shape>());
    disc->graphics().drawCircle({90, 40}, 20, SolidPaint{0x20A040});
    const DrawOptions best{.bestQuality = true};
    const std::vector<Argb> whole = drawn(*root, 120, 70, best).pixels();

    // Clears the count, so that the images taken for the reference picture are not among those
    // counted below.
    failNthImage(0);
    std::int64_t n = 1;
    for (;; ++n) {
        SCOPED_TRACE("image " + std::to_string(n));
        // The target is made before the failure is set, so that the image refused is one that the
        // drawing itself asks for.
        BitmapData target = *BitmapData::transparent(120, 70);
        failNthImage(n);
        bool stopped = false;
        try {
            target.draw(*root, best);
        } catch (const std::bad_alloc&) {
            stopped = true;
        }
        // Fewer than n images were asked for, so none was refused: the drawing must be complete
        // and equal the reference, and each earlier one has been tried in turn.
        if (failNthImage(0) < n) {
            EXPECT_FALSE(stopped);
            EXPECT_TRUE(target.pixels() == whole);
            break;
        }
        EXPECT_TRUE(stopped) << "the drawing went on without the image that it asked for";
    }
    // Ending at n means that fewer than n images were taken. A loop that ended at once would have
    // tested nothing.
    EXPECT_GE(n, 5) << "the reduction, the layer, its mask, the area fill and their painters each take images";
}

}  // namespace
}  // namespace varnelt::test
