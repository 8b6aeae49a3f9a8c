#include "app/back_key.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "context/back_key_handler.h"
#include "support/driver.h"
#include "support/ui/test_shell.h"
#include "ui/buttons/labelled_buttons.h"
#include "ui/dialogs/dialogs.h"
#include "ui/dialogs/error_display.h"
#include "ui/dialogs/general_preloader.h"

namespace varnelt::app {
namespace {

constexpr const char* EXIT_QUESTION = "Do you wish to exit Varnelt? Any unsaved progress will be lost!";

// Carries only a name, which is enough for the key's handling to find a screen and close it.
struct Screen : mvc::Mediator {
    explicit Screen(std::string_view name) : Mediator(name) {}
};

// Takes the name of the editor's menu and records the items chosen, so a test sets the type and
// then reads what the key selected.
struct MenuBar : Screen, context::BackKeyMenu {
    MenuBar() : Screen("MainMenuMediator") {}
    std::optional<int> currentType() const override { return type; }
    void selectItem(int id) override { items.push_back(id); }

    std::optional<int> type;
    std::vector<int> items;
};

class BackKey : public testing::Test {
protected:
    BackKey() {
        registerBackKey(shell.facade());
        shell.facade().registerProxy(std::make_shared<SystemProxy>(std::make_shared<SystemModel>()));
    }

    void open(std::string_view name) { shell.facade().registerMediator(std::make_shared<Screen>(name)); }
    bool isOpen(std::string_view name) const { return shell.facade().hasMediator(name); }

