/*
 * Checks how the renderer puts a stage on an image, which vector pictures it paints again, and how
 * it reduces large bitmaps. A counting picture reaches the renderer through a display object that
 * hands it to the painter, so the number of paints tells whether a kept copy was used. Most checks
 * take a snapshot and look at its top left corner; the renderer lives as long as the test, so what
 * it keeps carries over from one snapshot to the next.
 */
#include "platform/render/renderer.h"

#include <QPainter>

#include "platform/display/bitmap.h"
#include "platform/display/painter.h"
#include "platform/image/bitmap_access.h"
#include "platform/image/sketches.h"
#include "platform/render/vector_picture.h"
#include "support/test_runtime.h"

namespace varnelt::test {
namespace {

/// Two black squares, one on top of the other.
struct CountedPicture : VectorPicture {
    Rect inkBounds() const override { return {0, 0, 2, 2}; }
    void paint(QPainter& painter) const override {
        ++paints;
        for (int i = 0; i < 2; ++i) painter.fillRect(QRectF(0, 0, 2, 2), Qt::black);
    }

    // Mutable because painting is const, yet has to be counted.
    mutable int paints = 0;
};

struct Artwork : DisplayObject {
    void paint(Painter& painter) const override { painter.drawVector(picture); }
    std::optional<Rect> measure() const override { return picture->inkBounds(); }

    std::shared_ptr<CountedPicture> picture = std::make_shared<CountedPicture>();
};

class Screen : public testing::Test {
protected:
    BitmapData corner(double width, double height, double scale = 1) {
        return *renderer.snapshot(stage(), scale)->cropped({0, 0, width, height});
    }

    TestRuntime run;
    Renderer renderer;
};

TEST_F(Screen, PaintsTheStagesRectangleAndLeavesTheBars) {
    // Reaches far beyond the stage on purpose: at the sides it must not spill into the black bars.
    // Its lower edge is at y 640.
    stage().graphics().drawRect({-999, -999, 9999, 999 + 640}, SolidPaint{0xFF0000});
    BitmapData window = *BitmapData::opaque(4, 4, 0x000000);
    QImage& image = *BitmapAccess::write(window);
    image.setDevicePixelRatio(2);
    // The matrix counts in the image's own pixels despite the ratio of 2: y 640 lands at 640 × 4 /
    // 1280 = 2, where red gives way to white.
    renderer.paint(stage(), image, Matrix{}.scale(4.0 / 1280).translate(0.875, 0));
    EXPECT_EQ(sketchOf(window), (Sketch{"KRRK", "KRRK", "KWWK", "KWWK"}));
}

TEST_F(Screen, VectorPicturesArePaintedOnceWhileTheyOnlyMoveAndAreLetGoAfterwards) {
    auto artwork = stage().addChild(std::make_shared<Artwork>());
    EXPECT_EQ(sketchOf(corner(4, 1)), Sketch{"KKWW"});
    artwork->setX(1.3);
    EXPECT_EQ(sketchOf(corner(4, 1)), Sketch{"WKKW"});
    EXPECT_EQ(artwork->picture->paints, 1);
    // At twice the scale 1.3 becomes 2.6 and snaps to 3, and the square is 4 wide.
    EXPECT_EQ(sketchOf(corner(8, 1, 2)), Sketch{"WWWKKKKW"});

    const std::weak_ptr picture = artwork->picture;
    // Gives up the test's own hold as well. The weak pointer then expires once a further snapshot
    // has made the renderer drop its copy.
    std::exchange(artwork, nullptr)->removeFromParent();
    corner(1, 1);
    EXPECT_TRUE(picture.expired());
}

TEST_F(Screen, AVectorPictureFadesAsAWholeCachedOrNotAndInAnExport) {
    const auto artwork = stage().addChild(std::make_shared<Artwork>());
    artwork->setAlpha(0.5);
    // Black at half alpha over white. Were the two squares faded one by one, they would leave 0x40
    // instead of 0x80.
    EXPECT_THAT(corner(1, 1).pixel(0, 0), IsNear(0xFF808080, 1));
    artwork->setScale(5000);
    EXPECT_THAT(corner(1, 1).pixel(0, 0), IsNear(0xFF808080, 1));

    BitmapData exported = *BitmapData::opaque(1, 1);
    exported.draw(stage());
    EXPECT_THAT(exported.pixel(0, 0), IsNear(0xFF808080, 1));
}

TEST_F(Screen, StrongReductionsDoNotAliasAndFollowWrites) {
    BitmapData stripes = *BitmapData::opaque(401, 401);
    // Black and white columns take turns, so a true average is near grey, while skipping columns
    // would give bands.
    for (double x = 0; x < 401; x += 2) stripes.fillRect({x, 0, 1, 401}, BLACK);
    stage().addChild(std::make_shared<Bitmap>(stripes, true))->setScale(0.13);
    BitmapData exported = *BitmapData::opaque(45, 45);
    exported.draw(stage());
    EXPECT_THAT(exported.pixels(), testing::Each(IsNear(0xFF808080, 20)));
    EXPECT_THAT(corner(45, 45).pixels(), testing::Each(IsNear(0xFF808080, 20)));

    // The reduced picture has been drawn before, so a copy kept from then would still be grey.
    stripes.fillRect(stripes.rect(), RED);
    EXPECT_EQ(corner(45, 45).pixel(20, 20), RED);
}

}  // namespace
}  // namespace varnelt::test
