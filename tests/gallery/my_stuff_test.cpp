/*
 * Drives the whole app through MY STUFF: deleting, sharing, previewing and editing again what the
 * user has saved. The fixture writes the files, inserts the rows and hands them to the running
 * proxies, so items are added after begin() and before the tab is opened. The tests then act
 * through the visible titles and compare the screen with the files on disk and the models in the
 * proxies. Faults are switched on for chosen I/O steps, and restart() shows what was really
 * stored.
 */
#include "gallery/my_stuff/my_stuff.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "catalog/asset_manager_proxy.h"
#include "catalog/config.h"
#include "catalog/content/saved_cutouts.h"
#include "catalog/content/saved_pictures.h"
#include "catalog/db/assets_manager.h"
#include "document/editor_proxy.h"
#include "gallery/previews/previews.h"
#include "platform/image/codecs.h"
#include "platform/storage/file_system.h"
#include "platform/storage/zip_archive.h"
#include "support/app/app_test.h"

namespace varnelt::test {
namespace {

using catalog::Config;

// Turns a failed Result into an exception that carries the error's message, so a broken step of
// the setup ends the test there instead of letting it run on without a value. The Result is taken
// by value so that its content can be moved out.
template <class T>
T orFail(Result<T> result) {
    if (!result) throw std::runtime_error(result.error().message);
    return std::move(*result);
}

/// MY STUFF over pictures and cutouts made for the test, as saving would have left them.
class MyStuff : public AppTest {
protected:
    /// Past the news of the first run.
    void begin() {
        start();
        driver().tap("skip");
    }

    catalog::AssetsManager& assets() { return facade().retrieveProxy<catalog::AssetManagerProxy>()->assetManager(); }

    /// A still picture with its files and its row. With `package` it can be edited again.
    catalog::ZeVevuz addPicture(const std::string& gid, std::optional<Bytes> package = {}) {
        // The name follows from the gid, which lets a test build a path without having the row:
        // gid "5" gives "ZeVevuz_5", and its thumbnail is "ZeVevuz_5_tn.jpg".
        catalog::ZeVevuz row{.gid = gid,
                             .name = "ZeVevuz_" + gid,
                             .title = "Picture " + gid,
                             .width = 400,
                             .height = 300,
                             .type = catalog::ZeVevuzType::PHOTO};
        // One JPEG serves as picture, preview and thumbnail. It has to be a real one, since the
        // app decodes these files.
        const Bytes jpeg = orFail(encodeJpeg(orFail(BitmapData::opaque(400, 300, 0x3366CC)), 80));
        for (const char* ending : {".jpg", "_preview.jpg", "_tn.jpg"}) {
            EXPECT_TRUE(files().writeAtomically(orFail(Config::resolveMyOstrik(gid, row.name + ending)), jpeg));
        }
        if (package) {
            // The bytes are written as they come, without a look at them, so a test can also leave
            // a damaged package here.
            EXPECT_TRUE(files().writeAtomically(orFail(Config::resolveMyOstrik(gid, row.name + ".zip")), *package));
        }
        // The insert answers through a callback, so the test waits for it. The row that comes back
        // replaces the local one, which was built without an id; tests that select by id read it
        // from there.
        row = orFail(run().await<Result<catalog::ZeVevuz>>([&](auto done) { assets().insertZeVevuz(row, done); }));
        // The insert went straight to the asset manager, so the list of the running app is given
        // the row as a step of its own.
        facade().retrieveProxy<catalog::VaRidevoAssetsProxy>()->add(row);
        return row;
    }

    catalog::Cutout addCutout(const std::string& gid) {
        const Bytes png = orFail(encodePng(orFail(BitmapData::opaque(120, 160, 0xCC6633))));
        EXPECT_TRUE(files().writeAtomically(orFail(Config::resolveCutout(gid)), png));
        EXPECT_TRUE(files().writeAtomically(orFail(Config::resolveCutoutIcon(gid)), png));
        // The size covers both files. They hold the same PNG, hence twice its length.
        const auto row = run().await<Result<catalog::Cutout>>(
            [&](auto done) { assets().insertCutout(gid, int(png.size()) * 2, done); });
        return facade().retrieveProxy<catalog::CutoutAssetsProxy>()->add(orFail(row));
    }

