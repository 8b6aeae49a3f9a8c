#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/core/bytes.h"
#include "platform/core/result.h"
#include "platform/core/scope.h"
#include "platform/storage/path.h"

namespace varnelt::inline platform {

/// One step that touches the disk.
enum class IoStep { Open, Read, Write, Sync, Rename, SyncFolder, Exchange, MakeFolder, List, Remove, Sql };

/// Asked before every step, from any thread. An error that it returns takes the step's place.
using IoFaultInjector = std::function<std::optional<Error>(IoStep, const Path&)>;

/// `root` joined with `relative`, which may come from outside. Refuses a name that is empty or absolute, holds a NUL,
/// or leaves `root`.
Result<Path> pathInside(const Path& root, std::string_view relative);

/// Files and folders. The forms that take a callback run on a worker, one at a time and in order; cancelling stops a
/// read, while a change that was asked for is still made.
class FileSystem {
public:
    explicit FileSystem(IoFaultInjector faults = {}) : faults_(std::move(faults)) {}

    bool exists(const Path& path) const;
    bool isFile(const Path& path) const;
    /// False for a link to a folder.
    bool isFolder(const Path& path) const;
    Result<std::uint64_t> size(const Path& path) const;
    /// What lies directly in the folder, sorted by name.
    Result<std::vector<Path>> list(const Path& folder) const;

    /// Only regular files, and none of absurd size.
    Result<Bytes> read(const Path& path) const;
    void read(const Path& path, Callback<Result<Bytes>> done) const;

    /// Replaces `path` with `bytes`, making missing folders. After a failure or a crash the old content is still there.
    Result<void> writeAtomically(const Path& path, ByteView bytes);
    void writeAtomically(const Path& path, Bytes bytes, Callback<Result<void>> done);

    /// Replaces `to` as `writeAtomically` does.
    Result<void> copy(const Path& from, const Path& to);
    void copy(const Path& from, const Path& to, Callback<Result<void>> done);

    Result<void> makeFolders(const Path& path);
    /// Moves a file or folder in one step, over a file that is there.
    Result<void> rename(const Path& from, const Path& to);
    /// Swaps two folders in one step, so that a set of files is all old or all new.
    Result<void> exchange(const Path& first, const Path& second);
    /// Replaces several files, making missing folders. Each is written aside first and then switched in; after a
    /// failure every one holds its old content again, or is missing as it was. Only a crash while switching can mix.
    Result<void> writeTogether(const std::vector<std::pair<Path, ByteView>>& files);

    /// Deletes a file, or a folder with all that it holds. It follows no links. What is not there counts as deleted.
    Result<void> remove(const Path& path);
    void remove(const Path& path, Callback<Result<void>> done);
    /// As `remove`, for the app's own working folders, which hold nobody's work: a folder in it that was made read-only
    /// is made writable again for its owner first. Elsewhere a read-only folder is the user's word to keep out. Fails
    /// where even its owner cannot delete it (another user's folder, an immutable one), and leaves the rest removed.
    Result<void> removeWorkingFolder(const Path& path);

    /// The failure injected into this step, if any. For storage that does not go through the calls above.
    std::optional<Error> injectedFault(IoStep step, const Path& path) const {
        return faults_ ? faults_(step, path) : std::nullopt;
    }

private:
    IoFaultInjector faults_;
};

/// The running app's file system.
FileSystem& files();

}  // namespace varnelt::inline platform
