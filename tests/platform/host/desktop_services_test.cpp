#include "platform/host/desktop_services.h"

#include <gtest/gtest.h>

#include "platform/storage/file_system.h"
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
    // Only pictures go to their default application: that of a script or a launcher would run it.
    for (const char* name : {"run.sh", "photo.jpg"}) {
        const Path file = folders().home / name;
        ASSERT_TRUE(files().writeAtomically(file, toBytes("#!/bin/sh\necho shared\n")));
        const auto shared = launcher->share(file, "");
        ASSERT_FALSE(shared) << name;
        EXPECT_EQ(shared.error().code, ErrorCode::Invalid) << name;
    }
}

}  // namespace
}  // namespace varnelt::test
