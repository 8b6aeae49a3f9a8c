/*
 * Stands the editor's menu bar alone on a frame and checks its layout, its switching between types
 * and its lifetime. The tests ask for a type by notification, the mediator passes it to the view,
 * and a tapped step answers with its id under V::SELECT, which is recorded and not carried out. A
 * type has to be offered before it can be shown, so the frame offers them all first. Tests of
 * settled states go through show, which waits for the slide to end; tests of the slide itself send
 * the notification directly.
 */
#include <gtest/gtest.h>

#include "context/back_key_handler.h"
#include "editor/menu/main_menu_mediator.h"
#include "editor/menu/menu_type.h"
#include "editor/menu/step_buttons.h"
#include "editor_frame.h"
#include "platform/core/arithmetic.h"
#include "platform/time/tween.h"
#include "ui/view/image_view.h"
#include "ui/view/text_view.h"

namespace varnelt::editor {
namespace {

using test::EditorFrame;
using V = MainMenuView;

/// The types that other features offer, as they lay them out, so that every layout of the bar can be seen here.
void offerEveryType() {
    // A step is an id, a label and, where given, a picture. The id is what a tap sends, and it
    // need not match the label: EXIT sends GALLERY.
    offerMenuType(V::TYPE_POSITION_MASK,
                  {"POSITION YOUR IMAGE", {V::GALLERY, "EXIT"}, StepSpec{V::COMMIT_MASK, "NEXT"}});
    offerMenuType(V::TYPE_EDIT_TEXT,
                  {"EDIT TEXT", {V::CANCEL_TEXT, "CANCEL"}, StepSpec{V::OK_TEXT, "DONE", "editor/done-icon"}});
    offerMenuType(V::TYPE_TEXT_ISOLATION, {.first = {V::BACK_TEXT_ISOLATION, "BACK"},
                                           .second = StepSpec{V::DONE_TEXT_ISOLATION, "DONE"},
                                           .onlyZoom = true});
    // No second step, so this type has one button and one separator. The end cell's width is given
    // for each orientation, and the portrait test finds the separator at dp(90).
    offerMenuType(
        V::TYPE_CUTOUT_CREATE_NEW,
        {.title = "CREATE CUTOUT", .first = {V::CANCEL_CUTOUT_CREATE_NEW, ""}, .endCell = 90, .endCellLandscape = 130});
    offerMenuType(V::TYPE_CUTOUT_ADD_MORE, {.title = "UGC ONLINE GALLERY",
                                            .first = {V::CANCEL_CUTOUT_ADD_MORE, ""},
                                            .second = StepSpec{V::SEARCH_CUTOUT_ADD_MORE, "", "editor/search-button"},
                                            .endCell = 90,
                                            .endCellLandscape = 130});
    offerMenuType(V::TYPE_CUTOUT_DRAW, {.first = {V::CANCEL_CUTOUT_DRAW, "CANCEL"},
                                        .second = StepSpec{V::IMPORT_CUTOUT_DRAW, "DONE"},
                                        .extraButtons = true,
                                        .onlyZoom = true});
}

// Takes the payload of V::SELECT so that it can be registered for it. Registering replaces the
// command that was there, while listeners still hear the notification.
struct IgnoreItem : mvc::Command {
    void execute(const MenuItemChoice&) {}
};

// A plain object and not a test fixture, so that a test can build one for each device and
// orientation it needs.
class MenuBar : public EditorFrame {
public:
    explicit MenuBar(DeviceProfile device = PHONE, Orientation orientation = Orientation::Portrait)
        : EditorFrame(device, orientation) {
        // Must come before the first show, because asking for a type that nobody offered does
        // nothing.
        offerEveryType();
        // The bar alone: its ids are heard here, not carried out, so that EXIT asks nothing over the next tap.
        facade().registerCommand<IgnoreItem>(V::SELECT);
        root->addView(bar);
        facade().registerMediator(mediator);
        ear.hear(facade(), V::SELECT);
        // Keeps the id from the payload, which the name alone does not tell. The listener captures
        // this, so a MenuBar must stay where it was built.
        ear.listen(facade(), V::SELECT.event, [this](const MenuItemChoice& choice) { ids.push_back(choice.id); });
    }

    // Returns when the slide is over, so rectangles read afterwards are final ones.
    void show(int type) {
        facade().sendNotification(MainMenuMediator::SHOW_TYPE, {type});
        driver.settle();
    }
    // Needs a type on show, as it dereferences the current one. The reference stays with that type
    // and does not follow a later switch.
    MenuType& current() const { return *bar->currentMenu(); }
    Rect onScreen(const DisplayObject& object) const { return object.boundsIn(stage()); }

