#include <gtest/gtest.h>

#include "context/drawing/draw.h"
#include "platform/core/arithmetic.h"
#include "support/driver.h"
#include "support/ui/test_shell.h"
#include "ui/view/image_view.h"
#include "ui/view/text_view.h"

namespace varnelt::ui {
namespace {

class StaticViews : public testing::Test {
protected:
    static BitmapData onlyPictureOf(const View& view) {
        EXPECT_EQ(view.numChildren(), 1);
        return dynamic_cast<const Bitmap&>(*view.displayChildren().at(0)).bitmapData();
    }

    test::TestShell shell;
    test::Driver driver{shell};
};

TEST_F(StaticViews, AFlattenedLabelIsOnePictureThatCanStillBeRead) {
    const auto label = make<TextView>("Hello", TextStyle{.size = 30});
    label->rasterize();
    shell.show(label);
    const BitmapData first = onlyPictureOf(*label);
    const std::vector<Argb> pixels = first.pixels();
    EXPECT_TRUE(first.visibleBounds());
    EXPECT_EQ(first.width(), toInt(label->field().width()));

    label->rasterize();
    const BitmapData second = onlyPictureOf(*label);
    EXPECT_FALSE(first);
    EXPECT_EQ(second.pixels(), pixels);
    driver.see("Hello");

    label->close();
    EXPECT_FALSE(second);
}

TEST_F(StaticViews, TextWrapsOnlyAtABound) {
    const std::string text = "several words that do not fit on one short line";
    const auto free = shell.show(make<TextView>(text, TextStyle{.size = 30}));
    const auto bound = make<TextView>(text, TextStyle{.size = 30});
    bound->setBounds(200, View::MEASURED);
    shell.show(bound);
    EXPECT_GT(free->width(), 400);
    EXPECT_EQ(bound->width(), 200);
    EXPECT_GT(bound->height(), 2 * free->height());
}

TEST_F(StaticViews, AnEmptyTextOrAMissingPictureShowsNothing) {
    const std::shared_ptr<StaticView> views[] = {make<TextView>("", TextStyle{}), make<ImageView>("no/such-picture")};
    for (const auto& view : views) {
        shell.show(view)->rasterize();
        EXPECT_FALSE(onlyPictureOf(*view).visibleBounds());
    }
}

TEST_F(StaticViews, AnImageStretchesOnlyWhereItIsToldToAndNeverFreesItsPixels) {
    const BitmapData pixels = *BitmapData::opaque(20, 10);
    const auto filled = make<ImageView>(pixels);
    filled->setBounds(100, 50);
    filled->setFillWidth(true);
    EXPECT_EQ(shell.show(filled)->localBounds(), (Rect{0, 0, 100, 10}));

    const auto centred = make<ImageView>(pixels);
    centred->centerPivot();
    EXPECT_EQ(shell.show(centred)->localBounds(), (Rect{-10, -5, 20, 10}));
    EXPECT_EQ(centred->getWidth(), 20);

    centred->close();
    EXPECT_TRUE(pixels);
}

TEST_F(StaticViews, FiltersReachBeyondTheContent) {
    const auto square = shell.show(make<SpriteView>(context::DrawSprite::drawRect({0, 0, 20.6, 20}, 0xFF0000, 1)));
    EXPECT_EQ(square->getWidth(), 20);
    square->setFilters({BlurFilter{8, 8}});
    EXPECT_EQ(square->localBounds(), (BlurFilter{8, 8}.grow({0, 0, 20, 20})));
    EXPECT_GT(onlyPictureOf(*square).visibleBounds()->height, 20);
}

}  // namespace
}  // namespace varnelt::ui
