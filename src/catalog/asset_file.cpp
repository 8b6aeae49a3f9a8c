/*
 * Reads one file of an asset, from the disk or from an open package, and decodes it on request.
 * Both constructors settle whether there is anything to read and keep the reason if not, so each
 * later read answers with that error. The two loads go through the callback form of `read` and
 * then a decoder.
 */
#include "catalog/asset_file.h"

#include "catalog/config.h"
#include "context/resources/loader_context.h"
#include "platform/image/codecs.h"
#include "platform/movie/movie.h"
#include "platform/runtime.h"
#include "platform/storage/zip_archive.h"

namespace varnelt::catalog {
namespace {

/// Hands the file's bytes and `done` to `decode`, unless the caller has lost interest by then.
template <class T, class Decode>
void readAndDecode(const AssetFile& file, Callback<Result<T>> done, Decode decode) {
    // The callback hangs on the runtime's scope, not on this value, which may be gone when the
    // bytes come.
    file.read(runtime().scope().pending([done = std::move(done), decode](Result<Bytes> bytes) {
        if (!bytes) return done(bytes.error());
        if (done.active()) decode(std::move(*bytes), done);
    }));
}

}  // namespace

AssetFile::AssetFile(const Result<Path>& path) {
    if (path) {
        path_ = path->string();
    } else {
        refusal_ = path.error();
    }
}

AssetFile::AssetFile(PackageZip package, std::string entry) : package_(std::move(package)), path_(std::move(entry)) {
    // `read` takes a null package to mean a disk file, so without this refusal the entry's name
    // would be looked up on the disk.
    if (!package_) refusal_ = Error{ErrorCode::NotFound, path_ + ": its package is no longer open"};
}

Result<Bytes> AssetFile::read() const {
    if (refusal_) return *refusal_;
    return package_ ? package_->read(stripLeadingSlash(path_)) : files().read(path_);
}

void AssetFile::read(Callback<Result<Bytes>> done) const {
    // Refusals and package entries are settled during this call, but the answer is posted, so
    // `done` does not run before the call returns.
    if (refusal_ || package_) return loop().post(std::move(done), read());
    files().read(path_, std::move(done));
}

void AssetFile::loadPicture(Callback<Result<BitmapData>> done) const {
    readAndDecode(*this, std::move(done), [](Bytes bytes, const auto& decoded) {
        decodeImage(std::move(bytes), decoded, context::GlobalLoaderContext::swfContext());
    });
}

void AssetFile::loadMovie(Callback<Result<std::shared_ptr<Movie>>> done) const {
    readAndDecode(*this, std::move(done),
                  [](Bytes bytes, const auto& decoded) { platform::loadMovie(std::move(bytes), decoded); });
}

}  // namespace varnelt::catalog
