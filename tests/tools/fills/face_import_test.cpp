/*
 * Follows a photo from the face page through the picker and the crop view into the selected mask,
 * and tries the ways in which that path ends early: a cancelled crop, a cancelled page, an
 * unreadable file and no mask at all. The page is opened by a MASK_DOUBLE_TAP notification and
 * counts as open while its mediator is registered. Taps and driver().pick() then feed it files
 * written to the app's home folder. The crop view is found among the editor's children, and its
 * events are dispatched directly to end the crop.
 */
#include "editor/masks/face_import.h"

#include <gtest/gtest.h>

#include "document/layers/mask_layer_model.h"
#include "editor/crop/crop_step.h"
#include "editor/masks/face_panel.h"
#include "editor_fixture.h"
#include "platform/image/codecs.h"
#include "platform/storage/file_system.h"

namespace varnelt::tools {
namespace {

using editor::CropView;
using editor::FaceImportMediator;
using varnelt::test::Target;

/// The face page over a template with a mask, which is selected; no gesture opens the page.
class FaceImport : public test::OpenEditor {
protected:
    void SetUp() override {
        open("4000");
        mask = select<document::MaskLayerModel>();
        // A fatal failure in SetUp keeps the test body from running, so the tests can use `mask`
        // without checking it.
        ASSERT_TRUE(mask);
        facade().sendNotification(canvas::ViewportNotification::MASK_DOUBLE_TAP, viewOf(mask));
        driver().settle();
    }

    Path photoFile(int width, int height) {
        auto picture = *BitmapData::opaque(width, height, 0x1E783C);
        // Paints the left half over the ground colour: for a photo 400 wide, x from 0 to 200.
        // Later calls in a test overwrite the same file.
        picture.fillRect({0, 0, width / 2.0, double(height)}, 0xFFDC2828);
        const Path file = home() / "face.png";
        EXPECT_TRUE(files().writeAtomically(file, *encodePng(picture)));
        return file;
    }
    /// The crop view that the picture commands put on the editor, if there is one.
    std::shared_ptr<CropView> crop() {
        for (const auto& child : editorView().children()) {
            // A crop view that is destroyed but still a child is passed over, so a finished crop
            // reads as none.
            if (auto found = std::dynamic_pointer_cast<CropView>(child); found && !found->isDestroyed()) return found;
        }
        return nullptr;
    }
    bool pageOpen() { return facade().hasMediator(FaceImportMediator::NAME); }

