#include "support/app/monkey.h"

#include <gtest/gtest.h>

namespace varnelt::test {
namespace {

/// By the device's name.
class Monkeying : public testing::TestWithParam<std::string> {};

/// A short run for every change; long ones are made by hand with varnelt-monkey. The run itself fails when the way
/// back to the create screen is lost or a saved picture does not open again.
TEST_P(Monkeying, LeavesAWayToCreateAndEverySavedPictureOpensAgain) {
    const MonkeyOutcome outcome =
        runMonkey({.device = *DeviceProfile::named(GetParam()), .seed = 20261229, .actions = 150});
    // Else it would only have been tapping at the gallery.
    EXPECT_TRUE(outcome.reached.contains("EditorView")) << testing::PrintToString(outcome.reached);
}

INSTANTIATE_TEST_SUITE_P(EveryDevice, Monkeying, testing::Values("phone", "desktop", "tablet"),
                         [](const auto& info) { return info.param; });

}  // namespace
}  // namespace varnelt::test
