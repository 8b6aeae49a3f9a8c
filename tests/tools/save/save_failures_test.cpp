#include <gmock/gmock.h>

#include <atomic>
#include <thread>

#include "canvas/canvas/canvas.h"
#include "catalog/items/item_models.h"
#include "context/context.h"
#include "document/layers/stamp_layer_model.h"
#include "document/layers/text_layer_model.h"
#include "document/template_proxy.h"
#include "platform/core/account.h"
#include "platform/core/trace.h"
#include "platform/storage/file_lock.h"
#include "save_fixture.h"
#include "support/catalog/test_catalog.h"
#include "ui/dialogs/error_display.h"

// A save is all or nothing: whatever step of the file system or the database fails, and wherever the user cancels,
// either the whole new picture is there or everything is as it was, and the next save works.

namespace varnelt::tools::test {
namespace {

using testing::SizeIs;

using Holdings = PictureHoldings;

class SaveFailureTest : public SaveTest {
protected:
    Holdings holdings() { return Holdings::of(facade(), publicFolder()); }

    /// The four files, the row and the list entry of a new still picture are all there.
    void expectWholePicture(const std::string& gid) {
        EXPECT_THAT(filesBelow(pictureFolder(gid)), SizeIs(4));
        EXPECT_EQ(storedGids().back(), gid);
        EXPECT_TRUE(pictures().getModelByGid(gid));
    }

    /// Back in the editor as after a cancel: the working canvas holds the picture again and takes touches.
    void expectBackInEditor() {
        EXPECT_FALSE(ui::loadingBox().visible());
        EXPECT_TRUE(editorRoot->touchChildren());
        EXPECT_EQ(run.viewport().currentCanvas()->background(), run.viewport().backgroundLayer());
    }

    /// The text of the error popup on show, or none.
    std::string errorShown() {
        for (const auto& child : context::Context::instance().overlay().displayChildren()) {
            const auto box = std::dynamic_pointer_cast<ui::ModalDialogView>(child);
            if (box && box->visible() && box.get() != &ui::dialog()) return box->info();
        }
        return {};
    }

