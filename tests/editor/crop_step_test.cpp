/*
 * Opens the crop step on made-up photos and checks how the photo is laid out, which pixels the
 * frame cuts and what is handed on to cutting. The fixture opens the step through the facade,
 * finds parts of the view by walking the display tree, and can move the crop frame without
 * dragging its handles. Leaving the step goes over the bus as a menu selection, and an ear notes
 * the size of the picture that arrives at the other end. Sizes on the stage are displayed pixels,
 * which the view's fit scale relates to the photo's own.
 */
#include "editor/crop/crop_step.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "canvas/decorators/crop_rectangle.h"
#include "canvas/events/canvas_notifications.h"
#include "editor/menu/main_menu_view.h"
#include "editor_frame.h"
#include "support/driver.h"

namespace varnelt::editor {
namespace {

using varnelt::test::Target;

/// Each column of pixels a colour of its own.
BitmapData columns(int width, int height) {
    // Column 3 becomes 0xFF000031, so one pixel of a crop tells which column it came from. Even
    // column 2047 adds just 0x7FF1, far below the alpha byte.
    auto picture = *BitmapData::opaque(width, height, 0);
    for (int x = 0; x < width; ++x) picture.fillRect({double(x), 0, 1, double(height)}, 0xFF000000 | (x * 0x10 + 1));
    return picture;
}

/// The size of the picture that cutting starts on.
class CutoutEar : public Object {
public:
    // The ear writes into the caller's variable, which must outlive it. The variable stays empty
    // until a picture comes and then holds the latest size.
    CutoutEar(mvc::Facade& facade, std::optional<Size>& size) {
        listen(facade, canvas::CanvasNotification::NEW_CUTOUT_MODE.event, [&size](const BitmapData& picture) {
            size = Size{double(picture.width()), double(picture.height())};
        });
    }
};

class CropStep : public testing::Test {
protected:
    explicit CropStep(Orientation orientation = Orientation::Portrait) : frame(PHONE, orientation) {}

    // The view belongs to the step, so the reference serves until the step is closed by next or
    // back.
    CropView& open(BitmapData photo) {
        openCropStep(frame.facade(), std::move(photo));
        frame.driver.settle();
        const auto crop = frame.facade().retrieveMediator<CropCommonMediator>();
        EXPECT_TRUE(crop);
        return crop->view();
    }
    /// Where the child of that name lies on the stage.
    Rect rectOf(std::string_view name) {
        // Looks among the direct children first, then down each branch, and takes the first match.
        // Without an open step or a child of that name the result is an empty rectangle.
        const auto crop = frame.facade().retrieveMediator<CropCommonMediator>();
        // A std::function instead of a plain lambda, because the search calls itself.
        std::function<std::shared_ptr<DisplayObject>(const Sprite&)> find = [&](const Sprite& parent) {
            if (auto found = parent.childByName(name)) return found;
            for (const auto& child : parent.displayChildren()) {
                const auto* sprite = dynamic_cast<const Sprite*>(child.get());
                if (auto found = sprite ? find(*sprite) : nullptr) return found;
            }
            return std::shared_ptr<DisplayObject>{};
        };
        const auto found = crop ? find(crop->view()) : nullptr;
        return found ? found->boundsIn(stage()) : Rect{};
    }

    /// Sets the frame's rectangle as the handles would, in displayed pixels from the photo's corner.
    void setFrame(CropView& view, const Rect& rect) {
        // Walks the whole tree by type, as the crop rectangle is not looked up by name; if there
        // were several, the last one met would count.
        std::shared_ptr<canvas::CropRectangle> crop;
        std::function<void(const DisplayObject&)> find = [&](const DisplayObject& object) {
            if (const auto* sprite = dynamic_cast<const Sprite*>(&object)) {
                for (const auto& child : sprite->displayChildren()) {
                    if (auto found = std::dynamic_pointer_cast<canvas::CropRectangle>(child)) crop = found;
                    find(*child);
                }
            }
        };
        find(view);
        // An ASSERT needs a function that returns void, and it leaves just this helper: the
        // calling test goes on.
        ASSERT_TRUE(crop);
        // The first child of the crop rectangle is the box whose position and size make up the
        // frame.
        auto& box = *crop->displayChildren().front();
        box.setPosition(rect.x, rect.y);
        box.setSize(rect.width, rect.height);
    }

