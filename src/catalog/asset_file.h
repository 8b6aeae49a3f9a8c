#pragma once

#include <memory>
#include <optional>
#include <string>

#include "platform/core/bytes.h"
#include "platform/core/result.h"
#include "platform/core/scope.h"
#include "platform/storage/path.h"

namespace varnelt::inline platform {
class BitmapData;
class Movie;
class ZipArchive;
}  // namespace varnelt::inline platform

namespace varnelt::catalog {

/// The open template package, shared by the assets that came with it.
using PackageZip = std::shared_ptr<ZipArchive>;

/// Where one file of an asset lies: on the device, or in a package. An entry's name never meets the disk.
/// Loads go on after this value has gone, and answer on a later turn.
///
///     stamp->swfPath().loadMovie(pending([this](Result<std::shared_ptr<Movie>> movie) { ... }));
class AssetFile {
public:
    /// Takes what a resolver answers. Reading a path that was refused gives the reason.
    explicit AssetFile(const Result<Path>& path);
    /// One leading "/" of `entry` does not count. Without a package there is nothing to read.
    AssetFile(PackageZip package, std::string entry);

    /// The full path, or the entry's name. Empty for a path that was refused.
    const std::string& path() const { return path_; }

    Result<Bytes> read() const;
    void read(Callback<Result<Bytes>> done) const;
    void loadPicture(Callback<Result<BitmapData>> done) const;
    /// A plain picture arrives as a movie of one frame.
    void loadMovie(Callback<Result<std::shared_ptr<Movie>>> done) const;

private:
    PackageZip package_;
    std::string path_;
    std::optional<Error> refusal_;
};

}  // namespace varnelt::catalog
