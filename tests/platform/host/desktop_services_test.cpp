#include "platform/host/desktop_services.h"

#include <gtest/gtest.h>

#include "support/test_runtime.h"

namespace varnelt::test {
namespace {

TEST(DesktopLauncher, HandsTheDesktopNothingButWebAddressesAndFiles) {
    const TestRuntime run;
    const auto launcher = makeDesktopServices().launcher;
    for (const char* link : {"file:///etc/passwd", "/bin/sh", "--help", "javascript:alert(1)", "https:", ""}) {
        const auto opened = launcher->openLink(link);
        ASSERT_FALSE(opened) << link;
        EXPECT_EQ(opened.error().code, ErrorCode::Invalid) << link;
    }
    EXPECT_EQ(launcher->share(folders().home, "").error().code, ErrorCode::NotFound);
}

}  // namespace
}  // namespace varnelt::test
