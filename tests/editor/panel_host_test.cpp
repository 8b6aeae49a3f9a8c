/*
 * Drives the host of the editor's lower panels through mediator notifications and checks which
 * panels it keeps, how it lays them out and how it moves. PanelHost offers fake panels and a model
 * for them, opens the model map, and only then adds the host and registers its mediator. A
 * selection travels from the facade to the mediator and the host, and the fakes record the effects
 * in a log reached through a global pointer. Most checks follow a settle; those about motion turn
 * automatic settling off and advance the time by hand.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "context/drawing/draw.h"
#include "editor/panels/modal_panel.h"
#include "editor/panels/secondary_menu_mediator.h"
#include "editor/view_models/view_model_map.h"
#include "editor_frame.h"
#include "platform/core/arithmetic.h"
#include "ui/buttons/labelled_buttons.h"
#include "ui/view/text_view.h"

namespace varnelt::editor {
namespace {

using P = MenuPanelView;
using test::EditorFrame;

/// What the host did to its panels.
struct PanelLog {
    int built = 0;
    int refreshed = 0;
    std::vector<int> subMenus;
};
// The panels are made by builders held in a singleton, so they find the log here rather than
// through an argument. One PanelHost at a time may live: a second would take the pointer over and
// clear it on its way out.
PanelLog* panelLog = nullptr;

/// A panel that labels itself and counts what happens to it.
class FakePanel : public ui::PanelView, public ISecondaryPanel {
public:
    FakePanel(std::string name, double width, double height) : PanelView(width, height), name_(std::move(name)) {
        ++panelLog->built;
    }
    void selectSubMenu(int id) override { panelLog->subMenus.push_back(id); }

protected:
    void onDraw(bool propagate) override {
        const bool landscape = context::Context::instance().isLandscape();
        // Added before the base class draws, so that it is already a child by then. Its text is
        // what the driver looks a panel up by.
        const auto button = addView(ui::make<ui::RegularButton>(name_, dp(landscape ? 120 : 260)));
        ui::PanelView::onDraw(propagate);
        // As real panels do, it stands upright from the far end of the area.
        if (landscape) button->setRotation(90);
    }
    /// The host asks for the model each time it shows the panel.
    void onModelAvailable() override { ++panelLog->refreshed; }

private:
    std::string name_;
};

struct AnyModel : ViewModelBuilder {
    std::shared_ptr<context::ViewModel> build() override { return std::make_shared<context::ViewModel>(key()); }
};

template <int Id>
void offerFake(const char* name) {
    // The builder stays in the singleton and captures the pointer, not the text, so the name must
    // outlive it; the string literals passed here do.
    Panels::instance().offer(Id, [name](double width, double height) {
        auto panel = ui::make<FakePanel>(name, width, height);
        // This key matches the one AnyModel is offered under in PanelHost; with another key the
        // panel would get no model and the refresh count would stay still.
        panel->assignModel({"FakePanel"});
        return panel;
    });
}

class PanelHost : public EditorFrame {
public:
    explicit PanelHost(DeviceProfile device = PHONE, Orientation orientation = Orientation::Portrait)
        : EditorFrame(device, orientation) {
        panelLog = &log;
        offerFake<P::EDIT_TEXT>("TEXT PANEL");
        offerFake<P::OVERLAYS>("OVERLAYS GALLERY");
        offerFake<P::EDIT_STAMP>("STAMP PANEL");
        offerFake<P::EDIT_FRAME>("FRAME PANEL");
        offerFake<P::CUTOUT>("CUTOUT BRUSHES");
        offerViewModelBuilder<AnyModel>({"FakePanel"});
        // A closed map answers nobody, so it opens before the first selection can make a panel ask
        // for its model.
        ViewModelMap::instance().open();
        root->addView(host);
        facade().registerMediator(std::make_shared<SecondaryMenuMediator>(host));
    }
    ~PanelHost() { panelLog = nullptr; }

    // Settles after the notification, so the caller sees the end of the motion. A test that looks
    // at the middle of one sends the notification itself.
    void select(int id) {
        facade().sendNotification(SecondaryMenuMediator::SELECT_PANEL, {id});
        driver.settle();
    }
    // Gives a reference to the host's own pointer, which changes with the selection. Tests that
    // compare panels copy it first, which also keeps a dropped panel alive long enough to ask
    // whether it was destroyed.
    const std::shared_ptr<ui::View>& panel() const { return host->menuPanel().panel(); }

    PanelLog log;
    std::shared_ptr<SecondaryMenuView> host = ui::make<SecondaryMenuView>();
};

TEST(PanelHostCache, PanelsOfOneHeightAreKeptAndAnotherHeightStartsAfresh) {
    PanelHost frame;
    EXPECT_FALSE(frame.host->visible()) << "it waits below the screen";
    frame.select(P::EDIT_STAMP);
    const auto stamp = frame.panel();
    frame.select(P::EDIT_FRAME);
    // Only the growth from here on matters, so the test does not depend on how often building a
    // panel asks for the model.
    const int refreshed = frame.log.refreshed;
    frame.select(P::EDIT_STAMP);
    EXPECT_EQ(frame.panel(), stamp);
    EXPECT_EQ(frame.log.built, 2);
    EXPECT_EQ(frame.log.refreshed, refreshed + 1);

    frame.select(P::EDIT_STAMP);
    EXPECT_EQ(frame.log.built, 2) << "the current id again only asks for the model";
    EXPECT_EQ(frame.log.refreshed, refreshed + 2);

    // The gallery has another height, so the kept panels go. It is the third panel built, and the
    // stamp panel, no longer kept, is built again as the fourth.
    frame.select(P::OVERLAYS);
    frame.select(P::EDIT_STAMP);
    EXPECT_NE(frame.panel(), stamp);
    EXPECT_TRUE(stamp->isDestroyed());
    EXPECT_EQ(frame.log.built, 4);
}

TEST(PanelHostCache, TheCutoutPanelIsBuiltAfreshAfterAnyOtherIdAndTheOldOneGoes) {
    PanelHost frame;
    frame.select(P::CUTOUT);
    const auto first = frame.panel();
    // No other panel is shown in between, yet the id changes, and that is enough for the cutout
    // panel to be rebuilt. The stamp panel above survives such a change as long as the height
    // stays the same.
    frame.select(P::NONE);
    EXPECT_TRUE(first->visible()) << "it leaves with the host, which hides after no panel";
    EXPECT_EQ(frame.panel(), first) << "an id without a panel leaves the last one current";
    frame.select(P::CUTOUT);
    EXPECT_NE(frame.panel(), first);
    EXPECT_TRUE(first->isDestroyed());
}

TEST(PanelHostCache, SubMenusReachOnlyAPanelThatTakesThem) {
    PanelHost frame;
    // Sent while there is no panel: it is dropped rather than saved for the next one, so the log
    // ends with 3 alone.
    frame.facade().sendNotification(SecondaryMenuMediator::SELECT_SUB_MENU, {1});
    frame.select(P::OVERLAYS);
    frame.facade().sendNotification(SecondaryMenuMediator::SELECT_SUB_MENU, {3});
    EXPECT_THAT(frame.log.subMenus, testing::ElementsAre(3));
}

TEST(PanelHostLayout, HeightsAndTheTabFollowTheId) {
    PanelHost frame;
    struct Case {
        int id;
        double height;
        bool tab;
    };
    // One host walks through all the cases, so each also checks the change from the one before,
    // such as the tab returning after the gallery hid it. The tab cannot be derived from the
    // height: at 160 EDIT_TEXT has it and FACE does not.
    for (const Case& c : {Case{P::EDIT_TEXT, 160, true}, Case{P::OVERLAYS, 440, false}, Case{P::CUTOUT, 220, true},
                          Case{P::FACE, 160, false}, Case{P::CALLOUTS, 160, true}, Case{P::CALLOUTS_MODAL, 300, false},
                          Case{P::CALLOUT_EDIT_COLOR, 358, false}, Case{P::CUTOUT_EDIT_COLOR, 250, false},
                          Case{P::EDIT_STAMP_SHADOW, 160, false}, Case{P::EDIT_TEXT_SHADOW, 160, true}}) {
        frame.select(c.id);
        EXPECT_DOUBLE_EQ(frame.host->backgroundHeight(), dp(c.height)) << c.id;
        EXPECT_EQ(frame.host->arrowButton()->visible(), c.tab) << c.id;
        // The host's top edge lies its own height above the editor's bottom, so a taller panel
        // starts higher up.
        EXPECT_DOUBLE_EQ(frame.host->y(), editorHeight() - dp(c.height)) << c.id;
        EXPECT_EQ(frame.host->menuPanel().getHeight(), roundHalfUp(dp(c.height) - 2 * SecondaryMenuView::menuOffset()));
    }
}

TEST(PanelHostLayout, InLandscapeTheOverlaysGalleryLeavesRoomForTheStrip) {
    PanelHost frame(PHONE, Orientation::Landscape);
    frame.select(P::OVERLAYS);
    // What is left of the stage's height after the strip's 144 dp. The gallery uses it both as its
    // position and, less the two offsets, as its width.
    const double length = stage().stageHeight() - dp(144);
    EXPECT_DOUBLE_EQ(frame.host->menuPanel().x(), length);
    EXPECT_EQ(frame.host->menuPanel().getWidth(), toInt(length - 2 * SecondaryMenuView::menuOffset()));
    frame.select(P::EDIT_STAMP);
    EXPECT_EQ(frame.host->menuPanel().getWidth(), toInt(SecondaryMenuView::menuWidth()));
    // The position is the far end of a centred panel. With a stage height of 1000 and a menu width
    // of 800, the margin is 100 and x is 900, from where the panel reaches back to 100.
    EXPECT_DOUBLE_EQ(frame.host->menuPanel().x(),
                     stage().stageHeight() - halve(stage().stageHeight() - SecondaryMenuView::menuWidth()));
}

TEST(PanelHostMotion, TheTabCollapsesToAnEdgeAndExpandsAgain) {
    PanelHost frame;
    frame.select(P::EDIT_TEXT);
    const double shown = frame.host->y();
    frame.driver.tap(*frame.host->arrowButton());
    // Collapsed, 10 dp of the host stay above the editor's bottom, and a selected tab stands for
    // this state.
    EXPECT_EQ(frame.host->y(), roundHalfUp(editorHeight() - dp(10)));
    EXPECT_TRUE(frame.host->arrowButton()->isSelected());
    frame.driver.tap(*frame.host->arrowButton());
    EXPECT_EQ(frame.host->y(), shown);
    EXPECT_FALSE(frame.host->arrowButton()->isSelected());

    // Collapsed before a hide, the host comes back in full with the tab as it was.
    frame.driver.tap(*frame.host->arrowButton());
    frame.facade().sendNotification(SecondaryMenuMediator::HIDE);
    // Follows the hide with no settle between, so the later request has to win. SHOW restores the
    // position but leaves the tab selected; OPEN below is what clears it.
    frame.facade().sendNotification(SecondaryMenuMediator::SHOW);
    frame.driver.settle();
    EXPECT_EQ(frame.host->y(), shown);
    EXPECT_TRUE(frame.host->arrowButton()->isSelected());
    frame.facade().sendNotification(SecondaryMenuMediator::OPEN);
    frame.driver.settle();
    EXPECT_EQ(frame.host->y(), shown);
    EXPECT_FALSE(frame.host->arrowButton()->isSelected());
}

TEST(PanelHostMotion, AHideEndsInvisibleAndTheToggleWaitsForAFullShow) {
    PanelHost frame;
    frame.select(P::EDIT_TEXT);
    frame.driver.setAutoSettle(false);
    frame.facade().sendNotification(SecondaryMenuMediator::SELECT_PANEL, {P::NONE});
    frame.facade().sendNotification(SecondaryMenuMediator::HIDE);
    frame.driver.wait(100ms);
    EXPECT_TRUE(frame.host->visible()) << "until the fade is over";
    // Had the toggle acted during the fade, it would have turned the host invisible at once, as it
    // does after the full show further down.
    frame.facade().sendNotification(SecondaryMenuMediator::VISIBILITY_TOGGLE);
    EXPECT_TRUE(frame.host->visible());
    frame.driver.wait(300ms);
    EXPECT_FALSE(frame.host->visible());

    frame.facade().sendNotification(SecondaryMenuMediator::SHOW);
    frame.driver.wait(400ms);
    frame.facade().sendNotification(SecondaryMenuMediator::VISIBILITY_TOGGLE);
    EXPECT_FALSE(frame.host->visible());
    frame.facade().sendNotification(SecondaryMenuMediator::VISIBILITY_TOGGLE);
    EXPECT_TRUE(frame.host->visible());
}

TEST(PanelHostMotion, AHiddenHostLetsTapsThroughToTheCanvas) {
    PanelHost frame;
    int canvasTaps = 0;
    // The final 0 puts the canvas beneath the host, which is already in the root. On top, it would
    // take the first tap itself.
    const auto canvas = frame.root->addView(ui::make<ui::SpriteView>(context::DrawSprite::drawRect(
                                                {0, 0, double(stage().stageWidth()), double(stage().stageHeight())})),
                                            0);
    canvas->listen(canvas->sprite(), CLICK, [&] { ++canvasTaps; });
    frame.select(P::EDIT_TEXT);
    const Point onHost{stage().stageWidth() / 2.0, stage().stageHeight() - dp(20)};
    frame.driver.tap(onHost);
    EXPECT_EQ(canvasTaps, 0);
    frame.facade().sendNotification(SecondaryMenuMediator::HIDE);
    frame.driver.settle();
    frame.driver.tap(onHost);
    EXPECT_EQ(canvasTaps, 1);
}

/// A pop-up as the panels open them: as wide as the screen, over the panel area.
class Popup : public ModalPanel {
public:
    using ModalPanel::ModalPanel;

protected:
    void onDraw(bool propagate) override {
        addView(ui::make<ui::TextView>("OPACITY", ui::TextStyle{.size = dp(30)}))->setPosition(dp(30), dp(30));
        ModalPanel::onDraw(propagate);
    }
};

TEST(PanelHostPopups, APopupClosesOnTheFirstTapOutsideItOnly) {
    PanelHost frame;
    frame.select(P::EDIT_TEXT);
    auto& area = frame.host->menuPanel();
    const auto popup = area.addView(ui::make<Popup>(stage().stageWidth(), dp(160)));
    // The popup's x counts from the area, so the area's own offset is taken back: at 30, the popup
    // goes to -30.
    popup->setX(-area.x());
    int closes = 0;
    popup->listen(*popup, ModalPanel::CLOSE, [&] { ++closes; });

    frame.driver.tap("OPACITY");
    EXPECT_EQ(closes, 0);
    // Near the top of the screen, well clear of the popup. The second tap at the same point must
    // not raise CLOSE again.
    frame.driver.tap(Point{dp(40), dp(200)});
    frame.driver.tap(Point{dp(40), dp(200)});
    EXPECT_EQ(closes, 1);
}

class PanelHostScreen : public testing::TestWithParam<test::Screen> {};

TEST_P(PanelHostScreen, APanelSlidesUpIntoPlace) {
    const auto& [device, orientation] = GetParam();
    PanelHost frame(device, orientation);
    // The first panel of another height than the host's jumps into place; from then on a panel slides.
    frame.select(P::EDIT_STAMP);
    frame.facade().sendNotification(SecondaryMenuMediator::HIDE);
    frame.driver.settle();
    frame.driver.setAutoSettle(false);
    // Selecting a panel also brings a hidden host back. The id and height are unchanged, so this
    // time it slides, and 60 ms catches it on the way.
    frame.facade().sendNotification(SecondaryMenuMediator::SELECT_PANEL, {P::EDIT_STAMP});
    frame.driver.wait(60ms);
    const double halfway = frame.host->y();
    frame.shot("panel-host-" + test::nameOf(GetParam()) + "-sliding");
    frame.driver.settle();
    frame.shot("panel-host-" + test::nameOf(GetParam()) + "-shown");
    // y grows downwards, so a host still rising has the larger value.
    EXPECT_GT(halfway, frame.host->y());
    EXPECT_DOUBLE_EQ(frame.host->y(), editorHeight() - frame.host->backgroundHeight());
    // The panel lies inside the screen.
    const Rect screen{0, 0, double(stage().stageWidth()), double(stage().stageHeight())};
    const Rect panel = frame.driver.rectOf("STAMP PANEL");
    EXPECT_TRUE(screen.contains(panel.center()));
}

INSTANTIATE_TEST_SUITE_P(Devices, PanelHostScreen, test::everyScreen(), test::testNameOf);

}  // namespace
}  // namespace varnelt::editor