    std::shared_ptr<document::MaskLayerModel> mask;
};

TEST_F(FaceImport, ThePickedPhotoIsCroppedIntoTheMaskAndThePageGoes) {
    ASSERT_TRUE(pageOpen());
    driver().see("IMPORT A FACE");
    driver().see(Target::image("editor/cutout-take-picture"));
    shot("face-import");

    const BitmapData before = canvasPicture();
    driver().tap(Target::image("editor/cutout-get-picture"));
    driver().pick(photoFile(400, 300));
    driver().absent("Loading image");
    const auto cropping = crop();
    ASSERT_TRUE(cropping);
    driver().absent("IMPORT A FACE");
    shot("face-import-crop");
    // Frame and scale are read now because the view is gone once the import has run.
    const Rect frame = cropping->frame();
    const double scale = cropping->fitScale();

    // The crop view has no control for it: the import is raised as its frame would.
    cropping->dispatch(CropView::IMPORT);
    driver().settle();
    EXPECT_FALSE(crop());
    EXPECT_FALSE(pageOpen());
    driver().absent("IMPORT A FACE");
    ASSERT_TRUE(mask->photo());
    // Dividing by the scale turns the frame's size on screen into pixels of the photo: a frame 200
    // wide at a scale of 0.5 takes in 400. One pixel is allowed for rounding.
    EXPECT_NEAR(mask->photo().width(), frame.width / scale, 1);
    EXPECT_NEAR(mask->photo().height(), frame.height / scale, 1);
    EXPECT_TRUE(mask->photoName().starts_with("photos/"));
    EXPECT_GT(test::differingPixels(canvasPicture(), before), 0);
}

TEST_F(FaceImport, ACancelledCropLeavesTheMaskAndTheCancelButtonClosesThePage) {
    const BitmapData photo = mask->photo();
    driver().tap(Target::image("editor/cutout-take-picture"));
    driver().pick(photoFile(200, 200));
    ASSERT_TRUE(crop());
    // Cancelling ends the crop alone. Unlike an import it leaves the page open, which then needs
    // the CANCEL button further down.
    crop()->dispatch(CropView::CANCEL);
    driver().settle();
    EXPECT_FALSE(crop());
    EXPECT_TRUE(pageOpen());
    driver().see("IMPORT A FACE");
    EXPECT_EQ(mask->photo(), photo);

    driver().see(Target::image("grey-button-background"));  // the grey picture button, as large as its picture
    driver().tap("CANCEL");
    EXPECT_FALSE(pageOpen());
    driver().absent("IMPORT A FACE");
}

TEST_F(FaceImport, AnUnreadablePhotoTakesTheLoadingBoxAwayAndSaysSo) {
    const Path broken = home() / "broken.jpg";
    // The name passes for a picture but the bytes do not, so the file can be picked and the import
    // fails on its content.
    ASSERT_TRUE(files().writeAtomically(broken, asBytes("not a picture at all")));
    driver().tap(Target::image("editor/cutout-get-picture"));
    driver().pick(broken);
    driver().see("Error importing image.");
    driver().absent("Loading image");
    EXPECT_FALSE(crop());
    driver().tap("Close");
    EXPECT_TRUE(pageOpen());
}

class FaceImportOnADesktop : public FaceImport {
protected:
    void SetUp() override {
        // Has to come before the base SetUp, whose open() already drives the app.
        options.device = varnelt::DESKTOP;
        FaceImport::SetUp();
    }
};

TEST_F(FaceImportOnADesktop, TheLibraryButtonOpensAFileDialogForPictures) {
    driver().tap(Target::image("editor/cutout-get-picture"));
    const auto& asked = options.fakes.picker->requests;
    // Calling back() on an empty list is undefined, so the test stops here if the tap asked for
    // nothing.
    ASSERT_FALSE(asked.empty());
    EXPECT_EQ(asked.back().kind, varnelt::test::FakePicker::Request::Kind::File);
    EXPECT_EQ(asked.back().filter.description, "Images: (*.jpeg, *.jpg, *.png)");
    EXPECT_EQ(asked.back().filter.patterns, (std::vector<std::string>{"*.jpeg", "*.jpg", "*.png"}));
    driver().pick(photoFile(300, 200));
    EXPECT_TRUE(crop());
}

}  // namespace
}  // namespace varnelt::tools

namespace varnelt::tools {
namespace {

// Built on OpenEditor because FaceImport's SetUp would open a template and select its mask, while
// this test needs a turned editor with no mask selected.
class FaceImportInLandscape : public test::OpenEditor {};

TEST_F(FaceImportInLandscape, ThePageStandsUprightOnTheTurnedScreen) {
    openWide();
    ASSERT_TRUE(context::Context::instance().isLandscape());
    // Null stands where the mask's layer would be; the page has to open all the same.
    facade().sendNotification(canvas::ViewportNotification::MASK_DOUBLE_TAP, nullptr);
    driver().settle();
    const Rect screen{0, 0, double(stage().stageWidth()) + 1, double(stage().stageHeight()) + 1};
    for (const auto& target : {Target::image("editor/cutout-take-picture"), Target::image("editor/cutout-get-picture"),
                               Target("CANCEL"), Target("IMPORT A FACE")}) {
        const Rect drawn = driver().rectOf(target);
        EXPECT_TRUE(screen.contains({drawn.x, drawn.y}) &&
                    screen.contains({drawn.x + drawn.width, drawn.y + drawn.height}))
            << drawn.x << "," << drawn.y << " " << drawn.width << "x" << drawn.height;
    }
    shot("face-import-landscape");

    // Without a mask selected, an import only ends the page.
    const BitmapData before = canvasPicture();
    // Sends the finished picture straight to the page's mediator, without picker or crop. The red
    // square would show on the canvas if it were placed anywhere.
    facade().sendNotification(editor::FaceImportView::IMPORT_IMAGE, *BitmapData::opaque(50, 50, 0xFF0000));
    driver().settle();
    EXPECT_FALSE(facade().hasMediator(editor::FaceImportMediator::NAME));
    EXPECT_EQ(test::differingPixels(canvasPicture(), before), 0);
}

}  // namespace
}  // namespace varnelt::tools