    test::TestShell shell;
    test::Driver driver{shell};
};

TEST(BackKeyOnEveryDevice, ADialogBlocksTapsBehindItAndTheKeyClosesIt) {
    for (const DeviceProfile& device : {PHONE, TABLET, DESKTOP}) {
        test::TestShell shell({.device = device});
        test::Driver driver{shell};
        registerBackKey(shell.facade());
        shell.facade().registerProxy(std::make_shared<SystemProxy>(std::make_shared<SystemModel>()));
        const auto behind = shell.show(ui::make<ui::RegularButton>("Behind"));
        int taps = 0;
        behind->addEventListener(ui::InteractiveViewEvent::CLICK, shell.pending([&] { ++taps; }));

        // With nothing else open the first press brings up the exit question, which has to swallow
        // the tap on the button behind it. The second press closes the question, and the same tap
        // then counts.
        driver.back();
        driver.tap("Behind");
        EXPECT_EQ(taps, 0) << device.name;
        driver.back();
        driver.absent(EXIT_QUESTION);
        driver.tap("Behind");
        EXPECT_EQ(taps, 1) << device.name;
    }
}

TEST_F(BackKey, ItExitsOnlyThroughTheQuestion) {
    driver.back();
    driver.see(EXIT_QUESTION);
    driver.back();
    driver.absent(EXIT_QUESTION);
    driver.back();
    driver.tap("Cancel");
    // No exit status is set yet, after one question closed by the key and another by Cancel.
    EXPECT_FALSE(runtime().exitStatus());

    driver.back();
    driver.tap("Exit");
    EXPECT_EQ(runtime().exitStatus(), 0);
}

TEST_F(BackKey, EachPressClosesOnlyTheTopmostThing) {
    // The last screen opened is the first to close, even with a dialog and a loading box showing.
    // After it the order is loading box, dialog, crop screen; the template screen stays.
    for (const char* name : {"SelectTemplateMediator", "ImportCropMediator", "InstagramLoginMediator"}) open(name);
    ui::dialog().show("Notice");
    ui::loadingBox().show();

    driver.back();
    EXPECT_FALSE(isOpen("InstagramLoginMediator"));
    driver.back();
    // The loading box has no button here, so it keeps the key and the dialog under it stays up
    // until the box is hidden.
    EXPECT_TRUE(ui::loadingBox().visible() && ui::dialog().visible());
    ui::loadingBox().hide();
    driver.back();
    EXPECT_TRUE(!ui::dialog().visible() && isOpen("ImportCropMediator"));
    driver.back();
    EXPECT_TRUE(!isOpen("ImportCropMediator") && isOpen("SelectTemplateMediator"));
}

TEST_F(BackKey, ADialogMayAnswerItItself) {
    std::string answer;
    // The key answers as the cancelling button does, and the answer is its label without the
    // suffix: "Cancel:g" arrives as "Cancel".
    ui::dialog().ask("Sure?", {"Cancel:g", "OK"}, shell.pending([&](const std::string& button) { answer = button; }));
    driver.back();
    EXPECT_EQ(answer, "Cancel");

    // Given a listener of its own, the dialog passes the press on and stays open; closing is left
    // to the listener.
    ui::dialog().show("Stays", {}, shell.pending([&] { answer = "back"; }));
    driver.back();
    EXPECT_EQ(answer, "back");
    driver.see("Stays");
}

TEST_F(BackKey, FromTheMomentTheEditorOpensItNeverReachesTheGallery) {
    open("SelectTemplateMediator");
    // The preloader covers the time before the editor's mediator exists. A press then must not
    // close the gallery screen underneath.
    ui::GeneralPreloader::show();
    driver.back();
    ui::GeneralPreloader::hide();
    open("EditorMediator");
    driver.back();

    const auto menu = std::make_shared<MenuBar>();
    shell.facade().registerMediator(menu);
    // The menu is registered but shows no type yet, so this press has nothing to select.
    driver.back();
    open("ContextHelpMediator");
    // Type 0 would select item 1 if the key reached the menu, so the empty list below proves that
    // the help screen took the press.
    menu->type = 0;
    driver.back();
    EXPECT_FALSE(isOpen("ContextHelpMediator"));
    EXPECT_TRUE(menu->items.empty());
    // Checked once at the end for all four presses: none closed the gallery or asked to exit.
    EXPECT_TRUE(isOpen("SelectTemplateMediator"));
    driver.absent(EXIT_QUESTION);
}

TEST_F(BackKey, InTheEditorItStepsBackOutOfTheMenuThatShows) {
    open("EditorMediator");
    const auto menu = std::make_shared<MenuBar>();
    shell.facade().registerMediator(menu);
    // Pairs a menu type with the item that the key must select. With type 13 showing, a press
    // selects item 25; types 20 and -15 select nothing.
    const std::pair<int, std::optional<int>> steps[] = {
        {0, 1},   {11, 1},  {12, 23}, {13, 25}, {14, 27},           {15, 31},
        {16, 32}, {17, 39}, {18, 33}, {19, 35}, {20, std::nullopt}, {-15, std::nullopt},
    };
    for (const auto& [type, item] : steps) {
        menu->type = type;
        // Cleared for each type so that the comparison covers one press and also catches an item
        // selected twice.
        menu->items.clear();
        driver.back();
        EXPECT_EQ(menu->items, item ? std::vector{*item} : std::vector<int>{}) << "menu type " << type;
    }

    // Type 17 selects item 39 in the table above; with the cutout screen open the press closes
    // that screen instead.
    menu->type = 17;
    menu->items.clear();
    open("OnlineCutoutBigMediator");
    driver.back();
    EXPECT_FALSE(isOpen("OnlineCutoutBigMediator"));
    EXPECT_TRUE(menu->items.empty());
}

// The error popup lies over every other box and screen: the key closes it alone. A loading box answers as its Cancel
// does, and one without a button keeps the key.
TEST_F(BackKey, TheErrorPopupAndTheLoadingBoxTakeTheKeyFirst) {
    open("HelpMediator");
    ui::dialog().show("Notice");
    ui::loadingBox().show("Working", {"Cancel"});
    std::vector<std::string> answers;
    ui::loadingBox().addEventListener(ui::ModalDialogEvent::BUTTON_CLICK,
                                      shell.pending([&](const std::string& button) { answers.push_back(button); }));
    ui::ErrorDisplay::show(ui::ErrorDisplay::ERROR_SAVING);
    driver.settle();
    driver.see("Error saving...");

    driver.back();
    driver.absent("Error saving...");
    // The press that closed the popup must not also reach the loading box's Cancel.
    EXPECT_TRUE(answers.empty());
    driver.back();
    EXPECT_EQ(answers, std::vector<std::string>{"Cancel"});
    // The listener stays on the shared box, so the box is hidden and shown anew without buttons to
    // try the other case.
    ui::loadingBox().hide();
    ui::loadingBox().show("Cannot stop");
    driver.back();
    EXPECT_TRUE(ui::loadingBox().visible() && ui::dialog().visible() && isOpen("HelpMediator"));
}

}  // namespace
}  // namespace varnelt::app
