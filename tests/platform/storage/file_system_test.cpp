/*
 * Exercises the file system on real files in a temporary storage folder. Faults are injected at a
 * numbered or named input/output step, and the tests then compare what was reported with what is
 * on disk. The loops over steps arm a later fault each time and end with the first run in which
 * none fired, so that each step has failed once. Other tests cover odd files, links, folders
 * without write permission, the order of background work and names that lead out of a root.
 */
#include "platform/storage/file_system.h"

#include <gmock/gmock.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "support/test_runtime.h"

namespace varnelt {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;

class FileSystemTest : public testing::Test {
protected:
    static void write(const Path& path, std::string_view text) {
        ASSERT_TRUE(files().writeAtomically(path, asBytes(text)));
    }
    // A file that cannot be read gives empty text, so a missing and an empty file look alike here.
    static std::string text(const Path& path) { return std::string(asText(files().read(path).orEmpty())); }

    test::TestRuntime run;
    const Path folder = folders().storage;
    const Path file = folder / "file";
};

TEST_F(FileSystemTest, AFailureAtAnyStepOfAWriteIsReportedAndLeavesWhatWasThere) {
    for (const bool replaces : {false, true}) {
        for (int step = 1;; ++step) {
            SCOPED_TRACE(step);
            // Clearing up and writing the old content come before the fault is armed, as they take
            // steps of their own.
            ASSERT_TRUE(files().remove(file) && files().makeFolders(folder));
            if (replaces) write(file, "old");
            run.ioFaults().failAt(step);
            const auto written = files().writeAtomically(file, asBytes("new"));
            // Has to be asked before the faults are cleared, and cleared before the checks below
            // read the disk.
            const bool failed = run.ioFaults().fired();
            run.ioFaults().clear();

            // An error must be reported exactly when a step failed: neither swallowed nor made up.
            ASSERT_EQ(!written, failed);
            EXPECT_EQ(text(file), !failed ? "new" : replaces ? "old" : "");
            EXPECT_EQ(files().list(folder)->size(), replaces || !failed ? 1 : 0) << "no temporary file stays";
            if (failed) continue;
            // Five steps can fail, so the sixth run is the first to pass.
            EXPECT_EQ(step, 6) << "open, write, sync, rename and the folder's sync can each fail";
            break;
        }
    }
}

TEST_F(FileSystemTest, FilesWrittenTogetherAreAfterAnyFailureAllAsTheyWere) {
    // One file is there and one is not, so that both ways into place are taken.
    const Path there = folder / "set/there";
    const Path missing = folder / "set/missing";
    for (int step = 1;; ++step) {
        SCOPED_TRACE(step);
        ASSERT_TRUE(files().remove(folder / "set"));
        // Only one of the two files gets old content, and the whole folder is removed first, so
        // each round starts alike.
        write(there, "old");
        run.ioFaults().failAt(step);
        const auto written = files().writeTogether({{there, asBytes("new one")}, {missing, asBytes("new two")}});
        const bool failed = run.ioFaults().fired();
        run.ioFaults().clear();

        // The write may report success although a step failed, but then both new files must be in
        // place.
        if (written && failed) {
            // Only clearing away the old content failed: the new files stand.
            EXPECT_EQ(text(there) + text(missing), "new onenew two");
            continue;
        }
        // After a failure the old file alone may remain, without temporary or set-aside ones.
        EXPECT_EQ(files().list(folder / "set")->size(), failed ? 1u : 2u) << "nothing is left aside";
        if (failed) {
            EXPECT_EQ(text(there), "old");
            EXPECT_FALSE(files().exists(missing));
            continue;
        }
        EXPECT_EQ(text(there) + text(missing), "new onenew two");
        // Guards against a loop that ends early because the steps were not being counted.
        EXPECT_GT(step, 10);
        break;
    }
}

TEST_F(FileSystemTest, AFailedExchangeOrRenameMovesNothing) {
    write(folder / "a/x", "first");
    write(folder / "b/x", "second");
    for (const IoStep step : {IoStep::Exchange, IoStep::Rename, IoStep::SyncFolder}) {
        run.ioFaults().failWhen([step](IoStep taken, const Path&) { return taken == step; });
        // The call that does not take the failing step is skipped, since it would succeed and move
        // the files. When syncing the folder fails both are tried, and each has to put back what
        // it had already moved.
        EXPECT_TRUE(step == IoStep::Rename || !files().exchange(folder / "a", folder / "b"));
        EXPECT_TRUE(step == IoStep::Exchange || !files().rename(folder / "a/x", folder / "b/x"));
        EXPECT_EQ(text(folder / "a/x") + text(folder / "b/x"), "firstsecond");
    }
    run.ioFaults().clear();
    // With the faults cleared, a missing partner is an error of its own kind, and the next
    // exchange goes through.
    EXPECT_EQ(files().exchange(folder / "a", folder / "none").error().code, ErrorCode::NotFound);
    EXPECT_TRUE(files().exchange(folder / "a", folder / "b"));
    EXPECT_EQ(text(folder / "a/x") + text(folder / "b/x"), "secondfirst");
}

TEST_F(FileSystemTest, ReadsNothingButRegularFilesOfSaneSize) {
    write(file, "");
    // Grows the file to 4 GiB without writing any content, so a reader has to refuse it by its
    // size.
    std::filesystem::resize_file(file, std::uint64_t{1} << 32);
    // Opening a pipe to read can wait forever for a writer, and /dev/zero has no end, so both must
    // be refused before any reading.
    ASSERT_EQ(::mkfifo((folder / "pipe").c_str(), 0600), 0);

    EXPECT_EQ(files().read(file).error().code, ErrorCode::TooLarge);
    EXPECT_EQ(files().read(folder / "none").error().code, ErrorCode::NotFound);
    for (const Path& odd : {folder, folder / "pipe", Path("/dev/zero")}) {
        EXPECT_EQ(files().read(odd).error().code, ErrorCode::Invalid) << odd;
    }
}

TEST_F(FileSystemTest, RemovingFollowsNoLinks) {
    write(folder / "kept/x", "kept");
    write(folder / "doomed/deep/x", "");
    std::filesystem::create_directory_symlink(folder / "kept", folder / "doomed/link");
    std::filesystem::create_directory_symlink(folder / "kept", folder / "link");

    EXPECT_TRUE(files().remove(folder / "doomed"));
    // The slash at the end would make the system look through the link at the folder behind it;
    // the link itself has to go.
    EXPECT_TRUE(files().remove(folder / "link/"));
    // Removing what is not there counts as success.
    EXPECT_TRUE(files().remove(folder / "never there"));
    EXPECT_THAT(*files().list(folder), ElementsAre(folder / "kept"));
    EXPECT_EQ(text(folder / "kept/x"), "kept");
}

/// How the removal of a working folder made read-only went, as its process's status.
enum ReadOnlyRemoval { REMOVED = 0, PLAIN_REMOVAL_WORKED, NOT_REMOVED, LINK_FOLLOWED, NO_USER = 77 };

/// In a process of its own, as a user who is not root, whom permissions bind.
ReadOnlyRemoval removeReadOnlyFolder() {
    namespace fs = std::filesystem;
    constexpr uid_t NOBODY = 65534;
    // Permissions do not bind root, so the process gives that up. The group goes first, because
    // after setuid it may no longer be changed.
    if (::geteuid() == 0 && (::setgid(NOBODY) != 0 || ::setuid(NOBODY) != 0)) return NO_USER;
    // An array and not a pointer to a literal, because mkdtemp writes the chosen name over the
    // X's.
    char pattern[] = "/tmp/varnelt-read-only-XXXXXX";
    if (!::mkdtemp(pattern)) return NO_USER;
    const Path top = pattern;
    const Path folder = top / "working";
    const Path outside = top / "outside";
    for (const Path& made : {folder / "deep", outside}) fs::create_directories(made);
    for (const Path& file : {folder / "a.jpg", folder / "deep/b.jpg", outside / "kept"}) {
        if (!FileSystem().writeAtomically(file, asBytes("x"))) return NO_USER;
    }
    fs::create_directory_symlink(outside, folder / "link");
    // Comes after all content is made, since nothing can be added afterwards. The outside folder
    // is locked too, so that anyone who follows the link and makes it writable leaves a trace.
    for (const Path& locked : {folder / "deep", folder, outside}) fs::permissions(locked, fs::perms(0555));

    ReadOnlyRemoval outcome = REMOVED;
    // The plain removal has to fail here; if it worked, the folder was not really locked and the
    // rest would prove nothing.
    if (FileSystem().remove(folder)) {
        outcome = PLAIN_REMOVAL_WORKED;
    } else if (!FileSystem().removeWorkingFolder(folder) || fs::exists(folder)) {
        outcome = NOT_REMOVED;
    } else if ((fs::status(outside).permissions() & fs::perms::owner_write) != fs::perms::none) {
        outcome = LINK_FOLLOWED;
    }
    // The file in the outside folder cannot be deleted until the folder is writable again.
    fs::permissions(outside, fs::perms::owner_all);
    std::error_code ignored;
    // Errors in clearing up are ignored so that they do not change the outcome.
    fs::remove_all(top, ignored);
    return outcome;
}

TEST_F(FileSystemTest, AWorkingFolderThatWasMadeReadOnlyIsRemovedAllTheSame) {
    // Giving up root cannot be taken back, so it happens in a child, whose exit status carries the
    // outcome.
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    // Leaves at once, without running destructors or exit handlers, which would clear up folders
    // that the parent still uses.
    if (child == 0) ::_exit(removeReadOnlyFolder());
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    if (WEXITSTATUS(status) == NO_USER) GTEST_SKIP() << "no user to run as who is not root";
    EXPECT_EQ(WEXITSTATUS(status), REMOVED) << "1: a plain removal worked; 2: not removed; 3: followed a link";
}

TEST_F(FileSystemTest, BackgroundChangesAreMadeInOrderEvenWhenCancelled) {
    std::vector<std::string> heard;
    Scope cancelled;
    files().writeAtomically(file, toBytes("one"), cancelled.pending([&] { heard.push_back("write"); }));
    files().copy(file, folder / "deep/copy", cancelled.pending([&] { heard.push_back("copy"); }));
    files().remove(file, cancelled.pending([&] { heard.push_back("remove"); }));
    cancelled.cancel();

    // The read is asked for after the three changes, so its answer shows that they are done. The
    // copy holds "one", so it was made after the write and before the removal, and none of the
    // cancelled callbacks was heard.
    const auto copy = run.await<Result<Bytes>>([&](auto done) { files().read(folder / "deep/copy", done); });
    EXPECT_EQ(asText(*copy), "one");
    EXPECT_FALSE(files().exists(file));
    EXPECT_THAT(heard, IsEmpty());
}

TEST(PathInside, RefusesWhatLeavesTheRootOrNamesNothing) {
    using namespace std::string_view_literals;
    // The names either step out of the root, are absolute, hold a zero byte, or, like "a/..", come
    // back to the root itself and so name nothing in it.
    for (const auto name : {""sv, "."sv, "./"sv, ".."sv, "../x"sv, "a/../../x"sv, "a/.."sv, "/etc/x"sv, "a\0b"sv}) {
        EXPECT_FALSE(pathInside("/root", name)) << name;
    }
    // "a/.." cancels out and "." is dropped, but "..c" is an ordinary name that merely begins with
    // dots.
    EXPECT_EQ(*pathInside("/root", "a/../b/./..c"), "/root/b/..c");
}

}  // namespace
}  // namespace varnelt
