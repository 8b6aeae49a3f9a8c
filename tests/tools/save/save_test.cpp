/*
 * Runs whole saves through the editor and checks what they leave behind: files in the picture's
 * folder, a row in the catalog, a public copy and the return to the gallery. Still canvases, an
 * overwrite from the saved package and an animation each have a test that reads the files back and
 * decodes them. Two more look at the open document, at the ids its cutout layers carry after a
 * save and at the canvas playing again after a cancel.
 */
#include <gmock/gmock.h>

#include <set>

#include "canvas/canvas/canvas.h"
#include "catalog/items/item_models.h"
#include "document/layers/stamp_layer_model.h"
#include "gif/decoder.h"
#include "save_fixture.h"
#include "support/catalog/test_catalog.h"
#include "support/document/document_run.h"
#include "tools/save/generators.h"

namespace varnelt::tools::test {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;
using testing::SizeIs;

// The map is sorted, so names come in byte order: the dot sorts before the underscore, which puts
// the .jpg and .zip ahead of _preview and _tn.
std::vector<std::string> namesIn(const std::map<std::string, Bytes>& found) {
    std::vector<std::string> names;
    for (const auto& [name, bytes] : found) names.push_back(name);
    return names;
}

// A picture that cannot be decoded gives a default Size, which matches none of the sizes expected
// here, so the comparison fails without a crash.
Size decodedSize(const Bytes& bytes) {
    const auto picture = decodeImage(bytes);
    return picture ? picture->size() : Size{};
}

TEST_F(SaveTest, BlankCanvasesSaveAtTheirOutputSizeAsFourFilesOneRowAndAnIdenticalPublicCopy) {
    struct Case {
        Size photo, saved, preview;
    };
    // A small photo is enlarged, 500 by 300 to 1000 by 600, a large one reduced, 4096 by 1024 to
    // 2048 by 512, and 1000 by 554 is kept. Previews are 720 wide with the fraction of the height
    // dropped: 720 * 554 / 1000 is 398.88, giving 398.
    const std::vector<Case> cases{
        {{500, 300}, {1000, 600}, {720, 432}},
        {{4096, 1024}, {2048, 512}, {720, 180}},
        {{1000, 554}, {1000, 554}, {720, 398}},
    };
    int saves = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(int(c.photo.width)) + "x" + std::to_string(int(c.photo.height)));
        openPhoto(int(c.photo.width), int(c.photo.height));
        const std::string gid = std::to_string(1700000000000 + saves);
        // The cases share one catalog and one public folder, so the new copy is found by taking
        // away the names that were there before.
        const auto publicBefore = filesBelow(publicFolder());
        save(gid);
        ++saves;

        const auto saved = filesBelow(pictureFolder(gid));
        const std::string stem = "ZeVevuz_" + gid;
        ASSERT_THAT(namesIn(saved), ElementsAre(stem + ".jpg", stem + ".zip", stem + "_preview.jpg", stem + "_tn.jpg"));
        EXPECT_EQ(decodedSize(saved.at(stem + ".jpg")), c.saved);
        EXPECT_EQ(decodedSize(saved.at(stem + "_preview.jpg")), c.preview);
        EXPECT_EQ(decodedSize(saved.at(stem + "_tn.jpg")), (Size{200, 200}));

        ASSERT_THAT(storedGids(), SizeIs(saves));
        EXPECT_EQ(storedGids().back(), gid);
        const auto model = pictures().getModelByGid(gid);
        ASSERT_TRUE(model);
        // The newest picture is first in this list, though its gid is last among the stored ones.
        EXPECT_EQ(pictures().all().front(), model);
        EXPECT_EQ((Size{double(model->frameWidth()), double(model->frameHeight())}), c.saved);
        EXPECT_EQ(model->title(), "My Zumbo Image");
        EXPECT_FALSE(model->animated());
        // The package is not counted.
        EXPECT_EQ(model->size(), int(saved.at(stem + ".jpg").size() + saved.at(stem + "_preview.jpg").size() +
                                     saved.at(stem + "_tn.jpg").size()));

        auto publicNow = filesBelow(publicFolder());
        for (const auto& [name, bytes] : publicBefore) publicNow.erase(name);
        ASSERT_THAT(publicNow, SizeIs(1));
        EXPECT_TRUE(publicNow.begin()->first.starts_with(stem + "_"));
        EXPECT_TRUE(publicNow.begin()->first.ends_with(".jpg"));
        EXPECT_EQ(publicNow.begin()->second, saved.at(stem + ".jpg"));
        EXPECT_EQ(run.fakes().launcher->announced.back(), publicFolder() / publicNow.begin()->first);
        EXPECT_EQ(leftWith.back(), gid);
        EXPECT_FALSE(ui::loadingBox().visible());
    }
}

