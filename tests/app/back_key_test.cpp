#include "app/back_key.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "context/back_key_handler.h"
#include "support/driver.h"
#include "support/ui/test_shell.h"
#include "ui/dialogs/dialogs.h"
#include "ui/dialogs/error_display.h"
#include "ui/dialogs/general_preloader.h"

namespace varnelt::app {
namespace {

constexpr const char* EXIT_QUESTION = "Do you wish to exit Varnelt? Any unsaved progress will be lost!";

struct Screen : mvc::Mediator {
    explicit Screen(std::string_view name) : Mediator(name) {}
};

struct CountingScreen : Screen, context::BackKeyHandler {
    using Screen::Screen;
    void onBackKey() override { ++keys; }
    int keys = 0;
};

class BackKey : public testing::Test {
protected:
    BackKey() {
        registerBackKey(shell.facade());
        shell.facade().registerProxy(std::make_shared<SystemProxy>());
    }

    template <class S = Screen>
    std::shared_ptr<S> open(std::string_view name) {
        const auto screen = std::make_shared<S>(name);
        shell.facade().registerMediator(screen);
        return screen;
    }
    bool isOpen(std::string_view name) const { return shell.facade().hasMediator(name); }

    test::TestShell shell;
    test::Driver driver{shell};
};

TEST_F(BackKey, ItExitsOnlyThroughTheQuestion) {
    driver.back();
    driver.see(EXIT_QUESTION);
    driver.back();
    driver.absent(EXIT_QUESTION);
    driver.back();
    driver.tap("Cancel");
    EXPECT_FALSE(runtime().exitStatus());

    driver.back();
    driver.tap("Exit");
    EXPECT_EQ(runtime().exitStatus(), 0);
}

TEST_F(BackKey, EachPressClosesOnlyTheTopmostThing) {
    for (const char* name : {"SelectTemplateMediator", "ImportCropMediator", "InstagramLoginMediator"}) open(name);
    ui::dialog().show("Notice");
    ui::loadingBox().show();

    driver.back();
    EXPECT_FALSE(isOpen("InstagramLoginMediator"));
    driver.back();
    EXPECT_TRUE(ui::loadingBox().visible() && ui::dialog().visible());
    ui::loadingBox().hide();
    driver.back();
    EXPECT_TRUE(!ui::dialog().visible() && isOpen("ImportCropMediator"));
    driver.back();
    EXPECT_TRUE(!isOpen("ImportCropMediator") && isOpen("SelectTemplateMediator"));
}

TEST_F(BackKey, ADialogMayAnswerItItself) {
    std::string answer;
    ui::dialog().ask("Sure?", {"Cancel:g", "OK"}, shell.pending([&](const std::string& button) { answer = button; }));
    driver.back();
    EXPECT_EQ(answer, "Cancel");

    ui::dialog().show("Stays", {}, shell.pending([&] { answer = "back"; }));
    driver.back();
    EXPECT_EQ(answer, "back");
    driver.see("Stays");
}

TEST_F(BackKey, FromTheMomentTheEditorOpensItNeverReachesTheGallery) {
    open("SelectTemplateMediator");
    ui::GeneralPreloader::show();
    driver.back();
    ui::GeneralPreloader::hide();
    open("EditorMediator");
    driver.back();

    const auto menu = open<CountingScreen>("MainMenuMediator");
    open("ContextHelpMediator");
    driver.back();
    EXPECT_FALSE(isOpen("ContextHelpMediator"));
    EXPECT_EQ(menu->keys, 0);
    driver.back();
    EXPECT_EQ(menu->keys, 1);
    EXPECT_TRUE(isOpen("MainMenuMediator") && isOpen("SelectTemplateMediator"));
}

TEST_F(BackKey, ItActsOnWhatLiesUnderTheErrorPopup) {
    open("HelpMediator");
    ui::ErrorDisplay::show(ui::ErrorDisplay::ERROR_SAVING);
    driver.back();
    driver.see("Error saving...");
    EXPECT_FALSE(isOpen("HelpMediator"));
}

}  // namespace
}  // namespace varnelt::app
