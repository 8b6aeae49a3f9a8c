/*
 * Reads, writes, moves and deletes files so that a failed change is undone or never becomes
 * visible. New content goes to a scratch file beside its target, is synced, and only then takes
 * the target's name; the folder is synced after that, so the new name lasts too. Most steps that
 * touch the disk pass through one of two helpers, which first ask for an injected fault and then
 * turn a system error into an Error. The callback forms queue the blocking forms on the event
 * loop.
 */
#include "platform/storage/file_system.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdio>
#include <system_error>

#include "platform/core/bounds.h"
#include "platform/time/event_loop.h"

namespace varnelt::inline platform {
namespace {

namespace fs = std::filesystem;

// Checked in read before the buffer is allocated, so that a huge file costs no memory.
constexpr std::uint64_t MAX_FILE_BYTES = bounds::FILE_BYTES;

// Owns one descriptor and closes it at the end of its scope. An object is opened once: a second
// open would overwrite the number of the first.
class Descriptor {
public:
    Descriptor() = default;
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    ~Descriptor() {
        if (number_ >= 0) ::close(number_);
    }

    bool open(const Path& path, int flags) {
        // The mode counts only when the file is created, and the process's umask narrows it.
        number_ = ::open(path.c_str(), flags | O_CLOEXEC, 0666);
        return number_ >= 0;
    }
    int number() const { return number_; }

private:
    int number_ = -1;
};

/// A hidden name beside a file. Whatever file bears it in the end is deleted.
class ScratchName {
public:
    explicit ScratchName(const Path& beside) {
        static std::atomic<unsigned> count;
        std::error_code ignored;
        // The process id keeps processes apart and the shared counter keeps threads apart. The
        // loop skips names left by an earlier process with the same id; a broken link counts as
        // taken. Nothing is created yet, so whoever makes the file must still use O_EXCL.
        do {
            path_ = beside.parent_path() / (".tmp-" + std::to_string(::getpid()) + "-" + std::to_string(count++));
        } while (fs::exists(fs::symlink_status(path_, ignored)));
    }
    ScratchName(const ScratchName&) = delete;
    ScratchName& operator=(const ScratchName&) = delete;
    // After a successful rename the name is free, and this does nothing.
    ~ScratchName() { ::unlink(path_.c_str()); }