    void cancelSave() { ui::loadingBox().dispatch(ui::ModalDialogEvent::BUTTON_CLICK, std::string("Cancel")); }
};

TEST_F(SaveFailureTest, EveryFailedStepOfANewSaveLeavesAllOrNothing) {
    int failures = 0;
    for (int n = 1;; ++n) {
        SCOPED_TRACE("step " + std::to_string(n));
        openPhoto(640, 480);
        const Holdings before = holdings();
        const std::string gid = std::to_string(2000 + n);
        const std::size_t left = leftWith.size();
        run.ioFaults().failAt(n);
        save(gid);
        const bool fired = run.ioFaults().fired();
        run.ioFaults().clear();
        if (!fired) break;
        ++failures;

        if (leftWith.size() > left) {
            expectWholePicture(gid);
        } else {
            EXPECT_EQ(holdings(), before);
            EXPECT_EQ(errorShown(), "Not enough free disk space.");
            expectBackInEditor();
            ui::ErrorDisplay::hide();
            save(gid);
            expectWholePicture(gid);
        }
        ui::ErrorDisplay::hide();
    }
    // The files, the folder's move, the row and the public copy each count.
    EXPECT_GT(failures, 20);
}

TEST_F(SaveFailureTest, EveryFailedStepOfAnOverwriteLeavesTheOldPictureOrTheWholeNewOne) {
    openPhoto(800, 600);
    save("1");
    const auto original = filesBelow(pictureFolder("1"));
    const Bytes package = original.at("ZeVevuz_1.zip");
    const auto reopen = [&] {
        // The old picture as it was, opened again and made smaller, so that old and new files differ.
        ASSERT_TRUE(files().remove(pictureFolder("1")));
        for (const auto& [name, bytes] : original)
            ASSERT_TRUE(files().writeAtomically(pictureFolder("1") / name, bytes));
        openPackage(package, {.templateBytes = package, .model = pictures().getModelByGid("1")});
        run.document()->cropLayerModel()->imageWidth = 400;
        run.document()->cropLayerModel()->imageHeight = 300;
    };
    const auto isNew = [&](const std::map<std::string, Bytes>& folder) {
        return folder.size() == 4 && decodeImage(folder.at("ZeVevuz_1.jpg"))->size() == Size{400, 300};
    };

    int failures = 0;
    for (int n = 1;; ++n) {
        SCOPED_TRACE("step " + std::to_string(n));
        reopen();
        const std::size_t left = leftWith.size();
        run.ioFaults().failAt(n);
        save("1", true);
        const bool fired = run.ioFaults().fired();
        run.ioFaults().clear();
        if (!fired) break;
        ++failures;

        const auto folder = filesBelow(pictureFolder("1"));
        EXPECT_TRUE(folder == original || isNew(folder));
        EXPECT_EQ(storedGids(), std::vector<std::string>{"1"});
        if (leftWith.size() == left) {
            EXPECT_EQ(folder, original);
            expectBackInEditor();
            save("1", true);
            EXPECT_TRUE(isNew(filesBelow(pictureFolder("1"))));
        }
        ui::ErrorDisplay::hide();
    }
    EXPECT_GT(failures, 20);
}

TEST_F(SaveFailureTest, AnAssetThatCannotBeReadForThePackageEndsTheSaveWithNothingRecorded) {
    openPhoto(640, 480);
    catalog::Cutout row = addUserCutout(run, "91");
    run.document()->addLayer(std::make_shared<document::CutoutLayerModel>(std::make_shared<catalog::CutoutModel>(row)));
    ASSERT_TRUE(files().remove(*catalog::Config::resolveCutout("91")));
    const Holdings before = holdings();
    save("9");
    EXPECT_EQ(errorShown(), "Error saving...");
    EXPECT_EQ(holdings(), before);
    EXPECT_TRUE(leftWith.empty());
    expectBackInEditor();
}

TEST_F(SaveFailureTest, APictureStretchedPastTheBoundsIsNotSavedSinceItWouldNotOpenAgain) {
    openPhoto(640, 480);
    std::vector<std::shared_ptr<document::TextLayerModel>> stretched;
    for (int i = 0; i < 5; ++i) {
        auto layer = std::make_shared<document::TextLayerModel>("BIG");
        run.document()->addLayer(layer);
        stretched.push_back(layer);
    }
    const auto stretch = [&](double scale) {
        for (const auto& layer : stretched) layer->placement.scaleX = layer->placement.scaleY = scale;
    };
    // Each of them draws as much as one layer may, five of them more than a picture may hold.
    stretch(1000);
    const Holdings before = holdings();
    save("12");
    EXPECT_EQ(errorShown(), ui::ErrorDisplay::PICTURE_TOO_LARGE_TO_SAVE.text);
    EXPECT_EQ(holdings(), before);
    EXPECT_TRUE(leftWith.empty());
    expectBackInEditor();
    ui::ErrorDisplay::hide();

    stretch(1);
    save("12");
    expectWholePicture("12");
}

TEST_F(SaveFailureTest, APictureThatAKillLeftWithoutItsRowIsNeverTakenForRubbish) {
    openPhoto(640, 480);
    save("6");
    // As a kill between the folder's move and the row leaves it: the whole picture, and no row.
    const auto orphan = filesBelow(pictureFolder("6"));
    ASSERT_TRUE(assets().connectionUGC()->execute("DELETE FROM my_zumbo"));
    pictures().removeZeVevuz(*pictures().getModelByGid("6"));
    // And the staging folder of an overwrite that a kill ended, which holds nothing of anyone's.
    const Path staging = SaveCommand::stagingFolder(pictureFolder("5"));
    ASSERT_TRUE(files().writeAtomically(staging / "ZeVevuz_5.jpg", asBytes("old")));
    openPhoto(320, 240);
    const Holdings before = holdings();

    save("6");
    EXPECT_FALSE(files().exists(staging));
    ASSERT_TRUE(files().writeAtomically(staging / "ZeVevuz_5.jpg", asBytes("old")));
    EXPECT_EQ(holdings(), before);
    EXPECT_EQ(filesBelow(pictureFolder("6")), orphan);
    EXPECT_EQ(errorShown(), "Error saving...");
    expectBackInEditor();
    ui::ErrorDisplay::hide();
    save("7");
    expectWholePicture("7");
    EXPECT_FALSE(files().exists(staging));
}

TEST_F(SaveFailureTest, AStagingFolderThatAnotherSaveIsWritingIsLeftToIt) {
    // Side by side: one that a kill left, and one that a running save holds, as another copy of the app would.
    const Path left = SaveCommand::stagingFolder(pictureFolder("4"));
    const Path held = SaveCommand::stagingFolder(pictureFolder("5"));
    for (const Path& staging : {left, held})
        ASSERT_TRUE(files().writeAtomically(staging / "ZeVevuz.jpg", asBytes("x")));
    std::optional<FileLock> running(*FileLock::take(held));

    openPhoto(640, 480);
    save("6");
    expectWholePicture("6");
    EXPECT_FALSE(files().exists(left));
    EXPECT_EQ(asText(*files().read(held / "ZeVevuz.jpg")), "x");

    // A save of the very picture that the other is writing fails, and leaves the other's files alone.
    openPhoto(640, 480);
    save("5");
    EXPECT_EQ(errorShown(), "Error saving...");
    EXPECT_TRUE(files().isFile(held / "ZeVevuz.jpg"));
    EXPECT_FALSE(files().exists(pictureFolder("5")));
    ui::ErrorDisplay::hide();

    // Once its save has ended, what it left is a kill's leftovers.
    running.reset();
    save("7");
    expectWholePicture("7");
    EXPECT_FALSE(files().exists(held));
}

TEST_F(SaveFailureTest, AStagingFolderThatCannotBeRemovedIsTracedAndNothingOfItJoinsTheNextSave) {
    openPhoto(800, 600);
    save("1");
    const Path staging = SaveCommand::stagingFolder(pictureFolder("1"));
    const Bytes package = filesBelow(pictureFolder("1")).at("ZeVevuz_1.zip");
    const auto saveOverIt = [&] {
        openPackage(package, {.templateBytes = package, .model = pictures().getModelByGid("1")});
        const std::size_t left = leftWith.size();
        setTracing(true);
        testing::internal::CaptureStderr();
        save("1", true);
        const std::string traced = testing::internal::GetCapturedStderr();
        setTracing(false);
        EXPECT_EQ(errorShown(), "");
        EXPECT_EQ(leftWith.size(), left + 1);
        return traced;
    };
    // As for a folder that even its owner cannot delete; what it holds can go.
    run.ioFaults().failWhen([&](IoStep step, const Path& path) { return step == IoStep::Remove && path == staging; },
                            ErrorCode::Io);

    // The overwrite swapped the old files into it.
    EXPECT_THAT(saveOverIt(), testing::HasSubstr("cannot remove the staging folder"));
    EXPECT_THAT(filesBelow(staging), SizeIs(4));
    // And a file of a still older version, an animation's, which no still picture writes.
    ASSERT_TRUE(files().writeAtomically(staging / "ZeVevuz_1.gif", asBytes("GIF89a")));

    EXPECT_THAT(saveOverIt(), testing::HasSubstr("cannot remove a staging folder that an earlier save left"));
    EXPECT_THAT(filesBelow(pictureFolder("1")),
                testing::ElementsAre(testing::Key("ZeVevuz_1.jpg"), testing::Key("ZeVevuz_1.zip"),
                                     testing::Key("ZeVevuz_1_preview.jpg"), testing::Key("ZeVevuz_1_tn.jpg")));

    run.ioFaults().clear();
    EXPECT_THAT(saveOverIt(), testing::Not(testing::HasSubstr("staging folder")));
    // Neither it nor the one that was put aside is left.
    EXPECT_THAT(*files().list(pictureFolder("1").parent_path()), testing::ElementsAre(pictureFolder("1")));
}

TEST_F(SaveFailureTest, AUserListThatCannotBeWrittenFailsANewSaveWithNoPublicCopy) {
    openPhoto(640, 480);
    save("1");
    // As SQLite answers for a read-only file.
    ASSERT_TRUE(assets().connectionUGC()->execute("PRAGMA query_only = ON"));
    const Holdings before = holdings();

    openPhoto(320, 240);
    save("2");
    EXPECT_EQ(errorShown(), "Error saving...");
    EXPECT_EQ(holdings(), before);
    expectBackInEditor();
    ui::ErrorDisplay::hide();

    // An overwrite keeps its row as it was, and needs no write of the list.
    const Bytes package = filesBelow(pictureFolder("1")).at("ZeVevuz_1.zip");
    openPackage(package, {.templateBytes = package, .model = pictures().getModelByGid("1")});
    save("1", true);
    EXPECT_EQ(errorShown(), "");
    EXPECT_THAT(run.fakes().launcher->announced, SizeIs(2));
}

TEST_F(SaveFailureTest, ClearingLeftoversWaitsForAnotherCopyThatIsMakingItsStagingFolder) {
    openPhoto(64, 48);
    save("1");
    const Path pictures = pictureFolder("1").parent_path();
    const Path staging = SaveCommand::stagingFolder(pictureFolder("2"));
    // Another copy's save, between making its staging folder and taking it: it holds the folder of all pictures.
    std::optional<FileLock> making(*FileLock::take(pictures));
    ASSERT_TRUE(files().makeFolders(staging));
    std::thread clearing([&] { SaveCommand::clearStagingFolders(pictures); });
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    const FileLock held = *FileLock::take(staging);
    making.reset();
    clearing.join();
    EXPECT_TRUE(files().isFolder(staging));
}

TEST_F(SaveFailureTest, AnotherCopyClearingLeftoversNeverTakesTheFolderOfASaveUnderWay) {
    openPhoto(64, 48);
    const Path pictures = pictureFolder("1").parent_path();
    // Another copy on the same home clears the staging folders that nobody holds before each of its saves: here, as
    // fast as it can, all through this copy's saves.
    std::atomic<bool> saving = true;
    std::atomic<int> sweeps = 0;
    std::vector<std::thread> others;
    for (int copy = 0; copy < 3; ++copy) {
        others.emplace_back([&] {
            while (saving) {
                SaveCommand::clearStagingFolders(pictures);
                ++sweeps;
                std::this_thread::sleep_for(std::chrono::microseconds(20));
            }
        });
    }
    for (int gid = 1; gid <= 100 && !HasFailure(); ++gid) {
        SCOPED_TRACE(gid);
        save(std::to_string(gid));
        EXPECT_EQ(errorShown(), "");
        expectWholePicture(std::to_string(gid));
    }
    saving = false;
    for (std::thread& other : others) other.join();
    EXPECT_GT(sweeps, 40);
}

TEST_F(SaveFailureTest, OnlyThePictureThatWasOpenedAgainCanBeOverwritten) {
    openPhoto(640, 480);
    save("1");
    openPhoto(320, 240);
    const Holdings before = holdings();
    // Neither as an overwrite of a picture that is not open, nor as a new picture under a gid that is taken.
    save("1", true);
    save("1", false);
    EXPECT_EQ(holdings(), before);
    EXPECT_THAT(leftWith, testing::ElementsAre("1"));
    expectBackInEditor();
}

TEST_F(SaveFailureTest, ACancelWhileThePackageIsBuiltSavesNothing) {
    openPhoto(640, 480);
    const Holdings before = holdings();
    facade().sendNotification(SAVE_DIALOG_PREVIEW_SAVE, {"ZeVevuz_3", "3", false});
    cancelSave();
    run.settle();
    EXPECT_EQ(holdings(), before);
    EXPECT_TRUE(leftWith.empty());
    expectBackInEditor();
    save("3");
    expectWholePicture("3");
}

TEST_F(SaveFailureTest, ADrawingAgainThatFailsAfterACancelLeavesTheEditorGoingOnWithTheSaveEnded) {
    openPhoto(640, 480);
    const Holdings before = holdings();
    const auto store = facade().retrieveProxy<document::TemplateProxy>();
    facade().sendNotification(SAVE_DIALOG_PREVIEW_SAVE, {"ZeVevuz_3", "3", false});
    // The first charge of drawing the picture again fails, as one past the allowance does. The tap is guarded as the
    // loop guards every input.
    failNthCharge(1);
    loop().guard([this] { cancelSave(); });
    EXPECT_GE(failNthCharge(0), 1) << "drawing the picture again is charged";
    run.settle();
    // The user cancelled: the picture is full, not the save too large.
    EXPECT_EQ(errorShown(), ui::ErrorDisplay::PICTURE_FULL.text);
    EXPECT_FALSE(SaveCommand::underWay());
    EXPECT_FALSE(store->account()->refused());
    EXPECT_EQ(holdings(), before);
    EXPECT_TRUE(leftWith.empty());
    expectBackInEditor();
    ui::ErrorDisplay::hide();
    save("3");
    expectWholePicture("3");
}

TEST_F(SaveFailureTest, ACancelWhileFramesAreCapturedOrWrittenSavesNothing) {
    static constexpr int FRAMES = 6;
    BitmapData sheet = *BitmapData::opaque(64 * FRAMES, 48);
    for (int i = 0; i < FRAMES; ++i) sheet.fillRect({64.0 * i, 0, 64, 48}, 0xFF000000 | Color(i * 40) << 8);
    const Bytes sheetBytes = *encodePng(sheet);
    // After two frames of capture, once the GIF is being written, and while the frames are put on the tile sheet.
    const auto sheetsUnderWay = [this] {
        for (int frame = 0; frame < 2000 && ui::loadingBox().info() != "Saving files"; ++frame) run.nextFrame();
        for (int frame = 0; frame < 3; ++frame) run.nextFrame();
    };
    const std::vector<std::pair<std::string, std::function<void()>>> moments{
        {"capture", [this] { run.advance(250ms); }},
        {"GIF", [this] { run.advance(FRAMES * 100ms + 50ms); }},
        {"sheets", sheetsUnderWay}};
    for (const auto& [moment, reach] : moments) {
        SCOPED_TRACE(moment);
        ASSERT_TRUE(
            run.openAnimation(sheetBytes, {.frameWidth = 64, .frameHeight = 48, .framerate = 10, .frames = FRAMES}));
        startEditor();
        const Holdings before = holdings();
        facade().sendNotification(SAVE_DIALOG_PREVIEW_SAVE, {"ZeVevuz_4", "4", false});
        reach();
        ASSERT_TRUE(ui::loadingBox().visible());
        cancelSave();
        run.advance(2s);
        EXPECT_EQ(holdings(), before);
        EXPECT_TRUE(leftWith.empty());
        expectBackInEditor();
    }
    facade().sendNotification(SAVE_DIALOG_PREVIEW_SAVE, {"ZeVevuz_4", "4", false});
    run.advance(5s);
    EXPECT_THAT(filesBelow(pictureFolder("4")), SizeIs(4));
    EXPECT_EQ(storedGids().back(), "4");
}

}  // namespace
}  // namespace varnelt::tools::test
