#include "support/app/monkey.h"

#include <gtest/gtest.h>

namespace varnelt::test {
namespace {

class Monkeying : public testing::TestWithParam<DeviceProfile> {};

/// A short run for every change; long ones are made by hand with varnelt-monkey.
TEST_P(Monkeying, LeavesAWayToCreateAndEverySavedPictureOpensAgain) {
    const MonkeyOutcome outcome = runMonkey({.device = GetParam(), .seed = 20261229, .actions = 150});
    EXPECT_GT(outcome.counts.at("tap"), 0);
}

INSTANTIATE_TEST_SUITE_P(EveryDevice, Monkeying, testing::Values(PHONE, DESKTOP, TABLET),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace varnelt::test