TEST_F(SaveTest, TheSavedPackageOpensAgainAndAnOverwriteReplacesTheFolderInOneStepAndKeepsTheRow) {
    openPhoto(800, 600);
    save("1");
    const auto first = filesBelow(pictureFolder("1"));
    // A copy of the values, so the overwrite cannot change what the row is compared with later.
    const auto row = pictures().getModelByGid("1")->zeVevuz();

    openPackage(first.at("ZeVevuz_1.zip"),
                {.templateBytes = first.at("ZeVevuz_1.zip"), .model = pictures().getModelByGid("1")});
    // A folder rewritten in place would keep its inode. A new number at the same path shows that
    // another folder took its place.
    const ino_t before = inodeOf(pictureFolder("1"));
    save("1", true);

    EXPECT_NE(inodeOf(pictureFolder("1")), before);
    EXPECT_THAT(namesIn(filesBelow(pictureFolder("1"))), SizeIs(4));
    EXPECT_THAT(storedGids(), ElementsAre("1"));
    const auto kept = pictures().getModelByGid("1")->zeVevuz();
    // Size and date stay those of the first save, even though the files were written again.
    EXPECT_EQ(kept.size, row.size);
    EXPECT_EQ(kept.date, row.date);
    EXPECT_THAT(pictures().all(), SizeIs(1));
    // A further public copy; the staging folder is gone.
    EXPECT_THAT(run.fakes().launcher->announced, SizeIs(2));
    EXPECT_FALSE(files().exists(SaveCommand::stagingFolder(pictureFolder("1"))));
    EXPECT_THAT(leftWith, ElementsAre("1", "1"));
}

TEST_F(SaveTest, TheAnimatedTemplateGivesALoopingGifOfEveryFrameAndSheetsOfTheFirstTen) {
    constexpr int FRAMES = 12;
    BitmapData sheet = *BitmapData::opaque(100 * FRAMES, 80);
    // Each frame has its own red, 20 apart: 0 for the first, 220 for the twelfth. This still fits
    // in a byte and lets a frame be recognised by its colour.
    for (int i = 0; i < FRAMES; ++i) sheet.fillRect({100.0 * i, 0, 100, 80}, 0xFF000000 | Color(i * 20) << 16);
    ASSERT_TRUE(run.openAnimation(*encodePng(sheet),
                                  {.frameWidth = 100, .frameHeight = 80, .framerate = 10, .frames = FRAMES}));
    startEditor();
    std::vector<std::string> texts;
    facade().sendNotification(SAVE_DIALOG_PREVIEW_SAVE, {"ZeVevuz_5", "5", false});
    // Steps by hand because settling would skip the texts shown on the way. The limit ends the
    // loop if the save never finishes, and the assertion after it then fails.
    for (int frame = 0; frame < 2000 && leftWith.empty(); ++frame) {
        if (texts.empty() || texts.back() != ui::loadingBox().info()) texts.push_back(ui::loadingBox().info());
        run.nextFrame();
    }
    ASSERT_THAT(leftWith, ElementsAre("5"));
    std::vector<std::string> expected;
    for (int frame = 1; frame <= FRAMES; ++frame)
        expected.push_back("Rendering frame " + std::to_string(frame) + " of 12");
    expected.push_back("Saving files");
    EXPECT_EQ(texts, expected);

    const auto saved = filesBelow(pictureFolder("5"));
    ASSERT_THAT(namesIn(saved),
                ElementsAre("ZeVevuz_5.gif", "ZeVevuz_5.jpg", "ZeVevuz_5_preview.jpg", "ZeVevuz_5_tn.jpg"));
    const auto gif = gif::test::decode(saved.at("ZeVevuz_5.gif"));
    // In a GIF a repeat count of 0 means to loop without end. Delays are in hundredths of a
    // second, so ten frames a second give 10.
    EXPECT_EQ(gif.repeat, 0);
    ASSERT_THAT(gif.images, SizeIs(FRAMES));
    for (const auto& image : gif.images) EXPECT_EQ(image.delay, 10);
    // Five columns of 100 by two rows of 80, which leaves the last two of the twelve frames out.
    EXPECT_EQ(decodedSize(saved.at("ZeVevuz_5.jpg")), (Size{500, 160}));
    // Ten frames in the order captured, row by row, each in its own cell. The capture begins where the animation
    // stands, which is seldom its first frame.
    const BitmapData tiles = *decodeImage(saved.at("ZeVevuz_5.jpg"));
    const auto redOf = [&](int cell) {
        // Reads the middle of a cell, away from edges where JPEG blends neighbours. Cell 7 is
        // column 2 of row 1, so its pixel is at 250, 120.
        return int(tiles.pixel(100 * (cell % 5) + 50, 80 * (cell / 5) + 40) >> 16 & 0xFF);
    };
    // Rounds to the nearest step of 20, so a red of 63 after compression still means frame 3.
    const int first = (redOf(0) + 10) / 20;
    // The order wraps round at the last frame: if the capture began at frame 5, cell 9 holds 14 %
    // 12 = 2, a red of 40. The tolerance of 6 allows for JPEG loss and stays below half a step, so
    // neighbouring frames cannot be confused.
    for (int cell = 0; cell < 10; ++cell) EXPECT_NEAR(redOf(cell), (first + cell) % FRAMES * 20, 6) << "cell " << cell;
    // The same five by two grid with cells 3.2 times as large, 320 by 256.
    EXPECT_EQ(decodedSize(saved.at("ZeVevuz_5_preview.jpg")), (Size{1600, 512}));
    EXPECT_EQ(decodedSize(saved.at("ZeVevuz_5_tn.jpg")), (Size{128, 128}));

    const auto model = pictures().getModelByGid("5");
    ASSERT_TRUE(model);
    EXPECT_TRUE(model->animated());
    EXPECT_EQ(model->frames(), FRAMES);
    EXPECT_EQ(model->framerate(), 10);
    // The animation's public copy keeps the plain file name, unlike a still picture's, which has
    // more after the stem.
    EXPECT_EQ(filesBelow(publicFolder()).at("ZeVevuz_5.gif"), saved.at("ZeVevuz_5.gif"));
}