    const Path& path() const { return path_; }

private:
    Path path_;
};

Error failure(const Path& path, std::error_code reason) {
    ErrorCode code = ErrorCode::Io;
    // ENOTDIR means that a parent in the path is a file, so nothing can exist at the path itself.
    if (reason.value() == ENOENT || reason.value() == ENOTDIR) code = ErrorCode::NotFound;
    if (reason.value() == ENOSPC || reason.value() == EDQUOT) code = ErrorCode::NoSpace;
    return {code, path.string() + ": " + reason.message()};
}

/// Takes one step on `path`. `action` returns false, with `errno` set, when it fails.
template <class Action>
Result<void> attempt(const FileSystem& system, IoStep step, const Path& path, Action action) {
    // An injected fault stands in for the step: the action does not run and the disk stays as it
    // is.
    if (auto fault = system.injectedFault(step, path)) return *fault;
    if (action()) return {};
    return failure(path, {errno, std::generic_category()});
}

/// As `attempt`, for an action of the standard library, which reports through its argument.
template <class Action>
Result<void> attemptStandard(const FileSystem& system, IoStep step, const Path& path, Action action) {
    if (auto fault = system.injectedFault(step, path)) return *fault;
    std::error_code reason;
    action(reason);
    if (reason) return failure(path, reason);
    return {};
}

Path folderOf(const Path& path) {
    // Drops a trailing slash first: "a/b" and "a/b/" both give "a", while a bare "b" gives ".".
    const Path named = path.has_filename() ? path : path.parent_path();
    return named.has_parent_path() ? named.parent_path() : Path(".");
}

bool writeAll(const Descriptor& file, ByteView bytes) {
    while (!bytes.empty()) {
        const auto written = ::write(file.number(), bytes.data(), bytes.size());
        if (written < 0 && errno != EINTR) return false;
        // A write may take only part of the bytes; the view moves on to what is left. A call
        // interrupted by a signal is repeated.
        if (written > 0) bytes = bytes.subspan(static_cast<std::size_t>(written));
    }
    return true;
}

/// Fills `bytes`, and shortens them if the file ends first.
bool readAll(const Descriptor& file, Bytes& bytes) {
    for (std::size_t filled = 0; filled < bytes.size();) {
        const auto count = ::read(file.number(), bytes.data() + filled, bytes.size() - filled);
        if (count < 0 && errno != EINTR) return false;
        // Shrinking to what was read also ends the loop. If 10 bytes were expected and the file
        // now has 6, the next read returns 0 and the size becomes 6.
        if (count == 0) bytes.resize(filled);
        if (count > 0) filled += static_cast<std::size_t>(count);
    }
    return true;
}

/// Makes the names in the folder of `path` durable. Some file systems cannot be asked to, and say so with EINVAL.
Result<void> syncFolderOf(const FileSystem& system, const Path& path) {
    // Declared outside the action, so that closing it cannot change errno before attempt has read
    // it.
    Descriptor folder;
    return attempt(system, IoStep::SyncFolder, path, [&] {
        return folder.open(folderOf(path), O_RDONLY | O_DIRECTORY) &&
               (::fsync(folder.number()) == 0 || errno == EINVAL);
    });
}

bool move(const Path& from, const Path& to) {
    return ::rename(from.c_str(), to.c_str()) == 0;
}

bool swapPlaces(const Path& first, const Path& second) {
    // The host swaps both names in one step, so at no moment is either missing. Both must exist.
    if (::renameat2(AT_FDCWD, first.c_str(), AT_FDCWD, second.c_str(), RENAME_EXCHANGE) == 0) return true;
    if (errno != EINVAL && errno != ENOSYS) return false;

    // Network file systems cannot swap. Three renames still never mix the two sets.
    const ScratchName aside(folderOf(first) / "aside");
    if (!move(first, aside.path())) return false;
    // With A at first and B at second, A goes aside, B takes first and A takes second. If the last
    // step fails, B goes back to second and then A to first.
    const bool moved = move(second, first);
    if (moved && move(aside.path(), second)) return true;
    const int reason = errno;
    if (moved) move(first, second);
    move(aside.path(), first);
    errno = reason;
    return false;
}

}  // namespace

Result<Path> pathInside(const Path& root, std::string_view relative) {
    // Works on the text alone. "a/../b" becomes "b" and is accepted; "a/../../x" becomes "../x"
    // and "a/.." becomes ".", and both are refused. A NUL is refused because system calls would
    // end the path there.
    const Path normal = Path(relative).lexically_normal();
    if (normal.empty() || normal.is_absolute() || relative.find('\0') != std::string_view::npos ||
        *normal.begin() == ".." || *normal.begin() == ".") {
        return Error{ErrorCode::Invalid, "\"" + std::string(relative) + "\" names nothing inside " + root.string()};
    }
    return root / normal;
}

bool FileSystem::exists(const Path& path) const {
    std::error_code ignored;
    return fs::exists(path, ignored);
}

bool FileSystem::isFile(const Path& path) const {
    std::error_code ignored;
    return fs::is_regular_file(path, ignored);
}

bool FileSystem::isFolder(const Path& path) const {
    std::error_code ignored;
    // The link itself is looked at, so a link to a folder is not a folder here, whereas exists and
    // isFile follow links.
    return fs::is_directory(fs::symlink_status(path, ignored));
}

Result<std::uint64_t> FileSystem::size(const Path& path) const {
    std::error_code reason;
    const std::uint64_t bytes = fs::file_size(path, reason);
    // Must come before the value is used: on failure file_size returns the largest number there
    // is.
    if (reason) return failure(path, reason);
    return bytes;
}

Result<std::vector<Path>> FileSystem::list(const Path& folder) const {
    std::vector<Path> paths;
    const auto listed = attemptStandard(*this, IoStep::List, folder, [&](std::error_code& reason) {
        // An error ends the walk and is reported, and the paths found until then are dropped.
        for (fs::directory_iterator entry(folder, reason), end; !reason && entry != end; entry.increment(reason)) {
            paths.push_back(entry->path());
        }
    });
    if (!listed) return listed.error();
    // The host returns entries in no particular order.
    std::ranges::sort(paths);
    return paths;
}

Result<Bytes> FileSystem::read(const Path& path) const {
    Descriptor file;
    struct stat status {};
    // Without O_NONBLOCK, opening a pipe would wait for a writer.
    const auto opened = attempt(*this, IoStep::Open, path, [&] {
        // Type and size are taken from the open descriptor, so they describe the file being read
        // even if the path is given to another meanwhile.
        return file.open(path, O_RDONLY | O_NONBLOCK) && ::fstat(file.number(), &status) == 0;
    });
    if (!opened) return opened.error();
    if (!S_ISREG(status.st_mode)) return Error{ErrorCode::Invalid, path.string() + ": not a regular file"};
    const auto length = static_cast<std::uint64_t>(status.st_size);
    if (length > MAX_FILE_BYTES) return Error{ErrorCode::TooLarge, path.string() + ": the file is too large"};

    Bytes bytes(length);
    if (auto read = attempt(*this, IoStep::Read, path, [&] { return readAll(file, bytes); }); !read) {
        return read.error();
    }
    return bytes;
}

void FileSystem::read(const Path& path, Callback<Result<Bytes>> done) const {
    // The job keeps a bare this, so the file system must outlive the loop that runs it.
    const auto job = [this, path] { return read(path); };
    loop().work(Work::Read, job, std::move(done));
}

Result<void> FileSystem::writeAtomically(const Path& path, ByteView bytes) {
    // The scratch file is made in this folder, so the folder must exist first.
    if (auto made = makeFolders(folderOf(path)); !made) return made;

    const ScratchName draft(path);
    Descriptor file;
    // Each step runs only if the one before it succeeded. Until the rename, path keeps its old
    // content, and draft deletes the scratch file on any failure. Without the sync before the
    // rename, a crash could leave the name on incomplete content.
    auto done =
        attempt(*this, IoStep::Open, path, [&] { return file.open(draft.path(), O_WRONLY | O_CREAT | O_EXCL); });
    if (done) done = attempt(*this, IoStep::Write, path, [&] { return writeAll(file, bytes); });
    if (done) done = attempt(*this, IoStep::Sync, path, [&] { return ::fsync(file.number()) == 0; });
    return done ? rename(draft.path(), path) : done;
}

void FileSystem::writeAtomically(const Path& path, Bytes bytes, Callback<Result<void>> done) {
    // The job owns the bytes, as the view that the blocking form takes would not keep them alive.
    auto job = [this, path, bytes = std::move(bytes)] { return writeAtomically(path, bytes); };
    loop().work(Work::Write, std::move(job), std::move(done));
}

Result<void> FileSystem::copy(const Path& from, const Path& to) {
    // The whole file passes through memory, so the limits of read apply: regular files only, up to
    // MAX_FILE_BYTES.
    const auto bytes = read(from);
    if (!bytes) return bytes.error();
    return writeAtomically(to, *bytes);
}

void FileSystem::copy(const Path& from, const Path& to, Callback<Result<void>> done) {
    const auto job = [this, from, to] { return copy(from, to); };
    loop().work(Work::Write, job, std::move(done));
}

Result<void> FileSystem::makeFolders(const Path& path) {
    std::error_code ignored;
    // For a folder that is already there, no MakeFolder step is taken, and so no fault is asked
    // for.
    if (fs::is_directory(path, ignored)) return {};
    return attemptStandard(*this, IoStep::MakeFolder, path,
                           [&](std::error_code& reason) { fs::create_directories(path, reason); });
}

Result<void> FileSystem::rename(const Path& from, const Path& to) {
    // A second name keeps the old file, so that it can be put back if the move cannot be made durable.
    const bool replaces = exists(to);
    const ScratchName old(to);
    // A hard link costs no copying, but the host refuses it for folders and on some file systems.
    // Undoing a replacement below depends on it.
    const bool kept = replaces && ::link(to.c_str(), old.path().c_str()) == 0;

    if (auto moved = attempt(*this, IoStep::Rename, to, [&] { return move(from, to); }); !moved) return moved;
    auto synced = syncFolderOf(*this, to);
    if (!synced && kept) {
        // The new file gets its former name back first; then the old one moves over the target,
        // which is thus never missing.
        [[maybe_unused]] const int linked = ::link(to.c_str(), from.c_str());
        move(old.path(), to);
    } else if (!synced && !replaces) {
        // Nothing stood at the target before, so moving back restores both names.
        move(to, from);
    }
    return synced;
}

Result<void> FileSystem::exchange(const Path& first, const Path& second) {
    auto done = attempt(*this, IoStep::Exchange, second, [&] { return swapPlaces(first, second); });
    if (!done) return done;
    done = syncFolderOf(*this, second);
    // A swap across two folders changes both, and each has to be synced.
    if (done && folderOf(first) != folderOf(second)) done = syncFolderOf(*this, first);
    // Swapping again restores both, so a caller that gets an error finds the files as they were.
    if (!done) swapPlaces(first, second);
    return done;
}

// Writes all new contents aside first, so that a full disk shows before any target changes, and
// then puts them in place one by one. The paths must differ from each other, since equal ones
// would share one aside.
Result<void> FileSystem::writeTogether(const std::vector<std::pair<Path, ByteView>>& files) {
    std::vector<Path> asides;
    const auto dropAsides = [&] {
        // Asides already renamed into place are missing by now, which remove does not count as an
        // error.
        for (const Path& aside : asides) (void)remove(aside);
    };
    for (const auto& [path, bytes] : files) {
        asides.push_back(path.parent_path() / ("." + path.filename().string() + ".new"));
        if (auto written = writeAtomically(asides.back(), bytes); !written) {
            dropAsides();
            return written;
        }
    }
    // A file that is there trades places with its new content, which keeps the old one to put back.
    std::vector<bool> traded;
    for (std::size_t at = 0; at < files.size(); ++at) {
        const Path& path = files[at].first;
        const bool there = exists(path);
        auto placed = there ? exchange(asides[at], path) : rename(asides[at], path);
        if (!placed) {
            // Undoes the files placed so far. If a existed, b was new and c fails, a trades back
            // its old content and b is deleted. The failed step has undone itself, and its error
            // is the one returned.
            for (std::size_t back = 0; back < traded.size(); ++back) {
                traded[back] ? (void)exchange(asides[back], files[back].first) : (void)remove(files[back].first);
            }
            dropAsides();
            return placed;
        }
        // Added only after success, so its length is the number of files in place.
        traded.push_back(there);
    }
    dropAsides();
    return {};
}

Result<void> FileSystem::remove(const Path& path) {
    // With a trailing slash, a link would stand for the folder that it points to.
    const Path named = path.has_filename() ? path : path.parent_path();
    return attemptStandard(*this, IoStep::Remove, path, [&](std::error_code& reason) {
        // Removing what does not exist succeeds, and so does a path whose parent is a file.
        fs::remove_all(named, reason);
        if (reason == std::errc::not_a_directory) reason.clear();
    });
}

Result<void> FileSystem::removeWorkingFolder(const Path& path) {
    const Path named = path.has_filename() ? path : path.parent_path();
    return attemptStandard(*this, IoStep::Remove, path, [&](std::error_code& reason) {
        fs::remove_all(named, reason);
        if (reason == std::errc::not_a_directory) reason.clear();
        // Success and every other error end here; only missing permissions are worth a second try.
        if (reason != std::errc::permission_denied) return;
        // Emptying a folder takes writing to it, and reaching into it takes searching it.
        // What cannot be opened up shows in the second removal.
        const auto openUp = [](const Path& folder) {
            std::error_code ignored;
            // Adds the owner's bits and keeps the rest: 0500 becomes 0700.
            fs::permissions(folder, fs::perms::owner_all, fs::perm_options::add, ignored);
        };
        std::error_code walk;
        // For anything but a real folder, the first refusal stands as the result.
        if (!fs::is_directory(fs::symlink_status(named, walk))) return;
        openUp(named);
        // Each folder is opened up when it is met, before the walk steps into it; links are not followed.
        for (fs::recursive_directory_iterator entry(named, walk), end; !walk && entry != end; entry.increment(walk)) {
            // is_directory follows links, so links are ruled out separately; otherwise the
            // permissions of a folder outside this one would change.
            if (entry->is_directory(walk) && !entry->is_symlink(walk)) openUp(entry->path());
        }
        reason.clear();
        fs::remove_all(named, reason);
    });
}

void FileSystem::remove(const Path& path, Callback<Result<void>> done) {
    const auto job = [this, path] { return remove(path); };
    loop().work(Work::Write, job, std::move(done));
}

}  // namespace varnelt::inline platform
