/*
 * Walks the road from CREATE to the moment at which the editor would open: a photo or a sample,
 * then either a blank canvas with a crop or a template with an orientation. A listener on
 * INIT_EDITOR keeps the inputs in `sent`, so the tests can look at what the editor would be given,
 * and an empty list means that the road ended earlier. Some tests break a file on the way and
 * expect a message and the screen that was there before.
 */
#include <gtest/gtest.h>

#include "catalog/content/memes.h"
#include "document/editor_proxy.h"
#include "gallery/choosers/select_template.h"
#include "gallery/create/home_view.h"
#include "gallery/root/gallery_root.h"
#include "platform/image/codecs.h"
#include "platform/storage/file_system.h"
#include "support/app/app_test.h"

namespace varnelt::test {
namespace {

using gallery::HomeMediator;
using gallery::SelectTemplateMediator;

constexpr const char* EXIT_QUESTION = "Do you wish to exit Varnelt? Any unsaved progress will be lost!";

/// The road from CREATE to the editor's door, which stands for the editor that is not there.
class NewPicture : public AppTest {
protected:
    void SetUp() override {
        start();
        driver().tap("skip");
        facade().addEventListener(
            document::INIT_EDITOR.event,
            run().pending([this](const document::EditorInputs& inputs) { sent.push_back(inputs); }));
    }

    // Writes a real JPEG of the given size for the picker to return. The default name ends in
    // capitals, which shows later that the extension is passed on as it was written: "JPG", not
    // "jpg".
    Path photo(int width, int height, const std::string& name = "photo.JPG") {
        const BitmapData pixels = BitmapData::opaque(width, height, 0x3366CC).orEmpty();
        const Path file = home() / name;
        EXPECT_TRUE(files().writeAtomically(file, *encodeJpeg(pixels, 90)));
        return file;
    }

    std::shared_ptr<catalog::MemeModel> sample(int index) {
        return facade().retrieveProxy<catalog::MemesAssetsProxy>()->all().at(index);
    }

    bool open(std::string_view name) { return facade().hasMediator(name); }
    // The label is made from the id of the first template, so the tests need not know which ids
    // the catalog holds.
    std::string templateCell() {
        return "Template " +
               std::to_string(facade().retrieveProxy<catalog::TemplateMemesAssetsProxy>()->all().at(0)->id());
    }
    bool galleryShows() { return gallery::galleryRoot(facade()).visible(); }

