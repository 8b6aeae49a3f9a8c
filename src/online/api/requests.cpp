/*
 * Describes the calls to the gallery service and turns them into HTTP requests. A subclass
 * constructor fills in path, method, variables and the kind of answer to expect;
 * `QVRequest::build` later checks the path and joins it to the configured root. The access token
 * is added in between, as a header. The offline listing replaces `build` and yields a file address
 * instead.
 */
#include "online/api/requests.h"

#include "online/api/addresses.h"
#include "online/api/offline.h"
#include "online/settings/service_settings.h"
#include "platform/net/web_address.h"

namespace varnelt::online {
namespace {

constexpr std::string_view API_BASE = "/api/v1/";

std::string galleryPath(int gallery) {
    return "online_galleries/" + std::to_string(gallery);
}

}  // namespace

std::string serverRoot() {
    std::string_view host = ServiceSettings::instance().gallery.host;
    if (host.ends_with('/')) host.remove_suffix(1);
    return isOriginOnly(host) ? std::string(host) : std::string();
}

QVRequest::QVRequest(std::string api, HttpMethod method, bool requiresAccessToken, ResponseClass responseClass)
    : api_(std::move(api)), method_(method), requiresAccessToken_(requiresAccessToken), responseClass_(responseClass) {}

Result<HttpRequest> QVRequest::build() const {
    const std::string root = serverRoot();
    if (root.empty()) return Error{ErrorCode::Unavailable, "The online gallery is not set up"};
    if (!staysUnderBase(api_)) return Error{ErrorCode::Invalid, "The address leaves the online gallery"};
    return HttpRequest{
        .method = method_, .url = root + std::string(API_BASE) + api_, .variables = variables_, .headers = headers_};
}

void QVRequest::setAccessToken(const std::string& token) {
    // `addHeader` only appends, so without this a renewed token would be sent along with the old
    // one.
    std::erase_if(headers_, [](const auto& header) { return header.first == "Authorization"; });
    addHeader("Authorization", "Bearer " + token);
}

void QVRequest::addVar(std::string_view name, std::string value) {
    for (auto& [held, heldValue] : variables_) {
        if (held == name) {
            heldValue = std::move(value);
            return;
        }
    }
    variables_.emplace_back(std::string(name), std::move(value));
}

// This call obtains the token, so it must not require one. The credentials are copied here: after
// a change of settings, a new request is needed.
ClientTokentRequest::ClientTokentRequest() : QVRequest("oauth2/token", HttpMethod::Post, false) {
    const auto& gallery = ServiceSettings::instance().gallery;
    addVar("grant_type", "client_credentials");
    addVar("client_id", gallery.clientId);
    addVar("client_secret", gallery.clientSecret);
}

GalleryListingRequest::GalleryListingRequest(int gallery, ResponseClass answer, std::string_view cacheName,
                                             std::string_view filter, std::string_view search, int perPage, int page)
    : QVRequest(galleryPath(gallery), HttpMethod::Get, true, answer) {
    addVar("with_captions", "true");
    if (!filter.empty()) addVar("filter", std::string(filter));
    if (!search.empty()) addVar("search", std::string(search));
    addVar("per_page", std::to_string(perPage));
    addVar("page", std::to_string(page));
    // The cache file's name tells nothing of filter, search or page, so a single listing may use
    // it. "featured" with page 2, or an empty filter, gets no caching.
    if (filter == FEATURED && search.empty() && page == 1) {
        requiresCaching = true;
        cacheFileType = GalleryFileType::JSON;
        cacheFilename = cacheName;
    }
}

OnlineMemeGalleryRequest::OnlineMemeGalleryRequest(std::string_view filter, std::string_view search, int perPage,
                                                   int page)
    : GalleryListingRequest(OnlineGalleryID::MEMES, ResponseClass::OnlineMemeGallery, "meme_gallery.json", filter,
                            search, perPage, page) {}

OfflineMemeGalleryRequest::OfflineMemeGalleryRequest()
    : QVRequest(galleryPath(OnlineGalleryID::MEMES), HttpMethod::Get, false, ResponseClass::OnlineMemeGallery) {
    requiresCaching = true;
    cacheFileType = GalleryFileType::JSON;
    cacheFilename = FILE_NAME;
}

// Neither `serverRoot` nor `staysUnderBase` is involved, so this works with no host set. The
// switch is read at each build, not when the request is made.
Result<HttpRequest> OfflineMemeGalleryRequest::build() const {
    const auto address = offlineAddress(FILE_NAME);
    if (!address) return Error{ErrorCode::Unavailable, "The meme gallery does not work offline"};
    return HttpRequest{.method = HttpMethod::Get, .url = *address};
}

// The cache name differs from that of the memes, so the two first pages do not overwrite each
// other.
OnlineCutotusGalleryRequest::OnlineCutotusGalleryRequest(std::string_view filter, std::string_view search, int perPage,
                                                         int page)
    : GalleryListingRequest(OnlineGalleryID::CUTOUTS, ResponseClass::OnlineCutoutsGallery, "cutotus_gallery.json",
                            filter, search, perPage, page) {}

OnlineMemeRequest::OnlineMemeRequest(std::string image)
    : QVRequest(std::move(image), HttpMethod::Get, true, ResponseClass::OnlineMeme) {}

OnlineCutoutRequest::OnlineCutoutRequest(std::string image)
    : QVRequest(std::move(image), HttpMethod::Get, true, ResponseClass::OnlineCutout) {}

PredefinedSuggestionsRequest::PredefinedSuggestionsRequest(int gallery)
    : QVRequest(galleryPath(gallery) + "/suggested", HttpMethod::Get, true, ResponseClass::Suggestions) {}

SuggestionsRequest::SuggestionsRequest(int gallery, std::string query)
    : QVRequest(galleryPath(gallery), HttpMethod::Get, true, ResponseClass::Suggestions) {
    // The path is the listing's own; this variable and the response class set the call apart.
    addVar("suggestions", std::move(query));
}

}  // namespace varnelt::online
