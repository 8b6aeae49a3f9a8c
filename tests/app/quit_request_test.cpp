#include "app/quit_requests.h"
#include "catalog/config.h"
#include "editor/editor_view.h"
#include "editor/routing/select_menu.h"
#include "platform/display/stage.h"
#include "support/app/app_test.h"
#include "tools/save/save_command.h"
#include "ui/dialogs/dialogs.h"

// The host asks the app to end, as at logout, while a picture is being saved.

namespace varnelt::test {
namespace {

class QuitRequest : public AppTest {
protected:
    /// A save of a new picture, under way: its package is still being built.
    void startASave() {
        driver().tap("skip");
        openThePicture();
        facade().sendNotification(tools::SAVE_DIALOG_PREVIEW_SAVE, {"ZeVevuz_9", "9", false});
        ASSERT_TRUE(tools::SaveCommand::underWay());
    }

    /// Past the news, which show on the first start only.
    void openThePicture() {
        for (const char* label : {"Nosy Neighbours", "Template 4000"}) driver().tap(label);
        driver().tap(Target::image("gallery/template-square"));
        driver().tap("NEXT");
    }

    bool saved() { return files().isFile(*catalog::Config::resolveMyOstrik("9", "ZeVevuz_9.zip")); }
};

TEST_F(QuitRequest, WithNoSaveUnderWayTheAppEndsAtOnce) {
    start();
    runtime().requestQuit();
    EXPECT_EQ(runtime().exitStatus(), 0);
}

TEST_F(QuitRequest, ASaveUnderWayFinishesFirst) {
    start();
    startASave();
    runtime().requestQuit();
    EXPECT_FALSE(runtime().exitStatus()) << "it ended in the middle of the save";
    run().advance(app::QuitRequests::GRACE);
    EXPECT_EQ(runtime().exitStatus(), 0);
    EXPECT_TRUE(saved());
    EXPECT_FALSE(tools::SaveCommand::underWay());
}

TEST_F(QuitRequest, ASaveThatTakesTooLongIsCancelledCleanly) {
    start();
    const auto impatient = std::make_shared<app::QuitRequests>(0ms);
    impatient->install();
    startASave();
    runtime().requestQuit();
    EXPECT_EQ(runtime().exitStatus(), 0);
    run().settle();
    EXPECT_FALSE(saved());
    EXPECT_FALSE(files().exists(*catalog::Config::resolveMyOstrikDir("9")));
    EXPECT_FALSE(ui::loadingBox().visible());
}

TEST_F(QuitRequest, ClosingTheWindowAsksFirstWhileAPictureIsInTheEditor) {
    start();
    driver().tap("skip");
    driver().closeWindow();
    EXPECT_EQ(runtime().exitStatus(), 0) << "the gallery holds no work";

    restart();
    openThePicture();
    driver().closeWindow();
    driver().see(editor::LEAVE_QUESTION);
    driver().closeWindow();
    driver().tap("Cancel");
    driver().absent(editor::LEAVE_QUESTION);
    EXPECT_FALSE(runtime().exitStatus());
    EXPECT_TRUE(facade().hasMediator(editor::EditorMediator::NAME));

    // The back key answers Cancel; a logout does not ask.
    driver().closeWindow();
    driver().back();
    EXPECT_FALSE(runtime().exitStatus());
    runtime().requestQuit();
    EXPECT_EQ(runtime().exitStatus(), 0);

    // Over a screen of the host's own, which lies over the app, the question is still there to answer.
    restart();
    openThePicture();
    const auto hostScreen = stage().addChild(std::make_shared<Sprite>());
    hostScreen->graphics().drawRect({0, 0, double(stage().stageWidth()), double(stage().stageHeight())},
                                    SolidPaint{0xF5F6F8});
    driver().closeWindow();
    driver().tap("Exit");
    EXPECT_EQ(runtime().exitStatus(), 0);
}

TEST_F(QuitRequest, ClosingTheWindowDuringASaveLetsItFinishWithoutAsking) {
    start();
    startASave();
    runtime().requestQuit(QuitReason::WindowClosed);
    EXPECT_FALSE(ui::dialog().visible() && ui::dialog().info() == editor::LEAVE_QUESTION);
    run().advance(app::QuitRequests::GRACE);
    EXPECT_EQ(runtime().exitStatus(), 0);
    EXPECT_TRUE(saved());
}

TEST_F(QuitRequest, ASecondRequestEndsTheAppAtOnce) {
    start();
    startASave();
    runtime().requestQuit();
    runtime().requestQuit();
    EXPECT_EQ(runtime().exitStatus(), 0);
}

}  // namespace
}  // namespace varnelt::test
