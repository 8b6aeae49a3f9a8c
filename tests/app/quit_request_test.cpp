#include "app/quit_requests.h"
#include "catalog/config.h"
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
        for (const char* label : {"Nosy Neighbours", "Template 4000"}) driver().tap(label);
        driver().tap(Target::image("gallery/template-square"));
        driver().tap("NEXT");
        facade().sendNotification(tools::SAVE_DIALOG_PREVIEW_SAVE, {"ZeVevuz_9", "9", false});
        ASSERT_TRUE(tools::SaveCommand::underWay());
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

TEST_F(QuitRequest, ASecondRequestEndsTheAppAtOnce) {
    start();
    startASave();
    runtime().requestQuit();
    runtime().requestQuit();
    EXPECT_EQ(runtime().exitStatus(), 0);
}

}  // namespace
}  // namespace varnelt::test
