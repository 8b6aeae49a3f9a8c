/*
 * Builds small zips in memory, unpacks them into a folder and checks which names become folders,
 * which files are replaced and what is left after a refusal or a failed I/O step. Each test calls
 * ship() before unpack(), as the unpacker reads the archive from disk. Results are read back from
 * the files themselves.
 */
#include "app/startup/archive_unpacker.h"

#include <gtest/gtest.h>

#include "support/context/app_folder.h"

namespace varnelt::app {
namespace {

class Unpacking : public testing::Test {
protected:
    void ship(const std::vector<std::string>& names) {
        test::ZipEntries entries;
        // A name with a trailing slash gets no content. Any other gets "new", which tells an
        // unpacked file from an "old" one that was already there.
        for (const std::string& name : names) entries.emplace_back(name, toBytes(name.ends_with('/') ? "" : "new"));
        ASSERT_TRUE(files().writeAtomically(archive, test::zipOf(entries)));
    }
    Result<void> unpack() {
        const auto unpacker = std::make_shared<ArchiveUnpacker>();
        return run.await<Result<void>>([&](auto done) { unpacker->unpack(archive, target, done); });
    }
    std::string contentOf(const char* name) const { return std::string(asText(files().read(target / name).orEmpty())); }

    test::TestRuntime run;
    const Path archive = folders().home / "assets.zip";
    const Path target = folders().home / "resources";
};

TEST_F(Unpacking, EverythingIsReplacedButTheUsersDatabase) {
    // "plain" and "a/package" both lack a trailing slash and an extension, yet the first has to
    // become a folder and the second a file.
    ship({"a/4000/", "a/v1.0/", "plain", "a/package", "a/package.xml", "assets.db3", "ugc.db3"});
    for (const char* name : {"assets.db3", "ugc.db3"})
        ASSERT_TRUE(files().writeAtomically(target / name, asBytes("old")));
    ASSERT_TRUE(unpack());

    for (const char* name : {"a/4000", "a/v1.0", "plain"}) EXPECT_TRUE(files().isFolder(target / name)) << name;
    for (const char* name : {"a/package", "a/package.xml", "assets.db3"}) EXPECT_EQ(contentOf(name), "new") << name;
    EXPECT_EQ(contentOf("ugc.db3"), "old");
}

TEST_F(Unpacking, ANameThatLeavesTheFolderRefusesTheWholeArchive) {
    const Path outside = folders().home / "evil.txt";
    for (const std::string& name : {std::string("../evil.txt"), std::string("a/../../evil.txt"), outside.string()}) {
        // The harmless name comes first, so a target folder that exists afterwards would show that
        // writing began before every name was checked.
        ship({"fine.txt", name});
        EXPECT_FALSE(unpack()) << name;
        EXPECT_FALSE(files().exists(outside) || files().exists(target)) << name;
    }
}

TEST_F(Unpacking, WhicheverStepFailsTheNextAttemptCompletes) {
    ship({"folder/", "a/b.txt", "ugc.db3"});
    // Fails step 1, then step 2 and so on, until the number lies past the last step and the fault
    // does not fire.
    for (int step = 1;; ++step) {
        ASSERT_TRUE(files().remove(target));
        run.ioFaults().failAt(step);
        const bool reportedSuccess = bool(unpack());
        const bool fired = run.ioFaults().fired();
        run.ioFaults().clear();
        // A fault may fire and unpacking still report success; the folder must then be complete
        // without a second attempt.
        if (!reportedSuccess) {
            ASSERT_TRUE(unpack()) << step;
        }
        EXPECT_TRUE(files().isFolder(target / "folder")) << step;
        EXPECT_EQ(contentOf("a/b.txt"), "new") << step;
        // The archive's ugc.db3 is left out even when the target holds no database to keep.
        EXPECT_FALSE(files().exists(target / "ugc.db3")) << step;
        if (!fired) break;
    }
}

}  // namespace
}  // namespace varnelt::app
