/*
 * Checks how an argument list becomes launch options: what stands when none is given, both ways to
 * write a value, and the error that a refused argument gives.
 */
#include "app/launch_options.h"

#include <gmock/gmock.h>

namespace varnelt::app {
namespace {

TEST(LaunchOptions, EachProgramHasItsOwnDefaultDeviceAndValuesComeInEitherForm) {
    EXPECT_EQ(parseLaunchOptions(Program::App, {})->device.name, "desktop");
    EXPECT_EQ(parseLaunchOptions(Program::Driver, {})->device.name, "phone");

    // The value runs from the first `=` to the end, so `--home=a=b` gives `a=b`.
    const auto options = parseLaunchOptions(Program::Driver, {"--home=a=b", "--device", "tablet", "--trace"});
    EXPECT_EQ(options->home, "a=b");
    EXPECT_EQ(options->device.name, "tablet");
    EXPECT_TRUE(options->trace);
}

TEST(LaunchOptions, AWrongOneIsNamed) {
    // The argument at fault comes first in each case, since the message is searched for
    // `arguments.front()`.
    const std::vector<std::string_view> cases[] = {
        {"--device"}, {"--device", "watch"}, {"--trace=no"}, {"--home", "/tmp"}, {"photo.jpg"}};
    for (const auto& arguments : cases) {
        const auto options = parseLaunchOptions(Program::App, arguments);
        ASSERT_FALSE(options) << arguments.front();
        EXPECT_THAT(options.error().message, testing::HasSubstr(arguments.front()));
    }
}

}  // namespace
}  // namespace varnelt::app