    std::vector<document::EditorInputs> sent;
};

TEST_F(NewPicture, APhotoGoesThroughTheCropIntoTheEditorWhole) {
    driver().see("CREATE");
    driver().tap("TAKE A SHOT");
    driver().pick(photo(997, 601));
    driver().see("Imported Image");
    driver().tap(Target::image("gallery/open-blank"));
    driver().see("SELECT THE PORTION OF THE IMAGE YOU WANT TO USE");
    driver().tap("NEXT");

    ASSERT_EQ(sent.size(), 1u);
    // The frame of the crop was left as it opened, so the whole photo must arrive. Uneven sides
    // such as 997 and 601 would show a pixel lost to rounding.
    EXPECT_EQ(sent[0].background.width(), 997);
    EXPECT_EQ(sent[0].background.height(), 601);
    EXPECT_EQ(sent[0].extension, "JPG");
    EXPECT_EQ(sent[0].type, catalog::ZeVevuzType::PHOTO);
    EXPECT_EQ(sent[0].title, "Imported Image");
    EXPECT_FALSE(sent[0].templateBytes);
    EXPECT_FALSE(galleryShows());
}

TEST_F(NewPicture, TheCropBarCentresItsArrowsBesideTheSeparators) {
    driver().tap("MY PHOTO GALLERY");
    driver().pick(photo(800, 400));
    driver().tap(Target::image("gallery/open-blank"));
    const Rect back = driver().rectOf(Target::image("step-menu-arrow"));
    const Rect next = driver().rectOf(Target::image("step-menu-arrow", 1));
    const Rect separator = driver().rectOf(Target::image("step-menu-separator"));
    EXPECT_NEAR(back.center().y, separator.center().y, 1);
    EXPECT_NEAR(next.center().y, separator.center().y, 1);
    // BACK and NEXT are nearly as wide, each centred in its end of the bar.
    EXPECT_NEAR(back.x, stage().stageWidth() - next.right(), 3);
}

TEST_F(NewPicture, APhotoThatCannotBeReadLeavesCreateAsItWas) {
    const Path cut = home() / "cut.jpg";
    const Bytes whole = *encodeJpeg(BitmapData::opaque(40, 30).orEmpty(), 90);
    // Keeps the first 40 bytes, so the file starts as a JPEG and then breaks off. The other two
    // cases are a file that is no picture and one that does not exist.
    ASSERT_TRUE(files().writeAtomically(cut, ByteView(whole).first(40)));
    const Path text = home() / "notes.jpg";
    ASSERT_TRUE(files().writeAtomically(text, asBytes("not a picture at all")));

    for (const Path& file : {cut, text, home() / "missing.jpg"}) {
        driver().tap("MY PHOTO GALLERY");
        driver().pick(file);
        driver().see("Error importing image.");
        driver().absent("Loading image");
        driver().tap("Close");
        EXPECT_FALSE(open(SelectTemplateMediator::NAME)) << file;
        driver().see("TAKE A SHOT");
    }
    // One press already brings the exit question, so the three failed imports left no screen or
    // box open above CREATE.
    driver().back();
    driver().see(EXIT_QUESTION);
    EXPECT_TRUE(sent.empty());
}

TEST_F(NewPicture, CancellingASourceChangesNothing) {
    driver().tap("TAKE A SHOT");
    // The empty path stands for a picker that was closed without a choice.
    driver().pick({});
    driver().see("TAKE A SHOT");
    driver().see("CREATE");
    EXPECT_FALSE(open(SelectTemplateMediator::NAME));
}

TEST_F(NewPicture, TheChosenTemplateGetsTheSampleNowShowing) {
    driver().tap(sample(1)->name());
    driver().see(sample(1)->name());
    const Rect pager = driver().rectOf(Target::view("MemePreviewSlider"));
    driver().drag(Point{pager.x + pager.width * 0.8, pager.center().y}, {pager.x + pager.width * 0.1, pager.center().y},
                  200ms);
    driver().see(sample(2)->name());

    const auto templateMeme = facade().retrieveProxy<catalog::TemplateMemesAssetsProxy>()->all().at(0);
    driver().tap("Template " + std::to_string(templateMeme->id()));
    driver().see("LAYOUT ORIENTATION");
    driver().tap(Target::image("gallery/template-portrait"));

    ASSERT_EQ(sent.size(), 1u);
    // The portrait package is read here directly, to show that the orientation tapped above
    // decided which package was sent.
    const Result<Bytes> package = templateMeme->sourcePortraitPath().read();
    ASSERT_TRUE(package);
    EXPECT_EQ(sent[0].templateBytes, *package);
    EXPECT_EQ(sent[0].type, catalog::ZeVevuzType::TEMPLATE_MEME);
    // Sample 1 was tapped and the swipe moved on to sample 2, so the title has to be that of
    // sample 2.
    EXPECT_EQ(sent[0].title, sample(2)->name());
    EXPECT_GT(sent[0].userImage.width(), 0);
}

TEST_F(NewPicture, SelectingBySampleOrTemplateIdFromCodeMarksThatCellOnly) {
    // Neither list keeps a selection of its own; one that does shows what was chosen.
    auto samples = driver().all<gallery::VerticalMemesList>().at(0);
    samples->setSelectCountLimit(3);
    samples->select(sample(1)->id());
    // No sample has this id, so the selection made just before has to stand.
    samples->select(-5);
    const auto chosen = samples->selectedCells();
    ASSERT_EQ(chosen.size(), 1u);
    EXPECT_EQ(chosen[0]->getData().as<catalog::MemeModel>(), sample(1));

    driver().tap(sample(0)->name());
    driver().see(sample(0)->name());
    auto strip = driver().all<gallery::TemplateMemeList>().at(0);
    strip->setSelectCountLimit(3);
    const auto templates = facade().retrieveProxy<catalog::TemplateMemesAssetsProxy>()->all();
    // The second template is the one selected below, so that a strip which marked its first cell
    // regardless would be noticed.
    ASSERT_GE(templates.size(), 2u);
    strip->select(templates[1]->id());
    std::vector<std::shared_ptr<catalog::TemplateMemeModel>> marked;
    for (const auto& cell : strip->getItems()) {
        if (cell->selected()) marked.push_back(cell->getData().as<catalog::TemplateMemeModel>());
    }
    EXPECT_EQ(marked, std::vector{templates[1]});
}

TEST_F(NewPicture, ABlankCanvasFromASampleTakesItsOwnExtension) {
    driver().tap(sample(0)->name());
    driver().tap(Target::image("gallery/open-blank"));
    driver().tap("NEXT");
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].extension, sample(0)->ext());
    EXPECT_EQ(sent[0].title, sample(0)->name());
    EXPECT_GT(sent[0].background.width(), 0);
}

