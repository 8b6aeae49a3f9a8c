/*
 * Checks the question that comes between the wish to save and the save itself. A new picture is
 * asked about in the shared dialog, a picture opened again in a prompt with a checkbox that
 * decides between overwriting and saving as new. The fixture records each save request and each
 * menu type sent on the bus, so a test can tell what an answer led to before the save has run.
 */
#include <gmock/gmock.h>

#include "document/editor_proxy.h"
#include "editor/menu/main_menu_mediator.h"
#include "platform/core/arithmetic.h"
#include "platform/text/text_field.h"
#include "platform/time/event_loop.h"
#include "save_fixture.h"
#include "ui/buttons/simple_image_button.h"

namespace varnelt::tools::test {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;
using testing::SizeIs;

class SaveQuestionTest : public SaveTest {
protected:
    SaveQuestionTest() {
        ear_->listen(facade(), SAVE_DIALOG_PREVIEW_SAVE.event,
                     [this](const SaveRequest& request) { requests.push_back(request); });
        ear_->listen(facade(), editor::MainMenuMediator::SHOW_TYPE.event,
                     [this](const editor::MenuTypeChoice& choice) { menuTypes.push_back(choice.type); });
    }

    /// A picture that is saved, opened again for editing.
    void openSavedPicture() {
        // The first save creates the row and files of gid 1. Handing its model to the editor proxy
        // is what makes the second canvas count as that picture, and the recorded requests are
        // cleared so that tests count from the question on.
        openPhoto(640, 480);
        save("1");
        openPhoto(640, 480);
        facade().retrieveProxy<document::EditorProxy>()->zeVevuz = pictures().getModelByGid("1");
        requests.clear();
    }
    // Null once the mediator is gone, which is how the tests see that the prompt was closed.
    std::shared_ptr<SavePrompView> prompt() {
        const auto held = facade().retrieveMediator<SavePromptMediator>();
        return held ? held->getViewComponent() : nullptr;
    }
    // Sends the click straight to the checkbox, so neither its place on the stage nor a touch
    // matters here.
    void tick(SavePrompView& prompt) {
        const std::shared_ptr<ui::SimpleButton> box = prompt.checkbox();
        box->dispatch(ui::InteractiveViewEvent::CLICK, box);
    }

