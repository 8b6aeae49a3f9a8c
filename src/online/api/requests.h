#pragma once

#include <string>
#include <string_view>

#include "online/api/responses.h"
#include "online/cache/gallery_file_type.h"
#include "platform/core/result.h"
#include "platform/host/http_client.h"

namespace varnelt::online {

/// The service's gallery numbers, in request paths and as the "id" of suggestions.
struct OnlineGalleryID {
    static constexpr int MEMES = 2;
    static constexpr int CUTOUTS = 3;
};

/// The service's root (the gallery host of the settings), or empty when it is not set up.
std::string serverRoot();

/// One call of the online gallery service: what to send, and which answer to read.
class QVRequest {
public:
    QVRequest(std::string api, HttpMethod method = HttpMethod::Post, bool requiresAccessToken = true,
              ResponseClass responseClass = ResponseClass::ClientToken);
    virtual ~QVRequest() = default;

    /// The request as it stands, under the API base. Fails when the service is not set up or the path would leave the
    /// base. Logs nothing.
    virtual Result<HttpRequest> build() const;
    /// Called once the answer has been handed over. It has no effect.
    void clear() {}

    /// Gives the request its one "Authorization" header, replacing an earlier one.
    void setAccessToken(const std::string& token);
    void addHeader(std::string name, std::string value) { headers_.emplace_back(std::move(name), std::move(value)); }
    void clearHeaders() { headers_.clear(); }
    /// A name set twice keeps the last value.
    void addVar(std::string_view name, std::string value);

    const std::string& api() const { return api_; }
    HttpMethod method() const { return method_; }
    const HttpFields& variables() const { return variables_; }
    const HttpFields& headers() const { return headers_; }
    bool requiresAccessToken() const { return requiresAccessToken_; }
    ResponseClass responseClass() const { return responseClass_; }

    /// Set by the listings that may be served from the cache.
    bool requiresCaching = false;
    GalleryFileType cacheFileType = GalleryFileType::JSON;
    std::string cacheFilename;

private:
    std::string api_;
    HttpMethod method_;
    bool requiresAccessToken_;
    ResponseClass responseClass_;
    HttpFields variables_;
    HttpFields headers_;
};

/// The client-credentials grant. It carries no token.
class ClientTokentRequest final : public QVRequest {
public:
    ClientTokentRequest();
};

/// A page of a gallery's listing. The first featured page without a search may come from the cache.
class GalleryListingRequest : public QVRequest {
public:
    static constexpr std::string_view FEATURED = "featured";
    static constexpr std::string_view POPULAR = "popular";
    static constexpr std::string_view NEW_ARRIVALS = "new_arrivals";
    static constexpr std::string_view TRENDING = "trending";

protected:
    GalleryListingRequest(int gallery, ResponseClass answer, std::string_view cacheName, std::string_view filter,
                          std::string_view search, int perPage, int page);
};

class OnlineMemeGalleryRequest final : public GalleryListingRequest {
public:
    explicit OnlineMemeGalleryRequest(std::string_view filter = {}, std::string_view search = {}, int perPage = 50,
                                      int page = 1);
};

/// The developer's meme listing, while the offline switch is on: the file "meme_gallery.json" of the offline folder,
/// without a token. It goes through the cache under the featured listing's name, so it shares that file.
class OfflineMemeGalleryRequest final : public QVRequest {
public:
    static constexpr std::string_view FILE_NAME = "meme_gallery.json";

    OfflineMemeGalleryRequest();
    /// Names the file; path and variables play no part. Fails while the switch is off.
    Result<HttpRequest> build() const override;
};

class OnlineCutotusGalleryRequest final : public GalleryListingRequest {
public:
    explicit OnlineCutotusGalleryRequest(std::string_view filter = {}, std::string_view search = {}, int perPage = 50,
                                         int page = 1);
};

/// A picture, by an entry's `imageUrl`.
class OnlineMemeRequest final : public QVRequest {
public:
    explicit OnlineMemeRequest(std::string image);
};

class OnlineCutoutRequest final : public QVRequest {
public:
    explicit OnlineCutoutRequest(std::string image);
};

class PredefinedSuggestionsRequest final : public QVRequest {
public:
    static constexpr int MEMES = OnlineGalleryID::MEMES;
    static constexpr int CUTOUTS = OnlineGalleryID::CUTOUTS;
    explicit PredefinedSuggestionsRequest(int gallery);
};

class SuggestionsRequest final : public QVRequest {
public:
    SuggestionsRequest(int gallery, std::string query);
};

}  // namespace varnelt::online
