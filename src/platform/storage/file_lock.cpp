#include "platform/storage/file_lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string>
#include <thread>
#include <utility>

namespace varnelt::inline platform {

Result<FileLock> FileLock::take(const Path& path) {
    struct stat status {};
    const bool folder = ::lstat(path.c_str(), &status) == 0 && S_ISDIR(status.st_mode);
    const int descriptor = folder ? ::open(path.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC)
                                  : ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (descriptor < 0) {
        const int reason = errno;
        return Error{reason == ENOENT ? ErrorCode::NotFound : ErrorCode::Io,
                     path.string() + ": " + std::strerror(reason)};
    }
    FileLock lock(descriptor);
    // The host's lock belongs to the open file, not to the process: a kill lets go of it, and a second open of the
    // same file in this process is refused as another's would be.
    while (::flock(descriptor, LOCK_EX | LOCK_NB) != 0) {
        if (errno == EINTR) continue;
        if (errno == EWOULDBLOCK) return Error{ErrorCode::Unavailable, path.string() + " is in use"};
        return Error{ErrorCode::Io, path.string() + ": " + std::strerror(errno)};
    }
    return lock;
}

Result<FileLock> FileLock::take(const Path& path, std::chrono::milliseconds patience) {
    const auto end = std::chrono::steady_clock::now() + patience;
    while (true) {
        Result<FileLock> lock = take(path);
        if (lock || lock.error().code != ErrorCode::Unavailable || std::chrono::steady_clock::now() >= end) return lock;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
}

Result<FileLock> FileLock::replace(const Path& path) {
    // Made and locked under a name of this process's, so that nobody sees the new file unlocked.
    const Path fresh = path.string() + "." + std::to_string(::getpid()) + ".new";
    ::unlink(fresh.c_str());
    Result<FileLock> lock = take(fresh);
    if (!lock) return lock;
    if (::rename(fresh.c_str(), path.c_str()) != 0) {
        const int reason = errno;
        ::unlink(fresh.c_str());
        return Error{reason == ENOSPC ? ErrorCode::NoSpace : ErrorCode::Io,
                     path.string() + ": " + std::strerror(reason)};
    }
    return lock;
}

FileLock::FileLock(FileLock&& other) noexcept : descriptor_(std::exchange(other.descriptor_, -1)) {}

FileLock& FileLock::operator=(FileLock&& other) noexcept {
    if (this != &other) {
        if (descriptor_ >= 0) ::close(descriptor_);
        descriptor_ = std::exchange(other.descriptor_, -1);
    }
    return *this;
}

FileLock::~FileLock() {
    if (descriptor_ >= 0) ::close(descriptor_);
}

}  // namespace varnelt::inline platform
