/*
 * Covers the two key-value stores: the shared one, whose values must survive a restart, and the
 * session one, which treats zero as absent. A restart is played by ending one context or runtime
 * and opening another on the same home folder.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "context/stores/session_storage.h"
#include "context/stores/shared_storage.h"
#include "support/context/test_context.h"

namespace varnelt::context {
namespace {

using testing::HasSubstr;
using testing::Not;

TEST(SharedStorage, ValuesKeepTheirTypesAcrossARestart) {
    // Outlives both contexts, which is what carries the values from one to the other.
    const test::TemporaryFolder home;
    {
        // The inner scope ends this context before the next one opens the same folder.
        test::TestContext run({.home = home.path()});
        SharedStorage& storage = run.context().storage();
        EXPECT_EQ(storage.readInt("count", 7), 7);
        storage.put("count", 45);
        storage.put("share", 0.5);
        storage.put("never", true);
        storage.put("name", "text");
    }
    test::TestContext run({.home = home.path()});
    SharedStorage& storage = run.context().storage();
    EXPECT_EQ(storage.readInt("count"), 45);
    EXPECT_EQ(storage.readNumber("share"), 0.5);
    EXPECT_TRUE(storage.readBoolean("never"));
    EXPECT_EQ(storage.readString("name"), "text");

    // A default stands in only for a missing key. A value of another type reads as 0, an empty
    // string or false, even when a default is given.
    EXPECT_EQ(storage.readInt("name", 7), 0);
    EXPECT_EQ(storage.readString("count", "default"), "");
    EXPECT_FALSE(storage.readBoolean("count", true));
}

TEST(SharedStorage, TokensComeBackButAreInNoFile) {
    const test::TemporaryFolder home;
    const test::TestOptions options{.home = home.path()};
    {
        const test::TestRuntime run(options);
        SharedStorage("settingsValues").put("instagramToken", "hush-1");
        SharedStorage("server").put("accessToken", "hush-2");
    }
    const test::TestRuntime run(options);
    EXPECT_EQ(SharedStorage("settingsValues").readString("instagramToken"), "hush-1");
    EXPECT_EQ(SharedStorage("server").readString("accessToken"), "hush-2");
    // Both tokens share the fragment "hush", so one search over every regular file under home
    // finds either.
    for (const auto& entry : std::filesystem::recursive_directory_iterator(home.path())) {
        if (!entry.is_regular_file()) continue;
        EXPECT_THAT(std::string(asText(*files().read(entry.path()))), Not(HasSubstr("hush")));
    }
}

TEST(SessionStorage, ZeroAndRemovedValuesReadAsTheDefault) {
    SessionStorage session;
    session.put("list", 0.25);
    EXPECT_EQ(session.readNumber("list", 1), 0.25);
    session.remove("list");
    EXPECT_EQ(session.readNumber("list", 1), 1);
    session.put("list", 0.0);
    // A stored 0 cannot be told from a missing key, so the default of 1 comes back.
    EXPECT_EQ(session.readNumber("list", 1), 1);
}

}  // namespace
}  // namespace varnelt::context