    test::EditorFrame frame;
};

TEST_F(CropStep, AWidePhotoFillsTheAreasWidthAndTheUntouchedFrameTakesItAll) {
    CropView& view = open(columns(2000, 1000));
    frame.driver.see("SELECT THE PORTION OF THE IMAGE YOU WANT TO USE");
    const Rect area = rectOf("CropArea");
    const Rect photo = rectOf("CropPhoto");
    EXPECT_NEAR(photo.x, area.x, 1);
    EXPECT_NEAR(photo.width, area.width, 1);
    // The gap above the photo equals the one below, so it is centred in the height that it leaves
    // free.
    EXPECT_NEAR(photo.y - area.y, area.y + area.height - (photo.y + photo.height), 1.5);
    EXPECT_GE(area.y, MainMenuView::menuHeight());
    frame.shot("crop-step-portrait");

    // The photo is shown scaled to the area, but the crop is cut from its own pixels, so the full
    // 2000 by 1000 come back.
    const BitmapData crop = view.bitmapData();
    EXPECT_EQ(crop.width(), 2000);
    EXPECT_EQ(crop.height(), 1000);
}

TEST_F(CropStep, ASmallPhotoIsEnlargedAndItsCropKeepsItsOwnSize) {
    CropView& view = open(columns(40, 80));
    const Rect area = rectOf("CropArea");
    const Rect photo = rectOf("CropPhoto");
    // A scale above 1 means that the display enlarges the photo; the crop below still has 40 by 80
    // pixels.
    EXPECT_GT(view.fitScale(), 1);
    EXPECT_NEAR(photo.height, area.height, 1);
    EXPECT_NEAR(photo.x - area.x, area.x + area.width - (photo.x + photo.width), 1.5);
    const BitmapData crop = view.bitmapData();
    EXPECT_EQ(crop.width(), 40);
    EXPECT_EQ(crop.height(), 80);
}

TEST_F(CropStep, AMovedFrameCutsAtItsOffsetOverTheScaleAndAThinOneKeepsAPixel) {
    CropView& view = open(columns(8, 8));
    const double scale = view.fitScale();
    // A third of a pixel wide, from the middle of column 3.
    setFrame(view, {3.5 * scale, 2 * scale, scale / 3, 4 * scale});
    // Divided by the scale, the frame starts at 3.5 and 2 and is a third of a pixel wide and 4
    // high. The width is kept at 1 and not lost to rounding, and the colour 0xFF000031 shows that
    // the left edge went down to column 3, not up to 4.
    const BitmapData crop = view.bitmapData();
    ASSERT_EQ(crop.width(), 1);
    EXPECT_EQ(crop.height(), 4);
    EXPECT_EQ(crop.pixel(0, 0), 0xFF000000u | (3 * 0x10 + 1));
    EXPECT_FALSE(view.bitmapData()) << "the photo is read once";
}

TEST_F(CropStep, NextHandsTheCropAtMostAThousandPixelsLongToCuttingAndBackClosesIt) {
    open(columns(2048, 1024));
    std::optional<Size> drawnOn;
    CutoutEar ear(frame.facade(), drawnOn);
    // Sent as the menu bar would send it, so no bar has to be built for this test.
    frame.facade().sendNotification(MainMenuView::SELECT, {MainMenuView::NEXT_CUTOUT_CROP});
    // The longer side is brought from 2048 to 1000, and 1024 shrinks by the same factor to 500.
    EXPECT_EQ(drawnOn, (Size{1000, 500}));
    EXPECT_FALSE(frame.facade().hasMediator(CropCommonMediator::NAME));
    frame.driver.absent("SELECT THE PORTION OF THE IMAGE YOU WANT TO USE");

    open(columns(800, 600));
    frame.facade().sendNotification(MainMenuView::SELECT, {MainMenuView::NEXT_CUTOUT_CROP});
    // Both sides are below a thousand, so the picture is passed on as it is and not enlarged.
    EXPECT_EQ(drawnOn, (Size{800, 600}));

    open(columns(800, 600));
    frame.facade().sendNotification(MainMenuView::SELECT, {MainMenuView::BACK_CUTOUT_CROP});
    EXPECT_FALSE(frame.facade().hasMediator(CropCommonMediator::NAME));
    frame.driver.absent("SELECT THE PORTION OF THE IMAGE YOU WANT TO USE");
}

class LandscapeCropStep : public CropStep {
protected:
    // The orientation goes through the base constructor because the frame, a member there, turns
    // the stage while it is being built.
    LandscapeCropStep() : CropStep(Orientation::Landscape) {}
};

TEST_F(LandscapeCropStep, TheAreaStandsUprightOnTheRightWithTheInstructionsBesideIt) {
    CropView& view = open(columns(1000, 1000));
    const Rect area = rectOf("CropArea");
    const Rect text = frame.driver.rectOf(Target("SELECT THE PORTION OF THE IMAGE YOU WANT TO USE"));
    const Rect photo = rectOf("CropPhoto");
    EXPECT_GT(area.x, text.x + text.width - 1);
    // In landscape the bar's height is measured along the stage's x axis, so it bounds the text
    // from the left, where in portrait it bounds the area from above.
    EXPECT_GE(text.x, MainMenuView::menuHeight());
    EXPECT_LE(area.x + area.width, stage().stageWidth());
    EXPECT_LE(area.y + area.height, stage().stageHeight());
    EXPECT_NEAR(photo.width, photo.height, 1) << "upright, as drawn";
    frame.shot("crop-step-landscape");
    EXPECT_EQ(view.bitmapData().width(), 1000);
}

}  // namespace
}  // namespace varnelt::editor
