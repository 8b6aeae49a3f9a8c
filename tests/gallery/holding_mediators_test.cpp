/*
 * Checks that two mediators which hold a view leave the facade when that view dispatches their own
 * closing event, and that the view comes off its parent as they go. A table pairs each mediator's
 * name with its event and a factory, so one loop runs the same steps for both, each pass in a
 * shell of its own. The second test reaches the same exit through the back key.
 */
#include <gtest/gtest.h>

#include <functional>

#include "app/back_key.h"
#include "editor/crop/crop_step.h"
#include "gallery/previews/previews.h"
#include "support/driver.h"
#include "support/ui/test_shell.h"

namespace varnelt::test {
namespace {

/// A mediator that leaves when its view raises an event.
struct Leaving {
    std::string_view name;
    // Compared by address in the test, so it has to point at the event constant itself and not at
    // a copy.
    const Event<>* leaveOn;
    std::function<std::shared_ptr<mvc::Mediator>(std::shared_ptr<ui::View>)> make;
};

const Leaving LEAVING[] = {
    {editor::CropMediator::NAME, &COMPLETE,
     [](auto view) { return std::make_shared<editor::CropMediator>(std::move(view)); }},
    {gallery::BigCutoutMediator::NAME, &gallery::BigCutoutMediator::CLOSE,
     [](auto view) { return std::make_shared<gallery::BigCutoutMediator>(std::move(view)); }},
};

TEST(HoldingMediators, LeaveOnTheirViewsEventOnlyAndTakeTheViewOffItsParent) {
    for (const Leaving& leaving : LEAVING) {
        TestShell shell;
        auto& facade = shell.facade();
        const auto view = shell.show(ui::make<ui::View>());
        facade.registerMediator(leaving.make(view));

        // Sends the event of the other row: CLOSE to the crop mediator, COMPLETE to the cutout
        // one. Neither may leave for it.
        view->dispatch(leaving.leaveOn == &COMPLETE ? gallery::BigCutoutMediator::CLOSE : COMPLETE);
        EXPECT_TRUE(facade.hasMediator(leaving.name)) << leaving.name;
        EXPECT_TRUE(view->parent()) << leaving.name;

        view->dispatch(*leaving.leaveOn);
        EXPECT_FALSE(facade.hasMediator(leaving.name)) << leaving.name;
        EXPECT_FALSE(view->parent()) << leaving.name;
        // Here the view is taken off and stays alive, unlike the child of a plain view further
        // down.
        EXPECT_FALSE(view->isDestroyed()) << leaving.name;

        // A parent view destroys what it lets go of.
        const auto parent = shell.show(ui::make<ui::View>());
        const auto child = parent->addView(ui::make<ui::View>());
        facade.registerMediator(leaving.make(child));
        child->dispatch(*leaving.leaveOn);
        EXPECT_FALSE(facade.hasMediator(leaving.name)) << leaving.name;
        EXPECT_TRUE(child->isDestroyed()) << leaving.name;
        EXPECT_TRUE(parent->children().empty()) << leaving.name;

        // Removed by name, it lets go of the view: a later event reaches no mediator.
        const auto again = shell.show(ui::make<ui::View>());
        facade.registerMediator(leaving.make(again));
        facade.removeMediator(leaving.name);
        EXPECT_FALSE(again->parent()) << leaving.name;
        EXPECT_FALSE(again->hasEventListener(*leaving.leaveOn)) << leaving.name;
    }
}

TEST(HoldingMediators, TheBackKeyTakesTheBigCutoutAway) {
    TestShell shell;
    Driver driver{shell};
    app::registerBackKey(shell.facade());
    shell.facade().registerProxy(std::make_shared<app::SystemProxy>(std::make_shared<app::SystemModel>()));
    const auto view = shell.show(ui::make<ui::View>());
    shell.facade().registerMediator(std::make_shared<gallery::BigCutoutMediator>(view));

    driver.back();
    EXPECT_FALSE(shell.facade().hasMediator(gallery::BigCutoutMediator::NAME));
    EXPECT_FALSE(view->parent());
    // The key press was used up by closing the cutout and did not go on to the question about
    // leaving the app.
    driver.absent("Do you wish to exit Varnelt? Any unsaved progress will be lost!");
}

}  // namespace
}  // namespace varnelt::test
