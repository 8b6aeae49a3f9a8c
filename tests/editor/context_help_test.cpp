/*
 * Drives the help button and the paged help it opens through an editor on a test stage, by taps,
 * drags and notifications. Help extends the editor frame with the button's mediator and an ear on
 * four notifications, and builds the menu bar when a test first asks for a mode. A tap on the
 * button becomes a notification chosen by the bar's mode, and that notification makes the help's
 * mediator open a pager inside the current editor view. Tests therefore either tap or send the
 * notification themselves, settle the driver, and read the pager through the facade.
 */
#include "editor/help/context_help.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "editor/menu/main_menu_mediator.h"
#include "editor/menu/menu_type.h"
#include "editor_frame.h"
#include "ui/buttons/simple_image_button.h"

namespace varnelt::editor {
namespace {

using test::EditorFrame;
using V = MainMenuView;
using varnelt::test::Target;

class Help : public EditorFrame {
public:
    explicit Help(DeviceProfile device = PHONE, Orientation orientation = Orientation::Portrait)
        : EditorFrame(device, orientation) {
        // The base class has built the shell and registered the editor by now, so the facade and
        // the root that the button's mediator is made with both exist.
        facade().registerMediator(buttonMediator);
        for (const auto* note : {&CanvasHelpMediator::CANVAS_HELP, &CanvasHelpMediator::MASK_HELP,
                                 &CanvasHelpMediator::CUTOUT_HELP, &TEXT_INPUT_RESTORE_NATIVE}) {
            // Just these four names land in the ear, so an empty list means that none of them was
            // sent, not that the bus was quiet.
            ear.hear(facade(), *note);
        }
    }

    /// The bar, which the help button asks for the mode.
    void addMenu(int type) {
        // Both types are offered before showType asks for one of them; TYPE_MAIN is shown by the
        // tests without an offer here.
        offerMenuType(V::TYPE_POSITION_MASK_2,
                      {"POSITION YOUR IMAGE", {V::BACK_MASK, "CANCEL"}, StepSpec{V::COMMIT_MASK, "DONE"}});
        offerMenuType(V::TYPE_EDIT_TEXT, {"EDIT TEXT", {V::CANCEL_TEXT, "CANCEL"}, StepSpec{V::OK_TEXT, "DONE"}});
        // The bar and its mediator are made once. A later call switches the type of the same bar,
        // so a test can walk through several modes in one frame.
        if (!bar) {
            bar = root->addView(ui::make<MainMenuView>());
            facade().registerMediator(std::make_shared<MainMenuMediator>(bar));
        }
        bar->showType(type);
        driver.settle();
    }
    // Null while no help mediator is registered, so tests use this both to reach the open pager
    // and to check that none is open.
    std::shared_ptr<ContextHelpView> pager() const {
        const auto open = facade().retrieveMediator<ContextHelpMediator>();
        return open ? open->getViewComponent() : nullptr;
    }
    mvc::Facade& facade() const { return shell.facade(); }
    void tapHelp() { driver.tap(Target::image("editor/help-icon")); }