TEST_F(NewPicture, ATapBeforeTheSampleIsDecodedWaitsForIt) {
    driver().tap(sample(3)->name());
    sample(3)->disposePreview();  // As if it were still on its way.
    driver().tap(templateCell());
    driver().see("LAYOUT ORIENTATION");
    driver().tap(Target::image("gallery/template-square"));
    ASSERT_EQ(sent.size(), 1u);
    // A width above zero means that the inputs were sent with the decoded sample, although its
    // preview had been dropped before the tap.
    EXPECT_GT(sent[0].userImage.width(), 0);
}

TEST_F(NewPicture, ASampleThatCannotBeReadSaysSoAndStays) {
    ASSERT_TRUE(files().remove(Path(sample(4)->sourcePath().path())));
    driver().tap(sample(4)->name());
    driver().tap(templateCell());
    driver().see("Error importing image.");
    driver().absent("Loading image");
    driver().tap("Close");
    driver().absent("LAYOUT ORIENTATION");
    driver().see(sample(4)->name());
    EXPECT_TRUE(sent.empty());
}

TEST_F(NewPicture, AMissingPackageSaysSoAndShowsTheChooserAgain) {
    const auto templateMeme = facade().retrieveProxy<catalog::TemplateMemesAssetsProxy>()->all().at(0);
    // The landscape package alone is removed, so the test has to choose landscape further down to
    // run into the gap.
    ASSERT_TRUE(files().remove(Path(templateMeme->sourceLandscapePath().path())));
    driver().tap(sample(0)->name());
    driver().tap("Template " + std::to_string(templateMeme->id()));
    driver().tap(Target::image("gallery/template-landscape"));
    driver().see("This template could not be opened.");
    driver().tap("Close");
    driver().see(sample(0)->name());
    driver().see("Template " + std::to_string(templateMeme->id()));
    EXPECT_TRUE(sent.empty());
    EXPECT_TRUE(galleryShows());
}

// Each press closes one layer: the orientation, then the crop, then the chooser. The exit question
// comes when nothing but CREATE is left.
TEST_F(NewPicture, BackWalksTheChoosersToCreateAndThenAsksToExit) {
    driver().tap(sample(0)->name());
    driver().tap("Template " +
                 std::to_string(facade().retrieveProxy<catalog::TemplateMemesAssetsProxy>()->all()[0]->id()));
    driver().back();
    driver().absent("LAYOUT ORIENTATION");
    driver().see(sample(0)->name());
    driver().tap(Target::image("gallery/open-blank"));
    driver().back();
    driver().absent("NEXT");
    driver().see(Target::image("gallery/open-blank"));
    driver().back();
    driver().see("TAKE A SHOT");
    driver().see("MY STUFF");
    driver().back();
    driver().see(EXIT_QUESTION);
    driver().tap("Exit");
}

}  // namespace
}  // namespace varnelt::test