    static bool folderOf(const std::string& gid) { return files().isFolder(orFail(Config::resolveMyOstrikDir(gid))); }
    // True while either of the two files is left. A check for false therefore demands that both
    // are gone, while a check for true is already met by one of them.
    static bool filesOfCutout(const std::string& gid) {
        return files().isFile(orFail(Config::resolveCutout(gid))) ||
               files().isFile(orFail(Config::resolveCutoutIcon(gid)));
    }

    void openMyStuff() {
        driver().tap("MY STUFF");
        driver().see("MY ZUMBOS");
    }
    // A long hold marks a cell for deletion, where a short tap would open its preview.
    void mark(const std::string& title) { driver().hold(title, 500ms); }
    // Serves the marked items of the grid. The delete icon in a preview asks its question in other
    // words, so a test that deletes from there has to go through the steps itself.
    void confirmDelete() {
        driver().tap("DELETE");
        driver().see("Are you sure you want to delete the selected items?");
        driver().tap("OK");
    }
};

TEST_F(MyStuff, DeletingTwoOfFiveTakesJustTheirRowsAndFolders) {
    begin();
    for (const char* gid : {"1", "2", "3", "4", "5"}) addPicture(gid);
    openMyStuff();
    mark("Picture 2");
    mark("Picture 4");
    confirmDelete();
    driver().absent("Deleting");
    driver().absent("Picture 2");
    driver().absent("Picture 4");
    for (const char* gid : {"1", "3", "5"}) {
        driver().see("Picture " + std::string(gid));
        EXPECT_TRUE(folderOf(gid)) << gid;
    }
    EXPECT_FALSE(folderOf("2"));
    EXPECT_FALSE(folderOf("4"));

    // After the restart the list is built from what was stored, so this shows that the rows are
    // gone and not just their cells.
    restart();
    openMyStuff();
    driver().see("Picture 1");
    driver().absent("Picture 2");
    driver().absent("Picture 4");
}

// Picture A is marked first, yet it is still there at the end: neither the delete of B from its
// own preview nor the later delete of C from the grid may take it along.
TEST_F(MyStuff, ASingleDeleteLeavesTheMarksOfTheGridAlone) {
    begin();
    for (const char* gid : {"A", "B", "C"}) addPicture(gid);
    openMyStuff();
    mark("Picture A");
    driver().tap("Picture B");
    driver().see(Target::view("ZeVevuzPreviewView"));
    driver().tap(Target::image("gallery/delete-icon"));
    driver().see("Are you sure you want to delete this items?");
    driver().tap("OK");
    driver().absent("Deleting");
    driver().back();
    driver().absent(Target::view("ZeVevuzPreviewView"));
    driver().absent("Picture B");
    mark("Picture C");
    confirmDelete();

    restart();
    openMyStuff();
    driver().see("Picture A");
    driver().absent("Picture B");
    driver().absent("Picture C");
    EXPECT_TRUE(folderOf("A"));
}

TEST_F(MyStuff, ThumbnailsThatCannotBeReadHoldUpNoneBehindThem) {
    begin();
    for (int gid = 1; gid <= 9; ++gid) addPicture(std::to_string(gid));
    // The newest come first: the whole first round of loads fails.
    for (int gid = 5; gid <= 9; ++gid) {
        const std::string name = std::to_string(gid);
        // Just the thumbnail goes. The row and the larger files stay, so the picture still gets
        // its cell in the grid.
        ASSERT_TRUE(files().remove(orFail(Config::resolveMyOstrik(name, "ZeVevuz_" + name + "_tn.jpg"))));
    }
    openMyStuff();
    int shown = 0;
    int cells = 0;
    // Counts over all pages of the first list, the one of the pictures, whether or not they are on
    // the screen.
    for (const auto& page : driver().all<gallery::VerticalZeVevuzList>().at(0)->pages()) {
        for (const auto& cell : page->items()) {
            ++cells;
            shown += std::static_pointer_cast<gallery::ZeVevuzRenderer>(cell)->hasPicture() ? 1 : 0;
        }
    }
    // Nine pictures give nine cells. Gids 5 to 9 lost their thumbnails, so the four that show one
    // are gids 1 to 4, which come after the failed ones in the list.
    EXPECT_EQ(cells, 9);
    EXPECT_EQ(shown, 4);
}

TEST_F(MyStuff, AFailedDeleteClosesTheBoxAndKeepsEverything) {
    begin();
    for (const char* gid : {"1", "2"}) addPicture(gid);
    openMyStuff();
    mark("Picture 1");
    // Switched on just before the delete, so that the pictures are added and marked while the
    // database still works. It is cleared again before the rest is checked.
    run().ioFaults().failWhen([](IoStep step, const Path&) { return step == IoStep::Sql; }, ErrorCode::Sql);
    confirmDelete();
    driver().absent("Deleting");
    driver().see("The items could not be deleted. Nothing was changed.");
    driver().tap("Close");
    run().ioFaults().clear();
    driver().see("Picture 1");
    EXPECT_TRUE(folderOf("1"));
    // The model keeps its delete mark, so the user can try again without choosing the picture
    // anew.
    EXPECT_TRUE(facade().retrieveProxy<catalog::VaRidevoAssetsProxy>()->getModelByGid("1")->toDelete());
}

TEST_F(MyStuff, AFolderThatCannotGoStopsNoneOfTheOthers) {
    begin();
    for (const char* gid : {"1", "2", "3"}) addPicture(gid);
    openMyStuff();
    mark("Picture 1");
    mark("Picture 3");
    // The oldest goes first.
    const Path stuck = orFail(Config::resolveMyOstrikDir("1"));
    // The comparison is with the start of the path, so it covers the folder itself and whatever
    // lies in it. Other folders are removed as usual.
    run().ioFaults().failWhen(
        [stuck](IoStep step, const Path& path) {
            return step == IoStep::Remove && path.string().starts_with(stuck.string());
        },
        ErrorCode::Io);
    confirmDelete();
    driver().absent("Deleting");
    driver().see("Some files could not be deleted.");
    run().ioFaults().clear();
    EXPECT_FALSE(folderOf("3"));
    // Picture 1 leaves the list although its folder could not be removed. The leftover files are
    // reported in the message and do not bring the item back.
    driver().absent("Picture 1");
    driver().absent("Picture 3");
    driver().see("Picture 2");
}

/// The gids of the models of the selected cells.
std::vector<std::string> selectedGids(gallery::VerticalZeVevuzList& grid) {
    std::vector<std::string> gids;
    for (const auto& cell : grid.selectedCells()) {
        const ui::ListItem item = cell->getData();
        // The same list class shows pictures on one tab and cutouts on the other, so each item is
        // tried as both kinds. A cast that does not fit adds nothing.
        if (const auto picture = item.as<catalog::ZeVevuzModel>()) gids.push_back(picture->gid());
        if (const auto cutout = item.as<gallery::CutoutModel>()) gids.push_back(cutout->gid());
    }
    return gids;
}

TEST_F(MyStuff, SelectingByIdFromCodeMarksTheCellsOfThatRowOnly) {
    begin();
    addPicture("1");
    // select() takes the id of the row, while the checks below compare gids, so the id returned by
    // the insert is kept here.
    const int second = addPicture("2").id;
    addPicture("3");
    addCutout("91");
    const int cutout = addCutout("92").id;
    openMyStuff();
    auto pictures = driver().all<gallery::VerticalZeVevuzList>().at(0);
    // The grid keeps no selection of its own; one that does shows what was chosen.
    pictures->setSelectCountLimit(3);
    pictures->select(second);
    EXPECT_EQ(selectedGids(*pictures), std::vector<std::string>{"2"});
    // No row has this id. The call must leave the earlier selection as it was and not clear it.
    pictures->select(9999);
    EXPECT_EQ(selectedGids(*pictures), std::vector<std::string>{"2"});

    driver().tap("CUTOUTS");
    // The list of the tab opened last comes at the back. The next line makes sure that it is not
    // the pictures' list again, which would let the checks run on the wrong grid.
    auto cutouts = driver().all<gallery::VerticalZeVevuzList>().back();
    ASSERT_NE(cutouts, pictures);
    cutouts->setSelectCountLimit(3);
    cutouts->select(cutout);
    // A built-in cutout may have the same id as one of the user's: every cell of that id is chosen.
    EXPECT_THAT(selectedGids(*cutouts), testing::Contains("92"));
    EXPECT_THAT(selectedGids(*cutouts), testing::Not(testing::Contains("91")));
    for (const auto& cell : cutouts->selectedCells())
        EXPECT_EQ(cell->getData().as<gallery::CutoutModel>()->id(), cutout);
}

// The files are looked for on disk and the row is judged by the list after going back. Cutout 91
// stays throughout, to show that nothing beside the chosen one was taken.
TEST_F(MyStuff, ACutoutGoesWithItsRowAndBothFiles) {
    begin();
    addCutout("91");
    addCutout("92");
    openMyStuff();
    driver().tap("CUTOUTS");
    driver().tap("Cutout 92");
    driver().see(Target::view("CutoutsPreviewView"));
    driver().tap(Target::image("gallery/delete-icon"));
    driver().tap("OK");
    EXPECT_FALSE(filesOfCutout("92"));
    EXPECT_TRUE(filesOfCutout("91"));
    driver().back();
    driver().absent("Cutout 92");
    driver().see("Cutout 91");
}

TEST_F(MyStuff, EditingAgainReadsThePackageFirst) {
    begin();
    std::vector<document::EditorInputs> sent;
    // Records what is handed to the editor. As long as the list is empty, no picture has got that
    // far.
    facade().addEventListener(document::INIT_EDITOR.event,
                              run().pending([&](const document::EditorInputs& inputs) { sent.push_back(inputs); }));
    ZipArchive whole;
    whole.put("theme.xml", toBytes("<theme><name>Picture 2</name></theme>"));
    const Bytes package = orFail(whole.serialize());
    // Three states of the package: Picture 1 has none, Picture 2 has a whole archive, and Picture
    // 3 has bytes that are no archive at all.
    addPicture("1");
    addPicture("2", package);
    addPicture("3", toBytes("package"));
    openMyStuff();

    // Without its package, or with one that is damaged, it stays in its preview, which says why.
    for (const auto& [picture, reason] : {std::pair("Picture 1", "it was saved without its layers."),
                                          std::pair("Picture 3", "its layers are damaged.")}) {
        driver().tap(picture);
        driver().tap("VIZUVER");
        driver().see(std::string("This picture cannot be edited again: ") + reason);
        driver().tap("Close");
        driver().see(Target::view("ZeVevuzPreviewView"));
        driver().back();
    }
    EXPECT_TRUE(sent.empty());

    driver().tap("Picture 2");
    driver().tap("VIZUVER");
    ASSERT_EQ(sent.size(), 1u);
    ASSERT_TRUE(sent[0].templateBytes);
    // The package reaches the editor byte for byte as it lies on disk.
    EXPECT_EQ(*sent[0].templateBytes, package);
    EXPECT_EQ(sent[0].model->gid(), "2");
}

TEST_F(MyStuff, AnAnimatedPictureIsSharedAsAStillAndACancelledDeleteChangesNothing) {
    begin();
    catalog::ZeVevuz row = addPicture("7");
    const auto picture = facade().retrieveProxy<catalog::VaRidevoAssetsProxy>()->getModelByGid("7");
    // The row says animated, so the file shared is the one of its GIF. The decoder goes by the content: a PNG stands
    // in for the GIF here.
    auto animated = row;
    animated.animated = true;
    animated.frames = 3;
    // The model is swapped for one made from the changed row before the tab opens, so the cell and
    // the preview are both built from the animated one.
    facade().retrieveProxy<catalog::VaRidevoAssetsProxy>()->removeZeVevuz(*picture);
    facade().retrieveProxy<catalog::VaRidevoAssetsProxy>()->add(animated);
    // The frame is 64 by 48 while the still files are 400 by 300, so the width of the shared
    // picture tells which file it was made from.
    const BitmapData frame = orFail(BitmapData::opaque(64, 48, 0xFF0000));
    ASSERT_TRUE(
        files().writeAtomically(orFail(Config::resolveMyOstrik("7", row.name + ".gif")), orFail(encodePng(frame))));
    openMyStuff();
    driver().tap("Picture 7");
    driver().tap("SHARE");
    const auto& shared = run().fakes().launcher->shared;
    ASSERT_EQ(shared.size(), 1u);
    // What is shared is a copy in a temporary folder of the cache, not the file in the picture's
    // own folder.
    EXPECT_EQ(shared[0].file.parent_path(), folders().cache / "qvtmp");
    const BitmapData still = orFail(decodeImage(orFail(files().read(shared[0].file))));
    EXPECT_EQ(still.width(), 64);

    driver().tap(Target::image("gallery/delete-icon"));
    driver().tap("Cancel");
    EXPECT_TRUE(folderOf("7"));
    driver().see(Target::view("ZeVevuzPreviewView"));
}

// Every way that a share can fail says so; a host with nowhere to put the picture shows its public copy's folder.
TEST_F(MyStuff, AShareThatFailsSaysSoAndOneThatCannotBeHadShowsThePicturesFolder) {
    begin();
    const catalog::ZeVevuz row = addPicture("1");
    openMyStuff();
    auto& launcher = *run().fakes().launcher;
    const Path picture = orFail(Config::resolveMyOstrik("1", row.name + ".jpg"));
    const Path temporary = Config::shareTempDir();
    struct Case {
        const char* what;
        // Breaks what the case needs broken, right before the preview is opened. It does nothing
        // where the launcher's answer alone makes the case.
        std::function<void()> spoil;
        Result<ShareOutcome> shared;
        Result<void> folderShown;
        std::string message;
    };
    // The first three cases spoil a file and let the launcher succeed, so their message must come
    // from a step before it. The last two leave the files alone and let the launcher fail.
    const Case cases[] = {
        {"the picture's file is gone",
         [&] { ASSERT_TRUE(files().remove(picture)); },
         ShareOutcome::Announced,
         {},
         "This picture could not be read to share it."},
        {"the picture is damaged",
         [&] { ASSERT_TRUE(files().writeAtomically(picture, asBytes("damaged"))); },
         ShareOutcome::Announced,
         {},
         "This picture could not be read to share it."},
        {"its copy cannot be written",
         [&] { ASSERT_TRUE(files().writeAtomically(temporary, asBytes("file"))); },
         ShareOutcome::Announced,
         {},
         "This picture could not be made ready to share."},
        {"the host refuses it",
         [] {},
         Error{ErrorCode::Invalid, "ZeVevuz_1.jpg is not a picture"},
         {},
         "This picture could not be shared."},
        {"neither the clipboard nor the folder", [] {}, Error{ErrorCode::Unavailable, "no clipboard"},
         Error{ErrorCode::Unavailable, "no file manager"}, "This picture could not be shared: no clipboard."},
    };
    // Read before the first case runs, because some cases remove or overwrite this file.
    const Bytes good = orFail(files().read(picture));
    for (const Case& example : cases) {
        SCOPED_TRACE(example.what);
        example.spoil();
        launcher.shareOutcome = example.shared;
        // An Unavailable share sends the app on to show the folder; an Invalid one does not. That
        // is why the refused case still ends in an error, although its folder could have been
        // shown.
        launcher.folderOutcome = example.folderShown;
        driver().tap("Picture 1");
        driver().tap("SHARE");
        driver().see(example.message);
        driver().tap("Close");
        driver().back();
        // Done after each case, spoiled or not, so that no case depends on the one before it.
        ASSERT_TRUE(files().writeAtomically(picture, good));
        // One case puts a plain file where the temporary folder belongs, which is what keeps the
        // copy from being written. It has to go before the next case needs that folder.
        if (files().isFile(temporary)) {
            ASSERT_TRUE(files().remove(temporary));
        }
    }

    // On a desktop without a clipboard: the folder of the public copy, or the shared copy's while there is none, and
    // the app says that the copy failed.
    launcher.shareOutcome = Error{ErrorCode::Unavailable, "no clipboard"};
    launcher.folderOutcome = {};
    launcher.shownFolders.clear();
    // The order matters, since the public folder stays once it is made. The first pass runs
    // without it and opens the temporary folder; the second makes it and opens that one, which
    // gives the two paths expected below.
    for (const bool publicCopy : {false, true}) {
        if (publicCopy) {
            ASSERT_TRUE(files().makeFolders(Config::publicDir()));
        }
        driver().tap("Picture 1");
        driver().tap("SHARE");
        driver().absent("Close");
        driver().see("The picture could not be copied to the clipboard. Its folder has opened instead.");
        driver().tap("OK");
        driver().back();
    }
    EXPECT_EQ(launcher.shownFolders, (std::vector<Path>{temporary, Config::publicDir()}));

    // On the clipboard, but the desktop cannot say so: the app does, and opens nothing.
    launcher.shareOutcome = ShareOutcome::Copied;
    launcher.shownFolders.clear();
    driver().tap("Picture 1");
    driver().tap("SHARE");
    driver().see("Copied to the clipboard");
    driver().tap("OK");
    driver().absent("Copied to the clipboard");
    EXPECT_TRUE(launcher.shownFolders.empty());
}

TEST_F(MyStuff, APreviewOpensOnTheTappedPictureAndFollowsTheSwipe) {
    begin();
    for (const char* gid : {"1", "2", "3"}) addPicture(gid);
    openMyStuff();
    driver().tap("Picture 2");
    driver().tap("Picture 2");  // A second tap while it opens opens nothing more.
    driver().see(Target::view("ZeVevuzPreviewView"));
    EXPECT_EQ(driver().count(Target::view("ZeVevuzPreviewView")), 1);
    // A picture that comes again takes the place of the one shown.
    const auto second = facade().retrieveProxy<catalog::VaRidevoAssetsProxy>()->getModelByGid("2");
    // Loads the preview a second time while its page is already showing.
    second->loadPreview();
    driver().settle();
    int pages = 0;
    for (const auto& page : driver().all<gallery::PreviewPage>()) {
        if (page->data() != second) continue;
        ++pages;
        // A single child means that the new picture replaced the old one and was not laid on top
        // of it.
        EXPECT_EQ(page->children().size(), 1u);
    }
    EXPECT_EQ(pages, 1);
    const Rect page = driver().rectOf(Target::view("ZeVevuzPreviewSlider"));
    // A swipe to the left, from 80 % to 10 % of the slider's width. The newest come first, so the
    // order is 3, 2, 1 and the page after Picture 2 is Picture 1.
    driver().drag(Point{page.x + page.width * 0.8, page.center().y}, {page.x + page.width * 0.1, page.center().y},
                  200ms);
    driver().see("Picture 1");
}

}  // namespace
}  // namespace varnelt::test