    std::shared_ptr<CanvasHelpMediator> buttonMediator = std::make_shared<CanvasHelpMediator>(*root);
    std::shared_ptr<MainMenuView> bar;
    test::Ear ear;
};

TEST(HelpButton, ATapAsksForTheHelpOfTheModeOnShow) {
    Help frame;
    frame.tapHelp();
    EXPECT_TRUE(frame.ear.heard.empty()) << "before the bar exists there is no mode";

    struct Case {
        int type;
        std::vector<std::string> heard;
    };
    // The text mode is the case with an empty list: the tap there sends none of the four
    // notifications.
    for (const Case& c : {Case{V::TYPE_MAIN, {"CanvasHelpMediatorCanvasHelp"}},
                          Case{V::TYPE_POSITION_MASK_2, {"CanvasHelpMediatorMaskHelp"}}, Case{V::TYPE_EDIT_TEXT, {}}}) {
        frame.addMenu(c.type);
        frame.ear.heard.clear();
        // Closes the help that the round before opened, so that each tap starts with none showing.
        // The ear is cleared before this, not after, so a restore notification sent by closing the
        // canvas or mask help would show up in the list and fail the check.
        frame.facade().removeMediator(ContextHelpMediator::NAME);
        frame.driver.settle();
        frame.tapHelp();
        EXPECT_EQ(frame.ear.heard, c.heard) << c.type;
    }
}

TEST(HelpButton, ItSitsInTheCornersItIsSentTo) {
    Help frame;
    const auto& button = *frame.buttonMediator->getViewComponent();
    const double margin = dp(10);
    Rect place = frame.driver.rectOf(button);
    EXPECT_NEAR(place.right(), stage().stageWidth() - margin, 1);
    EXPECT_NEAR(place.bottom(), stage().stageHeight() - margin, 1);

    frame.facade().sendNotification(CanvasHelpMediator::CUTOUT_POSITION);
    // The cutout position differs from the first in both directions: half the margin from the
    // right edge, and measured from the bar at the top instead of from the bottom.
    place = frame.driver.rectOf(button);
    EXPECT_NEAR(place.right(), stage().stageWidth() - dp(5), 1);
    EXPECT_NEAR(place.y, MainMenuView::menuHeight() + margin, 1);

    frame.facade().sendNotification(CanvasHelpMediator::HIDE);
    frame.driver.absent(Target::image("editor/help-icon"));
    // SHOW brings the button back and RESET_POSITION moves it from under the bar to the bottom;
    // the edge is checked after both.
    frame.facade().sendNotification(CanvasHelpMediator::SHOW);
    frame.facade().sendNotification(CanvasHelpMediator::RESET_POSITION);
    EXPECT_NEAR(frame.driver.rectOf(button).bottom(), stage().stageHeight() - margin, 1);
}

TEST(HelpButton, InLandscapeItStaysUprightInTheBottomRightCorner) {
    Help frame(PHONE, Orientation::Landscape);
    frame.facade().sendNotification(CanvasHelpMediator::RESET_POSITION);
    const Rect place = frame.driver.rectOf(*frame.buttonMediator->getViewComponent());
    EXPECT_NEAR(place.right(), stage().stageWidth() - dp(10), 1);
    EXPECT_NEAR(place.bottom(), stage().stageHeight() - dp(10), 1);
    EXPECT_NEAR(place.width, frame.buttonMediator->getViewComponent()->getWidth(), 1);
}

TEST(HelpButton, PlacedInPortraitItFollowsTheEditorIntoLandscape) {
    Help frame;
    // The same order as in the frame's constructor: the shell turns first, then the root lays
    // itself out for the new orientation. The button gets no notification of its own here, so it
    // has to move with the root.
    frame.shell.turnTo(Orientation::Landscape);
    frame.root->changeOrientation();
    const Rect place = frame.driver.rectOf(*frame.buttonMediator->getViewComponent());
    EXPECT_NEAR(place.right(), stage().stageWidth() - dp(10), 1);
    EXPECT_NEAR(place.bottom(), stage().stageHeight() - dp(10), 1);
}

class HelpPagerScreen : public testing::TestWithParam<test::Screen> {};

TEST_P(HelpPagerScreen, TheCanvasHelpOpensTurnsAndCloses) {
    const auto& [device, orientation] = GetParam();
    Help frame(device, orientation);
    frame.addMenu(V::TYPE_MAIN);
    // With settling left to the test, the picture at 80 ms catches the help halfway through its
    // opening. It is switched on again below, so that each swipe has come to rest before the index
    // is read.
    frame.driver.setAutoSettle(false);
    frame.tapHelp();
    frame.driver.wait(80ms);
    frame.shot("context-help-" + test::nameOf(GetParam()) + "-opening");
    frame.driver.settle();
    frame.driver.setAutoSettle(true);
    // This shared pointer keeps the view alive after its mediator is gone, which lets the end of
    // the test ask whether it was destroyed.
    const auto pager = frame.pager();
    ASSERT_TRUE(pager);
    EXPECT_TRUE(pager->visible());
    frame.shot("context-help-" + test::nameOf(GetParam()) + "-open");

    // A drag of a third of the page turns it; one past the last page settles back.
    const Rect onScreen = frame.driver.rectOf(*pager);
    const Point middle = onScreen.center();
    const bool turned = frame.landscape();
    // A positive share goes to the next page. In landscape the pages run along the stage's y axis,
    // so on a pager 400 high a share of 0.35 drags 140 down; in portrait the same share of the
    // width goes to the left.
    const auto swipe = [&](double share) {
        const double along = (turned ? onScreen.height : onScreen.width) * share;
        frame.driver.drag(middle, turned ? Point{middle.x, middle.y + along} : Point{middle.x - along, middle.y}, 1s);
    };
    swipe(0.35);
    EXPECT_EQ(pager->currentIndex(), 1);
    frame.shot("context-help-" + test::nameOf(GetParam()) + "-page2");
    swipe(-0.35);
    EXPECT_EQ(pager->currentIndex(), 0);
    // Already on page 0, so there is no page to turn to: the index stays and the scroll position
    // has to come back to exactly 0.
    swipe(-0.35);
    EXPECT_EQ(pager->currentIndex(), 0);
    EXPECT_DOUBLE_EQ(pager->scrollPosition(), 0);

    frame.driver.setAutoSettle(false);
    frame.driver.tap("close help");
    // The mediator goes with the tap itself, while the view stays for its closing movement and is
    // destroyed once that has settled.
    EXPECT_FALSE(frame.facade().hasMediator(ContextHelpMediator::NAME));
    frame.driver.wait(80ms);
    frame.shot("context-help-" + test::nameOf(GetParam()) + "-closing");
    frame.driver.settle();
    EXPECT_TRUE(pager->isDestroyed());
    frame.driver.absent("close help");
}

INSTANTIATE_TEST_SUITE_P(Devices, HelpPagerScreen, test::everyScreen(), test::testNameOf);

TEST(HelpPager, ASecondOpeningDoesNothingWhileOneShows) {
    Help frame;
    frame.addMenu(V::TYPE_MAIN);
    frame.facade().sendNotification(CanvasHelpMediator::CANVAS_HELP);
    const auto first = frame.pager();
    // A different notification that also asks for help. The same pointer shows that the first
    // pager was not replaced, and the count that no second one lies over it.
    frame.facade().sendNotification(LAYERS_PANEL_HELP_TAP);
    frame.driver.settle();
    EXPECT_EQ(frame.pager(), first);
    EXPECT_EQ(frame.driver.count(Target::view("varnelt::editor::ContextHelpView")), 1);
}

TEST(HelpPager, TheMaskHelpHasOnePageAndNoDots) {
    Help frame;
    frame.facade().sendNotification(CanvasHelpMediator::MASK_HELP);
    frame.driver.settle();
    const auto pager = frame.pager();
    ASSERT_TRUE(pager);
    EXPECT_EQ(pager->pageCount(), 1);
    const Point middle = frame.driver.rectOf(*pager).center();
    // Three widths a second over 0.6 of the width, longer and faster than the flick that turns a
    // page of the canvas help, so it is the single page that holds it.
    frame.driver.drag(middle, {middle.x - stage().stageWidth() * 0.6, middle.y}, 200ms);
    EXPECT_EQ(pager->currentIndex(), 0);
    EXPECT_DOUBLE_EQ(pager->scrollPosition(), 0);
}

TEST(HelpPager, AFlickTurnsThePageWhereAShortSlowDragDoesNot) {
    Help frame;
    frame.facade().sendNotification(CanvasHelpMediator::CANVAS_HELP);
    frame.driver.settle();
    const auto pager = frame.pager();
    const Point middle = frame.driver.rectOf(*pager).center();
    // Both drags cover the same fifth of the width, so speed alone decides: over 2 s it is a tenth
    // of a width a second, over 100 ms two widths a second.
    const double fifth = stage().stageWidth() / 5.0;
    frame.driver.drag(middle, {middle.x - fifth, middle.y}, 2s);
    EXPECT_EQ(pager->currentIndex(), 0);
    frame.driver.drag(middle, {middle.x - fifth, middle.y}, 100ms);
    EXPECT_EQ(pager->currentIndex(), 1);
    // A tap after the flick turns nothing: the speed starts from rest at every press.
    frame.driver.tap(middle);
    EXPECT_EQ(pager->currentIndex(), 1);
}

TEST(HelpPager, TheTextInputGetsItsFieldBackHoweverItsHelpCloses) {
    Help frame;
    // The second round also shows that the help opens again after it was closed by the button.
    for (const bool byBackKey : {false, true}) {
        frame.ear.heard.clear();
        frame.facade().sendNotification(TEXT_INPUT_HELP_TAP);
        frame.driver.settle();
        ASSERT_TRUE(frame.pager());
        EXPECT_EQ(frame.pager()->type(), ContextHelpView::TEXT_TYPE);
        // The back key removes the mediator, as the close button does.
        byBackKey ? frame.facade().removeMediator(ContextHelpMediator::NAME) : frame.driver.tap("close help");
        frame.driver.settle();
        // Exactly one restore for each closing; the ear was cleared at the start of the round.
        EXPECT_THAT(frame.ear.heard, testing::ElementsAre("TextInputMediatorRestoreNative"));
        EXPECT_FALSE(frame.pager());
    }
}

TEST(HelpPager, AHelpLeftOverFromAClosedEditorDoesNotKeepTheNextOneShut) {
    Help frame;
    frame.facade().sendNotification(CanvasHelpMediator::CANVAS_HELP);
    frame.driver.settle();
    // The editor closes under its help, which nobody removes.
    frame.facade().removeMediator(EditorMediator::NAME);
    const auto next = ui::make<EditorView>();
    frame.shell.show(next);
    frame.facade().registerMediator(std::make_shared<EditorMediator>(next));

    frame.facade().sendNotification(CanvasHelpMediator::CANVAS_HELP);
    ASSERT_TRUE(frame.pager());
    // A pager alone would prove nothing, as the one left over could still answer. Its parent shows
    // that it was opened in the new editor.
    EXPECT_EQ(frame.pager()->parentView(), next);
}

TEST(HelpPager, WithoutTheEditorNothingOpens) {
    Help frame;
    // The editor's view still stands on the stage; without its mediator the help finds no place to
    // open in.
    frame.facade().removeMediator(EditorMediator::NAME);
    frame.facade().sendNotification(CanvasHelpMediator::CANVAS_HELP);
    EXPECT_FALSE(frame.pager());
}

}  // namespace
}  // namespace varnelt::editor
