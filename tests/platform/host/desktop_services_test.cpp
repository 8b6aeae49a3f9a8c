#include "platform/host/desktop_services.h"

#include <gtest/gtest.h>

#include "platform/image/codecs.h"
#include "platform/storage/file_system.h"
#include "support/test_runtime.h"

namespace varnelt::test {
namespace {

TEST(DesktopLauncher, HandsTheDesktopNothingButWebAddressesAndFiles) {
    TestRuntime run;
    const auto launcher = makeDesktopServices().launcher;
    std::vector<Result<void>> answers;
    const auto answer = [&] { return run.pending([&](const Result<void>& opened) { answers.push_back(opened); }); };
    for (const char* link : {"file:///etc/passwd", "/bin/sh", "--help", "javascript:alert(1)", "https:", ""}) {
        launcher->openLink(link, answer());
        EXPECT_TRUE(answers.empty()) << "answered inside the call";
        run.settle();
        ASSERT_EQ(answers.size(), 1u) << link;
        ASSERT_FALSE(answers[0]) << link;
        EXPECT_EQ(answers[0].error().code, ErrorCode::Invalid) << link;
        answers.clear();
    }
    EXPECT_EQ(launcher->share(folders().home, "").error().code, ErrorCode::NotFound);
    // Only pictures go to their default application: that of a script or a launcher would run it.
    for (const char* name : {"run.sh", "photo.jpg"}) {
        const Path file = folders().home / name;
        ASSERT_TRUE(files().writeAtomically(file, toBytes("#!/bin/sh\necho shared\n")));
        const auto shared = launcher->share(file, "");
        ASSERT_FALSE(shared) << name;
        EXPECT_EQ(shared.error().code, ErrorCode::Invalid) << name;
        // Nor does a file go to the file manager.
        launcher->showFolder(file, answer());
        run.settle();
        ASSERT_EQ(answers.size(), 1u) << name;
        EXPECT_EQ(answers[0].error().code, ErrorCode::NotFound) << name;
        answers.clear();
    }
}

// Off screen there is no clipboard that another program could read: the caller is told to show the folder instead.
TEST(DesktopLauncher, SharesNothingWhereThereIsNoClipboard) {
    const TestRuntime run;
    const Path photo = folders().home / "photo.jpg";
    const Result<BitmapData> red = BitmapData::opaque(8, 8, 0xFF0000);
    ASSERT_TRUE(red);
    const Result<Bytes> jpeg = encodeJpeg(*red, 90);
    ASSERT_TRUE(jpeg);
    ASSERT_TRUE(files().writeAtomically(photo, *jpeg));
    const auto shared = makeDesktopServices().launcher->share(photo, "");
    ASSERT_FALSE(shared);
    EXPECT_EQ(shared.error().code, ErrorCode::Unavailable);
}

}  // namespace
}  // namespace varnelt::test
