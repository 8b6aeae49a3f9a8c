#pragma once

#include <memory>
#include <string>

#include "context/dispatcher_model.h"
#include "online/cache/gallery_file_type.h"
#include "platform/core/bytes.h"
#include "platform/host/http_client.h"
#include "platform/image/bitmap_data.h"

namespace varnelt::online {

class GalleryFilesManager;

/// Loads a picture or a listing from the download cache, or downloads it and keeps it there; also the engine's way to
/// send a request that is never cached. One load at a time: a new one replaces the one under way.
///
/// Every load ends later with "complete" or "ioError", cache hits too, unless it is stopped first. Only what is worth
/// keeping is cached: a picture that decodes, a listing that is JSON without an error. A cached file that fails is
/// deleted, so that the next load downloads it again.
class GalleryFileLoader final : public context::DispatcherModel {
public:
    /// The platform's error.
    static constexpr Event<Error> IO_ERROR{"ioError"};

    /// Gives every loader of the run its cache. `domain` is accepted for the start-up's sake and used by no load.
    static void init(std::shared_ptr<GalleryFilesManager> manager, const std::string& domain);

    /// `forceCache`: the first load downloads even when the cache has the file.
    explicit GalleryFileLoader(bool forceCache = false) : forceCache_(forceCache) {}

    /// A picture. Facebook and Instagram pictures are named by the end of `url` after its last "/", the thumbnails
    /// by `fileName`. A listing's kind is ignored here.
    void load(GalleryFileType kind, const std::string& url, const std::string& fileName = {});
    /// A listing, sent as `request` was built; read from the cache unless `forceLoad`.
    void load(GalleryFileType kind, HttpRequest request, const std::string& fileName, bool forceLoad);
    /// Sends `request` and takes the body as it comes, also from an answer of status 400 or 401.
    void loadRequest(HttpRequest request);

    /// The listing or the body of the last load.
    const Bytes& data() const { return data_; }
    /// The picture of the last picture load; empty after `stop`.
    const BitmapData& content() const { return content_; }
    /// Of the download that just ended; 0 after a read from the cache.
    int status() const { return status_; }

    /// Stops the load under way and lets the picture go. The loader can load again.
    void stop();

private:
    void onDestroy() override { stop(); }

    void begin();
    void readCached(bool picture);
    void download(HttpRequest request, bool picture);
    void downloaded(Result<HttpResponse> answer, bool picture);
    void decode(Bytes bytes, bool fromCache);
    void keep();
    void complete();
    void fail(const Error& error, bool dropCached = false);

    bool forceCache_;
    GalleryFileType kind_ = GalleryFileType::JSON;
    std::string path_;  ///< In the cache; empty for a load that is not cached.
    Bytes data_;
    BitmapData content_;
    int status_ = 0;
    Scope work_{scope()};
};

}  // namespace varnelt::online
