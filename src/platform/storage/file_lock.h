#pragma once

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
