#pragma once

#include <chrono>

#include "platform/core/result.h"
#include "platform/storage/path.h"

namespace varnelt::inline platform {

/// A lock on a file or folder that the host holds for this process, and lets go of when the lock is dropped or the
/// process ends in any way, a kill included. Only those who ask for the lock are kept out; two locks taken within one
/// process exclude each other as well. Programs that this process starts do not inherit it.
class FileLock {
public:
    /// Takes the lock at once, or fails with `Unavailable` while someone else holds it. A missing file is made, empty;
    /// a folder must be there.
    [[nodiscard]] static Result<FileLock> take(const Path& path);
    /// Takes the lock, waiting up to `patience` for whoever holds it; for locks that are only ever held briefly.
    [[nodiscard]] static Result<FileLock> take(const Path& path, std::chrono::milliseconds patience);
    /// Puts a fresh, empty file in the place of `path`, with the lock already on it: for a lock file that cannot be
    /// opened (another user's, say). Whatever stood there is gone. Fails where the folder does not let it go (an
    /// immutable file, a read-only folder) and leaves it as it was. Those who replace must exclude each other.
    [[nodiscard]] static Result<FileLock> replace(const Path& path);

    FileLock(FileLock&& other) noexcept;
    FileLock& operator=(FileLock&& other) noexcept;
    FileLock(const FileLock&) = delete;
    FileLock& operator=(const FileLock&) = delete;
    ~FileLock();

private:
    explicit FileLock(int descriptor) : descriptor_(descriptor) {}

    int descriptor_ = -1;
};

}  // namespace varnelt::inline platform
