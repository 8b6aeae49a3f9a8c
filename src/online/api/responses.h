#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/core/bytes.h"
#include "platform/core/result.h"

namespace varnelt::online {

/// One element of a listing's "assets".
struct OnlineMemeEntry {
    std::string id;
    std::string name;
    std::string description;
    std::vector<std::string> keywords;
    /// The thumbnail's name, under which it is cached; the download takes the picture's extension from it.
    std::string fileName;
    /// The picture, as a path under the API base; fetched with the bearer token.
    std::string imageUrl;
    /// The thumbnail's full address, on the service's own origin.
    std::string thumbUrl;
};

struct OnlineCutoutEntry : OnlineMemeEntry {
    std::string previewURL;
    /// The user already has this cutout.
    bool downloaded = false;
};

/// An answer of the service, read from its body when it is made; nothing is read later.
struct QVResponse {
    virtual ~QVResponse() = default;

    bool error = false;
    std::string errorMessage;  ///< The service's "error", such as "invalid_token".
    /// Set when no answer came because a secure connection was refused for its certificate: which, in words for the
    /// user.
    std::string refusal;
    int totalCount = 0;
    int perPage = 0;
    int currentPage = 0;
    int nextPage = 0;
    int numPages = 0;
};

struct ClientTokenResponse : QVResponse {
    std::string token;
};

struct OnlineMemeGalleryResponse : QVResponse {
    std::vector<OnlineMemeEntry> entries;
};

struct OnlineCutoutsGalleryResponse : QVResponse {
    std::vector<OnlineCutoutEntry> entries;
};

/// A picture: the body as it came. Only a failure sets `error`, and then there are no bytes.
struct OnlinePictureResponse : QVResponse {
    Bytes bytes;
};
struct OnlineMemeResponse : OnlinePictureResponse {};
struct OnlineCutoutResponse : OnlinePictureResponse {};

struct SuggestionsResponse : QVResponse {
    std::vector<std::string> entries;
    int galleryID = 0;
};

enum class ResponseClass {
    ClientToken,
    OnlineMemeGallery,
    OnlineCutoutsGallery,
    OnlineMeme,
    OnlineCutout,
    Suggestions
};

/// Whether answers of the class are JSON, which can carry the service's error.
constexpr bool readsJson(ResponseClass kind) {
    return kind != ResponseClass::OnlineMeme && kind != ResponseClass::OnlineCutout;
}

/// The answer of class `kind` read from `body`; `serverRoot` completes the entries' thumbnail addresses. An empty body
/// reads as an answer without anything. Null when the body should be JSON and is not.
std::shared_ptr<QVResponse> readResponse(ResponseClass kind, ByteView body, std::string_view serverRoot);
/// The answer to a request that failed: `error` set, and what `refusalOf` says of its reason.
std::shared_ptr<QVResponse> failedResponse(ResponseClass kind, std::string errorMessage = {}, std::string refusal = {});

/// What the user is told of a failure that is a secure connection refused for its certificate, naming the address;
/// empty for any other failure, of which "could not be reached" says enough.
std::string refusalOf(const Error& error);

/// The service's "error" in a JSON body, or empty when it has none or is not JSON.
std::string serviceError(ByteView body);
/// Whether a listing can be kept: JSON, and without an error.
bool isCleanListing(ByteView body);

}  // namespace varnelt::online
