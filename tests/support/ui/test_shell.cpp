/*
 * Loads the resources, then builds the root layers on a new sprite of the stage, ready for views.
 */
#include "support/ui/test_shell.h"

namespace varnelt::test {

TestShell::TestShell(TestOptions options) : TestContext(std::move(options)) {
    loadResources();
    ui::buildRootLayers(*stage().addChild(std::make_shared<Sprite>()));
}

void TestShell::turnTo(Orientation orientation) {
    context().setOrientation(orientation);
    nextFrame();
}

}  // namespace varnelt::test
