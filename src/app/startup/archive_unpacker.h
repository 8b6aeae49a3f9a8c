#pragma once

#include <deque>
#include <string>

#include "platform/core/object.h"
#include "platform/storage/zip_archive.h"

namespace varnelt::app {

/// Unpacks the asset archive into a folder, one file at a time, in the background.
///
/// Files that are there are replaced, each in one step. The user's database is never written: the catalogue makes a
/// missing one. An archive with
/// a name that would leave the folder is refused before anything is written.
class ArchiveUnpacker : public Object {
public:
    /// Stops at the first failure; unpacking again completes the work.
    void unpack(const Path& archive, Path folder, Callback<Result<void>> done);
    /// Answers whether every file of the archive lies in the folder at its full size, as unpacking left it. The
    /// databases, which the app changes as it runs, are not compared; their own checks are the catalogue's.
    void checkUnpacked(const Path& archive, Path folder, const Callback<Result<bool>>& done);

private:
    struct Entry {
        std::string name;
        Path target;
    };

    static Result<bool> isUnpacked(const Path& archive, const Path& folder);
    Result<void> open(Result<Bytes> bytes);
    void writeNext();
    void finish(Result<void> outcome);

    Path file_;
    Path folder_;
    ZipArchive archive_;
    std::deque<Entry> entries_;
    Callback<Result<void>> done_;
};

}  // namespace varnelt::app