TEST_F(SaveTest, CopiesOfOneUserCutoutLeaveWithOneFreshIdThatNoOtherLayerHas) {
    openPhoto(640, 480);
    catalog::Cutout row = addUserCutout(run, "77");
    row.id = 77;
    catalog::Cutout shipped = row;
    // Differs from the user's cutout in this flag alone, so the id by itself cannot tell the two
    // apart.
    shipped.preinstalled = true;
    const auto layer = [&](const catalog::Cutout& cutout) {
        auto model = std::make_shared<document::CutoutLayerModel>(std::make_shared<catalog::CutoutModel>(cutout));
        run.document()->addLayer(model);
        return model;
    };
    // A shipped cutout with the same id comes first; the last copy was given an id by an earlier save.
    const auto other = layer(shipped);
    const auto first = layer(row);
    const auto copy = layer(row);
    const auto renamed = layer(row);
    renamed->layerID = 123456;
    // A new layer starts with its cutout's id, so the changes found below come from the save.
    ASSERT_EQ(other->layerID, 77);
    ASSERT_EQ(copy->layerID, 77);

    save("8");
    ASSERT_THAT(leftWith, ElementsAre("8"));
    // The two untouched copies move together to one new id, as they show the same cutout. The
    // shipped layer and the one with an id of its own keep theirs, and the new id must not collide
    // with the latter.
    EXPECT_GE(first->layerID, 50000);
    EXPECT_EQ(copy->layerID, first->layerID);
    EXPECT_EQ(other->layerID, 77);
    EXPECT_EQ(renamed->layerID, 123456);
    EXPECT_NE(first->layerID, 123456);
}

TEST_F(SaveTest, TheSavePreviewsCancelSetsTheWorkingCanvasPlayingAgain) {
    // Two frames of different colours, the second red, so that one pixel in the middle tells which
    // is shown.
    BitmapData sheet = *BitmapData::opaque(200, 80);
    sheet.fillRect({100, 0, 100, 80}, 0xFFFF0000);
    ASSERT_TRUE(
        run.openAnimation(*encodePng(sheet), {.frameWidth = 100, .frameHeight = 80, .framerate = 10, .frames = 2}));
    startEditor();
    canvas::Canvas& working = *run.viewport().currentCanvas();
    const auto middle = [&] {
        const BitmapData shown = working.takeSnapshot().orEmpty();
        return shown.pixel(shown.width() / 2, shown.height() / 2);
    };
    // Over a second, a background that plays shows both of its colours.
    const auto playsOn = [&] {
        std::set<Color> seen{middle()};
        for (int frame = 0; frame < 60; ++frame) {
            run.nextFrame();
            seen.insert(middle());
        }
        return seen.size() > 1;
    };
    working.pause();
    // Without this check the last expectation would also hold for a canvas that had never stopped.
    // It runs sixty frames itself, so the pause is seen to last.
    ASSERT_FALSE(playsOn());

    facade().sendNotification(SAVE_DIALOG_PREVIEW_CANCEL);
    EXPECT_TRUE(playsOn());
}

}  // namespace
}  // namespace varnelt::tools::test
