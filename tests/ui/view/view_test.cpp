/*
 * Pins down the life of a `View`: the order of its draw, added, model and destroy hooks, and how
 * listeners, touches and snapshots behave around them. `Probe` notes each hook in a shared log
 * before it calls the base class, so the log shows the order in which the hooks begin. `Pad` does
 * the same job for panels, whose size is given and not measured.
 */
#include "ui/view/view.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "context/drawing/draw.h"
#include "mvc/actors.h"
#include "platform/input/touch.h"
#include "platform/time/tween.h"
#include "support/driver.h"
#include "support/ui/test_shell.h"

namespace varnelt::ui {
namespace {

using ::testing::ElementsAre;
using Log = std::vector<std::string>;

class Probe : public View {
public:
    Probe(Log& log, std::string name) : log_(log) {
        setName(std::move(name));
        // The half pixel shows the rounding: this measured width is reported as 100, while `Pad`,
        // given 99.5, reports 99.
        graphics().drawRect({0, 0, 99.5, 40}, SolidPaint{});
    }

    using View::cloneInSnapshot;

private:
    void note(const std::string& hook) { log_.push_back(name() + " " + hook); }
    void onDraw(bool propagate) override { note("draw"), View::onDraw(propagate); }
    void onAdded() override { note("added"), View::onAdded(); }
    void onModelAvailable() override { note("model"); }
    void onDestroy() override { note("destroy"), View::onDestroy(); }

    Log& log_;
};

/// Notes the bounds that `onBuild` sees, and holds the usual invisible touch area.
class Pad : public PanelView {
public:
    Pad(double width, double height) : PanelView(width, height) {}
    int builtWith = 0;

private:
    void onBuild() override {
        // Still `View::MEASURED` at this point: the width given to the constructor is not in force
        // until building is over.
        builtWith = boundsWidth();
        addChild(context::DrawSprite::drawRect());
    }
};

struct AnswerCommand : mvc::Command {
    // Answers within the request itself, so the model is there as soon as a view asks for it.
    void execute(const context::ViewModelRequest& request) {
        request.setModel(std::make_shared<context::ViewModel>(request.key));
    }
};

class ViewTest : public ::testing::Test {
protected:
    std::shared_ptr<Probe> probe(std::string name) { return make<Probe>(log, std::move(name)); }

    Log log;
    test::TestShell shell;
};

TEST_F(ViewTest, ChildrenAreDrawnAndAddedBeforeTheirParentAndModelsWaitForTheDraw) {
    context::Context::instance().facade().registerCommand<AnswerCommand>(context::REQUEST_IVMODEL);
    const auto root = probe("root");
    const auto child = root->addView(probe("child"));
    child->assignModel({"key"});
    // The model was assigned but not asked for, since nothing has been drawn yet.
    EXPECT_TRUE(log.empty());

    shell.show(root);
    EXPECT_THAT(log, ElementsAre("root draw", "child draw", "child added", "child model", "root added"));
    EXPECT_EQ(child->getWidth(), 100);

    log.clear();
    root->refreshModel();
    root->removed(true);
    shell.show(root);
    // Refreshing, taking off and showing again gives one model note in total and no second draw or
    // added hook.
    EXPECT_THAT(log, ElementsAre("child model"));
}

TEST_F(ViewTest, DestroyingAChildTakesItsSubtreeOnceButATopLevelViewLeavesItsChildren) {
    const auto root = shell.show(probe("root"));
    const auto panel = root->addView(probe("panel"));
    root->addView(probe("kept"));
    // Adds the same view to the panel twice. It must still be destroyed once only.
    panel->addView(panel->addView(probe("twice")));
    log.clear();

    panel->destroy();
    panel->destroy();
    // A view shown directly by the shell does not take its children along, so "kept" gets no
    // destroy note and is the one child left.
    root->destroy();
    EXPECT_THAT(log, ElementsAre("twice destroy", "panel destroy", "root destroy"));
    EXPECT_EQ(root->children().size(), 1u);
}

TEST_F(ViewTest, TheFirstListenerWinsAndMayCloseTheWholeScreen) {
    const std::size_t objects = Object::liveCount();
    // Raw pointers on purpose: a shared pointer held here would keep the views alive and spoil the
    // count at the end.
    View* screen = shell.show(probe("screen")).get();
    View* button = screen->addView(probe("button")).get();
    // The name is read after `close()` has destroyed the screen, so the view has to stay alive
    // until its own listener returns. Unlike `destroy()` on a top-level view, `close()` takes the
    // button with it.
    screen->listen(*button, PRESS, [&] { screen->close(), log.push_back("closed " + screen->name()); });
    screen->listen(*button, PRESS, [] { FAIL() << "a second listener is dropped"; });
    button->listen(stage(), RELEASE, [] { FAIL() << "a listener on the stage ends with its view"; });
    log.clear();

    test::Driver(shell).tap(Point{10, 10});
    EXPECT_THAT(log, ElementsAre("button destroy", "screen destroy", "closed screen"));
    EXPECT_EQ(Object::liveCount(), objects);
}

TEST_F(ViewTest, AnInactivePanelIsDimmedAndLetsTouchesThroughUntilItIsActiveAgain) {
    const auto pad = shell.show(make<Pad>(99.5, 10));
    EXPECT_EQ(pad->builtWith, View::MEASURED);
    EXPECT_EQ(pad->getWidth(), 99);
    int presses = 0;
    pad->addEventListener(PRESS, shell.pending([&] { ++presses; }));
    test::Driver driver(shell);

    // Ends active again to show that both the dimming and the loss of touches are undone. Only the
    // two active rounds count a press.
    for (const bool active : {true, false, true}) {
        pad->setActive(active);
        driver.tap(Point{5, 5});
        EXPECT_EQ(pad->colorTransform(), active ? ColorTransform{} : ColorTransform::multiply(0.3));
    }
    EXPECT_EQ(presses, 2);
}

TEST_F(ViewTest, ASnapshotOutlivesItsViewToFinishTheTransition) {
    const auto view = shell.show(probe("root"))->addView(probe("sheet"));
    view->setRotation(90);
    const auto picture = view->cloneInSnapshot();
    Tween::to(*picture, 0.4s, {.alpha = 0.5});
    // The tween belongs to the picture, so it must run on to 0.5 after the view is gone.
    view->destroy();
    shell.settle();

    EXPECT_TRUE(picture->onStage());
    // The bitmap holds the view unturned, 99.5 widened to 100. The picture carries the rotation,
    // which swaps the sides in its parent.
    EXPECT_EQ(picture->bitmapData().size(), (Size{100, 40}));
    EXPECT_EQ(picture->boundsInParent().size(), (Size{40, 100}));
    EXPECT_EQ(picture->alpha(), 0.5);
}

}  // namespace
}  // namespace varnelt::ui