    // Declared before the mediator, whose initializer uses it.
    std::shared_ptr<MainMenuView> bar = ui::make<MainMenuView>();
    std::shared_ptr<MainMenuMediator> mediator = std::make_shared<MainMenuMediator>(bar);
    test::Ear ear;
    std::vector<int> ids;
};

// Touching edges count as inside.
bool inside(const Rect& inner, const Rect& outer) {
    return inner.x >= outer.x && inner.y >= outer.y && inner.right() <= outer.right() &&
           inner.bottom() <= outer.bottom();
}
bool overlap(const Rect& a, const Rect& b) {
    const Rect both = a.intersected(b);
    return both.width > 0.5 && both.height > 0.5;
}

// Carries just the device and orientation; the frame is built in the test's body from that
// parameter.
class MenuBarScreen : public testing::TestWithParam<test::Screen> {};

TEST_P(MenuBarScreen, EveryTypeKeepsItsButtonsInsideTheBarAndApart) {
    const auto& [device, orientation] = GetParam();
    MenuBar frame(device, orientation);
    // The bar's thickness: its height in portrait, but its width in landscape, where it stands
    // along the left edge.
    const double depth = MainMenuView::menuHeight();
    const Rect barOnScreen = frame.landscape() ? Rect{0, 0, depth, double(stage().stageHeight())}
                                               : Rect{0, 0, double(stage().stageWidth()), depth};
    // All on one frame, so each type after the first is measured as it stands after a switch from
    // the one before.
    for (const int type : {0, 11, 12, 13, 16, 17, 19}) {
        frame.show(type);
        frame.shot("menu-bar-" + test::nameOf(GetParam()) + "-type" + std::to_string(type));
        std::vector<Rect> seen;
        // Steps and tools are held in separate lists but share the bar, so they are measured
        // together.
        for (const auto& button : frame.current().buttons()) seen.push_back(frame.driver.rectOf(*button));
        for (const auto& button : frame.current().extraButtons()) seen.push_back(frame.driver.rectOf(*button));
        for (std::size_t i = 0; i < seen.size(); ++i) {
            // One unit of slack on each side for rounding.
            EXPECT_TRUE(inside(seen[i], barOnScreen.inflated(1, 1))) << "type " << type << " button " << i;
            // Starting after i compares each pair once and no button with itself.
            for (std::size_t j = i + 1; j < seen.size(); ++j) {
                EXPECT_FALSE(overlap(seen[i], seen[j])) << "type " << type << " buttons " << i << " and " << j;
            }
        }
        // Every step shows the id that its tap sends.
        for (const auto& button : frame.current().buttons()) {
            // Cleared for each button, so the check demands exactly one id from one tap. The type
            // stays on show throughout, since the id is not acted on.
            frame.ids.clear();
            frame.driver.tap(*button);
            EXPECT_EQ(frame.ids, std::vector{button->notification()}) << "type " << type;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Devices, MenuBarScreen, test::everyScreen(), test::testNameOf);

TEST(MenuBarLayout, LandscapeStandsTheStepsAtBothEndsOfTheLeftEdgeAndShortensTheTitle) {
    MenuBar frame(PHONE, Orientation::Landscape);
    frame.show(V::TYPE_POSITION_MASK);
    // The turned bar shows dots in place of the title.
    frame.driver.see("...");
    frame.driver.absent("POSITION YOUR IMAGE");
    const Rect exit = frame.driver.rectOf("EXIT");
    const Rect next = frame.driver.rectOf("NEXT");
    EXPECT_LT(exit.right(), MainMenuView::menuHeight());
    EXPECT_LT(exit.bottom(), stage().stageHeight() / 4);
    EXPECT_GT(next.y, stage().stageHeight() * 3 / 4);

    frame.show(V::TYPE_MAIN);
    const auto& tools = frame.current().extraButtons();
    // Stops the test before the indexes below could run past the end; with three tools, index 1 is
    // the middle one.
    ASSERT_EQ(tools.size(), 3u);
    // A column in the middle, in the order of the table.
    EXPECT_NEAR(frame.onScreen(*tools[1]).center().y, stage().stageHeight() / 2.0, 2);
    EXPECT_LT(frame.onScreen(*tools[0]).y, frame.onScreen(*tools[1]).y);
}

TEST(MenuBarLayout, TurnedEveryStepLabelIsSetInOneSizeWithinTheBar) {
    for (const DeviceProfile& device : {PHONE, TABLET, DESKTOP}) {
        MenuBar frame(device, Orientation::Landscape);
        std::vector<std::pair<std::string, Rect>> labels;
        // These types have steps with text. A step with an empty label would have no text to
        // measure.
        for (const int type : {V::TYPE_MAIN, V::TYPE_POSITION_MASK, V::TYPE_EDIT_TEXT, V::TYPE_TEXT_ISOLATION}) {
            frame.show(type);
            for (const auto& button : frame.current().buttons()) {
                const std::string& label = button->data().label;
                // Measured while its type is on show, because the next show replaces it.
                labels.emplace_back(label, frame.driver.rectOf(label));
            }
        }
        // The three offered types give two labels each, so the main type must add at least two.
        ASSERT_GE(labels.size(), 8u);
        for (const auto& [label, rect] : labels) {
            SCOPED_TRACE(std::string(device.name) + " " + label);
            // One common size is checked by holding each label's height against the first one's.
            EXPECT_NEAR(rect.height, labels.front().second.height, 1);
            EXPECT_LE(rect.right(), MainMenuView::menuHeight());
        }
    }
}

TEST(MenuBarLayout, PortraitTitleReadsInFullAndTheLoneStepHasOneSeparator) {
    MenuBar frame;
    frame.show(V::TYPE_CUTOUT_CREATE_NEW);
    frame.driver.see("CREATE CUTOUT");
    EXPECT_EQ(frame.current().buttons().size(), 1u);
    EXPECT_EQ(frame.current().separators().size(), 1u);
    // Its end cell is 90 dp here.
    EXPECT_EQ(frame.current().separators()[0]->x(), toInt(dp(90)));
}

TEST(MenuBarTypes, TheSameTypeAgainOnlyShowsAHiddenBar) {
    MenuBar frame;
    frame.show(V::TYPE_MAIN);
    frame.bar->hide();
    // Sent directly, because show would wait for any slide to finish and so hide it from the check
    // on tweening below.
    frame.facade().sendNotification(MainMenuMediator::SHOW_TYPE, {V::TYPE_MAIN});
    EXPECT_TRUE(frame.bar->visible());
    EXPECT_FALSE(Tween::isTweening(frame.current()));
}

TEST(MenuBarTypes, ATypeShownAgainIsTheSameOneWithItsMarkAndItsDimming) {
    MenuBar frame;
    frame.show(V::TYPE_MAIN);
    // Kept to compare the pointer later: coming back must give this same object, not a new one
    // built alike.
    const auto main = frame.bar->currentMenu();
    frame.facade().sendNotification(MainMenuMediator::SELECT_MENU, {V::SAVE});
    frame.facade().sendNotification(MainMenuMediator::PANE_ZOOM_TOGGLE);
    frame.show(V::TYPE_EDIT_TEXT);
    frame.show(V::TYPE_MAIN);
    EXPECT_EQ(frame.bar->currentMenu(), main);
    ASSERT_TRUE(main->selected());
    // The mark is held as a more general type, so the cast is needed to read its id.
    EXPECT_EQ(std::dynamic_pointer_cast<StepButton>(main->selected())->notification(), V::SAVE);
    EXPECT_TRUE(main->onlyZoomToggled());

    // An id of 0 takes the mark away.
    frame.facade().sendNotification(MainMenuMediator::SELECT_MENU, {0});
    EXPECT_FALSE(main->selected());
}

TEST(MenuBarTypes, TwoSwitchesWithinTheSlideEndWithOnlyTheLastInPlace) {
    MenuBar frame;
    frame.show(V::TYPE_MAIN);
    const auto main = frame.bar->currentMenu();
    // Neither switch settles: the main type is called back 200 ms into its own way out, while the
    // first slide is still moving it.
    frame.facade().sendNotification(MainMenuMediator::SHOW_TYPE, {V::TYPE_EDIT_TEXT});
    frame.driver.wait(200ms);
    const auto text = frame.bar->currentMenu();
    frame.facade().sendNotification(MainMenuMediator::SHOW_TYPE, {V::TYPE_MAIN});
    frame.driver.wait(100ms);
    frame.driver.settle();
    // Anything left over from the first slide would show in one of these three: a faded, hidden or
    // shifted main type.
    EXPECT_EQ(main->alpha(), 1);
    EXPECT_TRUE(main->visible());
    EXPECT_EQ(main->x(), 0);
    EXPECT_FALSE(text->visible());
    EXPECT_EQ(frame.bar->currentType(), V::TYPE_MAIN);
}

TEST(MenuBarTypes, TheOutgoingTypeTakesNoTapsWhileItSlidesAway) {
    MenuBar frame;
    frame.show(V::TYPE_POSITION_MASK);
    // The centre of NEXT, despite the variable's name, read before the switch while the step is at
    // rest.
    const Point exit = frame.driver.rectOf("NEXT").center();
    // Otherwise the driver would let the slide finish before tapping, and no outgoing type would
    // be left to tap.
    frame.driver.setAutoSettle(false);
    // This type has a single step, at the other end, so an id heard from NEXT's place could come
    // only from the outgoing type.
    frame.facade().sendNotification(MainMenuMediator::SHOW_TYPE, {V::TYPE_CUTOUT_CREATE_NEW});
    frame.driver.wait(50ms);
    frame.ids.clear();
    // Where NEXT was, the outgoing type still shows faintly.
    frame.driver.tap(exit);
    EXPECT_TRUE(frame.ids.empty());
}

TEST(MenuBarTypes, StepsTakeTapsBesideTheirPicturesAlsoAfterALayOut) {
    MenuBar frame;
    frame.show(V::TYPE_MAIN);
    for (int layout = 0; layout < 2; ++layout) {
        const Rect exit = frame.driver.rectOf("EXIT");
        frame.ids.clear();
        // Beyond the drawn step by 15% of its width: for one 40 wide, 6 units past its right edge.
        // The whole cell has to answer, not just the picture.
        frame.driver.tap(Point{exit.right() + exit.width * 0.15, exit.center().y});
        EXPECT_EQ(frame.ids, std::vector{int(V::GALLERY)}) << layout;
        // Lays the bar out anew for the second pass, which measures EXIT again because it may have
        // moved.
        frame.bar->changeOrientation();
    }
}

TEST(MenuBarTypes, PanZoomDimsEverythingButItselfAndTogglesBack) {
    MenuBar frame;
    frame.show(V::TYPE_MAIN);
    auto& main = frame.current();
    main.panZoomToggle();
    for (const auto& button : main.buttons()) EXPECT_EQ(button->alpha(), 0.2);
    for (const auto& separator : main.separators()) EXPECT_EQ(separator->alpha(), 0.2);
    for (const auto& tool : main.extraButtons()) {
        // The tool that switches the mode off must stay bright and usable.
        EXPECT_EQ(tool->alpha(), tool->notification() == V::EXTRA_PAN_ZOOM ? 1 : 0.2);
    }
    frame.ids.clear();
    // A dimmed step sends nothing, so the tool's id is the only one heard after both taps.
    frame.driver.tap("EXIT");
    frame.driver.tap(varnelt::test::Target::image("editor/pan-zoom-button"));
    EXPECT_EQ(frame.ids, std::vector{int(V::EXTRA_PAN_ZOOM)});

    // The tap on the tool merely sent its id, so the mode is still on and this call ends it.
    main.panZoomToggle();
    frame.ids.clear();
    frame.driver.tap("EXIT");
    EXPECT_EQ(frame.ids, std::vector{int(V::GALLERY)});
    for (const auto& button : main.buttons()) EXPECT_EQ(button->alpha(), 1);
}

TEST(MenuBarTypes, TheBackKeySeesNoTypeBeforeTheFirstAndThenSteps) {
    MenuBar frame;
    // The same mediator, seen through the interface that the back key uses.
    context::BackKeyMenu& menu = *frame.mediator;
    EXPECT_FALSE(menu.currentType());
    frame.facade().sendNotification(MainMenuMediator::SHOW_TYPE, {42});
    EXPECT_FALSE(menu.currentType()) << "a type that nobody offered is ignored";
    frame.show(V::TYPE_EDIT_TEXT);
    EXPECT_EQ(menu.currentType(), V::TYPE_EDIT_TEXT);
    // Sends the id just as a tap on the step would.
    menu.selectItem(V::CANCEL_TEXT);
    EXPECT_EQ(frame.ids, std::vector{int(V::CANCEL_TEXT)});
}

TEST(MenuBarTypes, RemovingTheMediatorTakesTheBarAndItsTypes) {
    MenuBar frame;
    frame.show(V::TYPE_MAIN);
    // Weak pointers, so that watching the two does not keep them alive.
    const std::weak_ptr<MenuType> main = frame.bar->currentMenu();
    const std::weak_ptr<MainMenuView> bar = frame.bar;
    // The root view holds the bar as well, so the bar can expire only if the removal also takes it
    // off there. The frame's own two pointers are dropped next.
    frame.facade().removeMediator(MainMenuMediator::NAME);
    frame.mediator.reset();
    frame.bar.reset();
    EXPECT_TRUE(bar.expired());
    EXPECT_TRUE(main.expired());
}

}  // namespace
}  // namespace varnelt::editor
