/*
 * Loads a picture or a listing from the download cache or over HTTP, and reports the end as
 * COMPLETE or IO_ERROR. A load starts with begin(), which drops the one before it, then takes
 * readCached() or download(); pictures also pass through decode(). The callbacks are made by
 * work_, so cancelling that scope keeps a late answer from reaching a newer load. The loaders
 * share one cache manager through the runtime; until init() supplies it, loads download and keep
 * nothing.
 */
#include "online/cache/gallery_file_loader.h"

#include "context/resources/loader_context.h"
#include "online/api/offline.h"
#include "online/api/responses.h"
#include "online/cache/gallery_files.h"
#include "platform/core/trace.h"
#include "platform/host/services.h"
#include "platform/image/codecs.h"
#include "platform/runtime.h"
#include "platform/storage/file_system.h"

namespace varnelt::online {
namespace {

struct Shared {
    std::shared_ptr<GalleryFilesManager> fileManager;
};

GalleryFilesManager* fileManager() {
    return runtime().instanceOf<Shared>().fileManager.get();
}

bool isPicture(GalleryFileType kind) {
    return kind == GalleryFileType::FACEBOOK_PICTURE || kind == GalleryFileType::INSTAGRAM_PICTURE ||
           kind == GalleryFileType::ONLINE_MEME_THUMB || kind == GalleryFileType::ONLINE_CUTOUT_THUMB;
}

/// The answers whose body is handed on: those of the service's own errors among them.
bool handsBodyOn(int status) {
    return (status >= 200 && status < 300) || status == 400 || status == 401;
}

}  // namespace

void GalleryFileLoader::init(std::shared_ptr<GalleryFilesManager> manager, const std::string&) {
    runtime().instanceOf<Shared>().fileManager = std::move(manager);
}

void GalleryFileLoader::load(GalleryFileType kind, const std::string& url, const std::string& fileName) {
    if (!isPicture(kind)) return;
    begin();
    kind_ = kind;
    const bool namedByUrl = kind == GalleryFileType::FACEBOOK_PICTURE || kind == GalleryFileType::INSTAGRAM_PICTURE;
    // The part after the last "/" names the file: "a/b/12.jpg" gives "12.jpg". Without a "/",
    // rfind returns npos, npos + 1 wraps to 0, and the whole url is the name.
    path_ = cachePathOf(kind, namedByUrl ? url.substr(url.rfind('/') + 1) : fileName);
    // The exchange stands first so that it runs on each picture load and uses the flag up: only
    // the first load of a forceCache loader skips the cache.
    if (!std::exchange(forceCache_, false) && fileManager() && fileManager()->isCached(path_)) return readCached(true);
    download({.method = HttpMethod::Get, .url = url}, true);
}

void GalleryFileLoader::load(GalleryFileType kind, HttpRequest request, const std::string& fileName, bool forceLoad) {
    if (kind != GalleryFileType::JSON) return;
    begin();
    kind_ = kind;
    path_ = cachePathOf(kind, fileName);
    // The exchange comes before forceLoad because && would otherwise skip it when forceLoad is
    // true, leaving the flag set for a later load.
    const bool useCache = !std::exchange(forceCache_, false) && !forceLoad;
    if (useCache && fileManager() && fileManager()->isCached(path_)) return readCached(false);
    download(std::move(request), false);
}

void GalleryFileLoader::loadRequest(HttpRequest request) {
    begin();
    // With no path, downloaded() passes over keep(), so the body is handed on without being
    // cached.
    path_.clear();
    download(std::move(request), false);
}

void GalleryFileLoader::stop() {
    work_.cancel();
    content_ = {};
}

void GalleryFileLoader::begin() {
    stop();
    data_.clear();
    status_ = 0;
}

void GalleryFileLoader::readCached(bool picture) {
    // Dereferenced without a check because load() comes here only after isCached() has resolved
    // the same path.
    const auto file = fileManager()->resolvePath(path_);
    files().read(*file, work_.pending([this, picture](Result<Bytes> bytes) {
        // A failed read leaves the file in place, as it says nothing about the contents. Empty,
        // damaged or undecodable contents have the file deleted.
        if (!bytes) return fail(bytes.error());
        if (bytes->empty()) return fail({ErrorCode::Invalid, "The cached file is empty"}, true);
        if (picture) return decode(std::move(*bytes), true);
        if (!isCleanListing(*bytes)) return fail({ErrorCode::Invalid, "The cached listing is damaged"}, true);
        data_ = std::move(*bytes);
        complete();
    }));
}

void GalleryFileLoader::download(HttpRequest request, bool picture) {
    if (isOfflineAddress(request.url)) {
        // A file of the offline folder comes as a download would, and is cached alike.
        return readOffline(request.url, work_.pending([this, picture](Result<Bytes> bytes) {
            if (!bytes) return fail(bytes.error());
            downloaded(HttpResponse{.status = 200, .body = std::move(*bytes)}, picture);
        }));
    }
    HttpClient* http = host().http.get();
    if (!http) {
        // Posted rather than raised here, so that load() returns before the error arrives, as with
        // a real request. Going through work_ lets stop() cancel it too.
        return loop().post(Callback<Error>(work_.pending([this](const Error& error) { fail(error); })),
                           Error{ErrorCode::Unavailable, "There is no network"});
    }
    http->send(std::move(request),
               work_.pending([this, picture](Result<HttpResponse> answer) { downloaded(std::move(answer), picture); }));
}

void GalleryFileLoader::downloaded(Result<HttpResponse> answer, bool picture) {
    if (!answer) return fail(answer.error());
    status_ = answer->status;
    // A listing answered with 401 passes and ends in COMPLETE, its body in data_ and the code in
    // status_; a picture answered with 401 fails, and so does either with 404.
    if (!handsBodyOn(status_) || (picture && !answer->successful())) {
        return fail({ErrorCode::Network, "The server answered with status " + std::to_string(status_)});
    }
    data_ = std::move(answer->body);
    // decode() gets a copy because data_ must keep the encoded bytes: keep() writes them once the
    // picture has proved to decode.
    if (picture) return decode(data_, false);
    if (answer->successful() && !path_.empty() && isCleanListing(data_)) keep();
    complete();
}

void GalleryFileLoader::decode(Bytes bytes, bool fromCache) {
    decodeImage(std::move(bytes), work_.pending([this, fromCache](Result<BitmapData> picture) {
        // Only a file read from the cache is deleted. A download that does not decode was never
        // written, and an older file at the same path stays.
        if (!picture) return fail(picture.error(), fromCache);
        content_ = std::move(*picture);
        if (!fromCache) keep();
        data_.clear();
        complete();
    }),
                context::GlobalLoaderContext::swfContext());
}

/// A failed write costs only the next download: what came still reaches the listener.
void GalleryFileLoader::keep() {
    if (!fileManager()) return;
    if (const auto kept = fileManager()->cache(path_, data_); !kept) trace("Not cached: " + kept.error().message);
}

void GalleryFileLoader::complete() {
    dispatch(COMPLETE);
}

void GalleryFileLoader::fail(const Error& error, bool dropCached) {
    // The file goes before the event is raised, so a listener that loads again at once finds no
    // cached file and downloads. It also means path_ still names the failed file.
    if (dropCached && fileManager()) {
        if (const auto removed = fileManager()->remove(path_); !removed) trace(removed.error().message);
    }
    dispatch(IO_ERROR, error);
}

}  // namespace varnelt::online
