/*
 * Works the brush panel of the draw step by dragging a slider, tapping buttons and sending the
 * panel's notifications. The tests compare two places that can disagree: what the panel and its
 * preview show, and the drawing model of the current cutout layer. Each test calls drawFrom()
 * first, because brush() reads through current(), which is null until a cutout layer is open.
 */
#include <gmock/gmock.h>

#include "cutout_fixture.h"
#include "platform/core/arithmetic.h"
#include "ui/buttons/icon_buttons.h"
#include "ui/widgets/slider.h"

namespace varnelt::tools::test {
namespace {

using editor::MainMenuView;

class BrushPanelTest : public CutoutTest {
protected:
    std::shared_ptr<CutoutPanel> panel() { return driver().find<CutoutPanel>(); }
    const document::DrawingModel& brush() { return current()->cutoutModel()->drawingModel; }

    /// Counts the notifications of that name from now on.
    int& counting(const mvc::Notification<>& notification) {
        // The listener keeps a reference to this counter. A std::map does not move its elements
        // when others are added, so the reference holds while further names are counted.
        auto& count = counts_[std::string(notification.name())];
        listener_->listen(facade(), notification.event, [&count] { ++count; });
        return count;
    }

private:
    std::map<std::string, int> counts_;
    std::shared_ptr<Object> listener_ = std::make_shared<Object>();
};

TEST_F(BrushPanelTest, ANewCutoutsPanelShowsItsBrushAndSlidersChangeTheBrushOnlyWhenLetGo) {
    drawFrom(photoFile(300, 200));
    EXPECT_TRUE(panel()->eraseButton()->isSelected());
    EXPECT_DOUBLE_EQ(panel()->sizeSlider()->percent(), 0.5);
    EXPECT_DOUBLE_EQ(panel()->featherSlider()->percent(), 0.5);

    const Rect track = driver().rectOf(Target::view("Slider", 1));
    const double size = brush().size();
    driver().press(Point{track.x + track.width / 2, track.y + track.height - 5});
    driver().move({track.x + track.width - 5, track.y + track.height - 5});
    driver().wait(std::chrono::milliseconds(100));
    // The finger is still down here: the preview has already grown past the radius for 0.5, while
    // the model keeps its old size until the release.
    EXPECT_EQ(brush().size(), size);
    EXPECT_GT(panel()->preview()->radius(), roundHalfUp(dp(5) + dp(35) * 0.5));
    driver().release();
    EXPECT_GT(brush().size(), size);
}

TEST_F(BrushPanelTest, RestoreTwiceSendsOnceAndANewPhotoAfterCancelBringsAPanelAsTheBrushIs) {
    drawFrom(photoFile(300, 200));
    int& reveals = counting(CUTOUT_PANEL_REVEAL);
    driver().tap("RESTORE");
    driver().tap("RESTORE");
    EXPECT_EQ(reveals, 1);
    EXPECT_FALSE(current()->erasing());
    facade().sendNotification(CUTOUT_PANEL_BRUSH_SIZE, 0.0);
    // Zero percent still leaves a brush of size 1, not an empty one.
    EXPECT_EQ(brush().size(), 1);

    // The first cutout is left with the smallest brush and in restore mode, so a panel that kept
    // its old state would show up in the checks below.
    driver().tap("CANCEL");
    driver().tap("MY PHOTO GALLERY");
    driver().pick(photoFile(300, 200, "second.png"));
    driver().tap("NEXT");
    EXPECT_EQ(menuType(), MainMenuView::TYPE_CUTOUT_DRAW);
    // The new cutout erases with the defaults, and the panel says so.
    EXPECT_TRUE(current()->erasing());
    EXPECT_TRUE(panel()->eraseButton()->isSelected());
    EXPECT_FALSE(panel()->restoreButton()->isSelected());
    EXPECT_DOUBLE_EQ(panel()->sizeSlider()->percent(), brush().sizePercent());
    driver().tap("RESTORE");
    EXPECT_FALSE(current()->erasing());
}

TEST_F(BrushPanelTest, TheColourPopUpColoursTheBrushAtOnceAndThePreviewWhenItCloses) {
    drawFrom(photoFile(300, 200));
    driver().tap(Target::view("BrushPreviewView"));
    facade().sendNotification(CUTOUT_COLOR_PANEL_COLOR_CHANGE, {0xFF0000});
    EXPECT_EQ(brush().color, 0xFF0000u);
    const BitmapData& previewBrush = panel()->preview()->brush();
    const int middle = previewBrush.width() / 2;
    // The mask drops the alpha byte, so only the colour is compared. The model is red by now, but
    // the preview must not be until the pop-up closes.
    EXPECT_NE(previewBrush.pixel(middle, middle) & 0xFFFFFF, 0xFF0000u);
    driver().tap(Point{360, 200});
    // The preview's brush is fetched again, as the reference above was taken before the pop-up
    // closed.
    EXPECT_EQ(panel()->preview()->brush().pixel(middle, middle) & 0xFFFFFF, 0xFF0000u);
}

}  // namespace
}  // namespace varnelt::tools::test
