/*
 * Compares the counts of live objects, callbacks and bitmaps before the first start with those
 * after the last stop, across a restart that a stored file has to outlive.
 */
#include "support/app/app_test.h"

namespace varnelt::test {
namespace {

using Restart = AppTest;

TEST_F(Restart, NothingOfOneRunIsLeftForTheNextButItsHome) {
    // What is alive before `start()` is the baseline, so the counts need not be zero.
    const auto objects = Object::liveCount();
    const auto callbacks = Object::liveCallbackCount();
    const auto bitmaps = BitmapData::liveCount();
    start();
    ASSERT_TRUE(files().writeAtomically(storage() / "note", asBytes("kept")));

    restart();
    driver().absent("Varnelt could not start.");
    EXPECT_TRUE(files().isFile(folders().storage / "note"));

    stop();
    EXPECT_EQ(Object::liveCount(), objects);
    EXPECT_EQ(Object::liveCallbackCount(), callbacks);
    EXPECT_EQ(BitmapData::liveCount(), bitmaps);
}

}  // namespace
}  // namespace varnelt::test