    std::vector<SaveRequest> requests;
    std::vector<int> menuTypes;

private:
    std::shared_ptr<Object> ear_ = std::make_shared<Object>();
};

TEST_F(SaveQuestionTest, ANewPictureIsAskedAboutInTheSharedBoxAndNamedFromOneReadingOfTheClock) {
    openPhoto(640, 480);
    facade().sendNotification(context::SAVE_EDITOR);
    ASSERT_TRUE(ui::dialog().visible());
    EXPECT_EQ(ui::dialog().info(), "Save this Zumbo to VaRidevo Gallery.");
    // Read before the answer is given and compared exactly, so the clock must stand still until
    // the button's handler has chosen the gid.
    const std::string now = std::to_string(loop().clock().epochMilliseconds());
    ui::dialog().dispatch(ui::ModalDialogEvent::BUTTON_CLICK, std::string("OK"));
    // The request is there as soon as the button is dispatched, while the return to the gallery
    // needs the run to settle.
    ASSERT_THAT(requests, SizeIs(1));
    EXPECT_EQ(requests[0].gid, now);
    EXPECT_EQ(requests[0].name, "ZeVevuz_" + now);
    EXPECT_FALSE(requests[0].edit);
    EXPECT_FALSE(ui::dialog().visible());
    run.settle();
    EXPECT_THAT(leftWith, ElementsAre(now));
}

TEST_F(SaveQuestionTest, ANewPictureNeverTakesTheGidOfASavedOneWhenTheClockCameBackToIt) {
    openPhoto(640, 480);
    const auto now = loop().clock().epochMilliseconds();
    // As after the clock was set back: saved pictures already have the gids that it reads now and a moment later, and
    // a kill left the folder of the next without its row.
    for (const auto gid : {now, now + 1}) {
        pictures().add({.gid = std::to_string(gid), .name = "ZeVevuz_" + std::to_string(gid), .width = 4, .height = 4});
    }
    // A folder without a row also blocks a gid. With rows at now and now + 1 and this folder at
    // now + 2, the first free one is now + 3.
    ASSERT_TRUE(files().makeFolders(pictureFolder(std::to_string(now + 2))));
    facade().sendNotification(context::SAVE_EDITOR);
    ui::dialog().dispatch(ui::ModalDialogEvent::BUTTON_CLICK, std::string("OK"));
    ASSERT_THAT(requests, SizeIs(1));
    EXPECT_EQ(requests[0].gid, std::to_string(now + 3));
    EXPECT_FALSE(requests[0].edit);
}

TEST_F(SaveQuestionTest, TheBackKeyAndCancelBringTheMenuBackAndSaveNothing) {
    openPhoto(640, 480);
    facade().sendNotification(context::SAVE_EDITOR);
    ui::dialog().back();
    facade().sendNotification(context::SAVE_EDITOR);
    ui::dialog().dispatch(ui::ModalDialogEvent::BUTTON_CLICK, std::string("Cancel"));
    EXPECT_THAT(requests, IsEmpty());
    // One entry for each way of dismissing the question, the back key and then Cancel.
    EXPECT_THAT(menuTypes, ElementsAre(0, 0));
    EXPECT_FALSE(ui::dialog().visible());
}

TEST_F(SaveQuestionTest, APictureOpenedAgainIsOverwrittenUnlessSaveAsNewIsTicked) {
    openSavedPicture();
    const auto first = filesBelow(pictureFolder("1"));

    // Ticked twice is clear again.
    facade().sendNotification(context::SAVE_EDITOR);
    ASSERT_TRUE(prompt());
    EXPECT_EQ(prompt()->parent(), editorRoot.get());
    // A band 300 high: the question in 24, the checkbox at 120 and the buttons 30 above its bottom.
    const auto band = std::dynamic_pointer_cast<Sprite>(prompt()->displayChildren().front());
    ASSERT_TRUE(band);
    EXPECT_EQ(band->height(), toInt(dp(300)));
    const auto question = std::dynamic_pointer_cast<TextField>(band->displayChildren().at(0));
    ASSERT_TRUE(question);
    EXPECT_EQ(question->text(), SavePrompView::QUESTION);
    EXPECT_EQ(question->format().size, dp(24));
    // Goes through stage coordinates, so it gives an object's origin within the band however
    // deeply the object is nested.
    const auto onBand = [&](const DisplayObject& object) { return band->globalToLocal(object.localToGlobal({0, 0})); };
    EXPECT_EQ(onBand(*prompt()->checkbox()).y, toInt(dp(120)));
    const auto& row = *band->displayChildren().at(1);
    // Each length is rounded by itself, as one rounding of the difference could be a pixel off.
    EXPECT_EQ(onBand(row).y + row.height(), toInt(dp(300)) - toInt(dp(30)));
    tick(*prompt());
    tick(*prompt());
    EXPECT_FALSE(prompt()->saveAsNew());
    prompt()->dispatch(ui::ModalDialogEvent::BUTTON_CLICK, std::string("OK"));
    ASSERT_THAT(requests, SizeIs(1));
    EXPECT_EQ(requests[0].name, "ZeVevuz_1");
    EXPECT_EQ(requests[0].gid, "1");
    EXPECT_TRUE(requests[0].edit);
    EXPECT_FALSE(prompt());
    // The overwrite must be finished before another document is opened and the folder is read
    // again.
    run.settle();

    openPhoto(640, 480);
    facade().retrieveProxy<document::EditorProxy>()->zeVevuz = pictures().getModelByGid("1");
    // Taken after the overwrite, to show below that saving as new leaves every name and byte in
    // the old folder as it was.
    const auto overwritten = filesBelow(pictureFolder("1"));
    facade().sendNotification(context::SAVE_EDITOR);
    tick(*prompt());
    EXPECT_TRUE(prompt()->saveAsNew());
    prompt()->dispatch(ui::ModalDialogEvent::BUTTON_CLICK, std::string("OK"));
    run.settle();
    ASSERT_THAT(requests, SizeIs(2));
    EXPECT_FALSE(requests[1].edit);
    EXPECT_NE(requests[1].gid, "1");
    EXPECT_EQ(filesBelow(pictureFolder("1")), overwritten);
    EXPECT_THAT(filesBelow(pictureFolder(requests[1].gid)), SizeIs(4));
    // The old row stays and the new one is stored behind it.
    EXPECT_THAT(storedGids(), ElementsAre("1", requests[1].gid));
    EXPECT_THAT(first, SizeIs(4));
}

TEST_F(SaveQuestionTest, LeavingTheEditorWithThePromptOpenTakesThePromptAway) {
    openSavedPicture();
    facade().sendNotification(context::SAVE_EDITOR);
    // Held here because prompt() gives null once the mediator is removed, and the view itself is
    // still to be examined.
    const auto open = prompt();
    ASSERT_TRUE(open);
    facade().sendNotification(context::EDITOR_TO_GALLERY, {});
    EXPECT_FALSE(facade().hasMediator(SavePromptMediator::NAME));
    EXPECT_FALSE(open->parent());
    EXPECT_FALSE(open->visible());
    EXPECT_THAT(requests, IsEmpty());
}

}  // namespace
}  // namespace varnelt::tools::test
