/*
 * Turns the body of an answer into a response object whose class follows from the `ResponseClass`.
 * `readResponse` makes the blank object, copies the bytes of a picture, or parses JSON and reads
 * first the common fields and then, if the service reported no error, the rest. Missing or
 * mistyped fields become empty text or 0. Gallery entries are held to stricter rules: one with an
 * unusable id or address is dropped, because these later name files and requests.
 */
#include "online/api/responses.h"

#include <nlohmann/json.hpp>

#include <cstdint>

#include "online/api/addresses.h"
#include "online/api/offline.h"
#include "platform/core/arithmetic.h"

namespace varnelt::online {
namespace {

using Json = nlohmann::json;

// With exceptions off, the parser marks malformed input as discarded, which becomes an empty
// result here. An empty body is malformed too.
std::optional<Json> parsed(ByteView body) {
    Json json = Json::parse(asText(body), nullptr, /*allow_exceptions=*/false);
    if (json.is_discarded()) return std::nullopt;
    return json;
}

/// A number or a text as text; anything else as empty.
std::string textOf(const Json& value) {
    // An id may come as 7 or as "7"; both read as "7".
    if (value.is_string()) return value.get<std::string>();
    if (value.is_number_integer()) return value.dump();
    if (value.is_number()) return value.dump();
    return {};
}

std::string textAt(const Json& object, std::string_view key) {
    // On a value that is not an object, `find` gives `end()`, so that case reads as empty as well.
    const auto found = object.find(key);
    return found == object.end() ? std::string() : textOf(*found);
}

/// Fractions cut; what is not a number reads as 0.
int wholeAt(const Json& object, std::string_view key) {
    const auto found = object.find(key);
    if (found == object.end() || !found->is_number()) return 0;
    return toInt(found->get<double>());
}

// Tells whether an "error" field reports anything: null, false, 0 and "" do not. An array or an
// object does, even when it is empty.
bool isSet(const Json& value) {
    if (value.is_null()) return false;
    if (value.is_boolean()) return value.get<bool>();
    if (value.is_number()) return value.get<double>() != 0;
    if (value.is_string()) return !value.get_ref<const std::string&>().empty();
    return true;
}

/// The top level: the service's error and the page fields.
void readCommon(QVResponse& response, const Json& json) {
    if (!json.is_object()) return;
    if (const auto error = json.find("error"); error != json.end() && isSet(*error)) {
        response.error = true;
        // An error that is not text is kept as its JSON, so the message is not lost: true gives
        // "true".
        response.errorMessage = error->is_string() ? error->get<std::string>() : error->dump();
    }
    const auto meta = json.find("meta");
    if (meta == json.end() || !meta->is_object()) return;
    response.totalCount = wholeAt(*meta, "total_count");
    response.perPage = wholeAt(*meta, "per_page");
    response.currentPage = wholeAt(*meta, "current_page");
    response.nextPage = wholeAt(*meta, "next_page");
    // Rounded up in a wider type: a count near the largest int must not overflow.
    const std::int64_t total = response.totalCount, perPage = response.perPage;
    // 101 entries at 50 a page give (101 + 49) / 50 = 3 pages. The test also keeps a missing
    // "per_page", read as 0, from dividing by zero.
    response.numPages = perPage > 0 ? int((total + perPage - 1) / perPage) : 0;
}

std::string fileNameOf(std::string_view thumb) {
    // Without a "/", `rfind` gives `npos`, and adding 1 wraps to 0, so the whole text is the name.
    // "/a/b.png?12" gives "b.png".
    std::string_view name = thumb.substr(thumb.rfind('/') + 1);
    if (const auto query = name.rfind('?'); query != std::string_view::npos) name = name.substr(0, query);
    return std::string(name);
}

/// Offline, the files of an entry lie in the offline folder, and the picture's own name stands for the thumbnail's.
bool readOfflineAddresses(OnlineMemeEntry& entry, const Json& element, const std::string& thumb) {
    const std::string original = textAt(element, "original");
    const auto image = offlineAddress(original);
    const auto thumbUrl = offlineAddress(thumb);
    if (!isOrdinaryName(entry.id) || !image || !thumbUrl) return false;
    entry.fileName = original;
    entry.imageUrl = *image;
    entry.thumbUrl = *thumbUrl;
    return true;
}

/// False for an element that cannot be shown or fetched safely: its id names files later, and its addresses must
/// stay with the service.
bool readEntry(OnlineMemeEntry& entry, const Json& element, std::string_view root) {
    if (!element.is_object()) return false;
    entry.id = textAt(element, "id");
    entry.name = textAt(element, "name");
    entry.description = textAt(element, "description");
    if (const auto keywords = element.find("keywords"); keywords != element.end() && keywords->is_array()) {
        for (const Json& keyword : *keywords) entry.keywords.push_back(textOf(keyword));
    }
    const std::string thumb = textAt(element, "thumb");
    // This must come before the checks below: offline, the fields are bare file names, which
    // `onOrigin` would refuse for lacking a leading "/".
    if (offlineSwitch()) return readOfflineAddresses(entry, element, thumb);
    entry.fileName = fileNameOf(thumb);
    // This stays relative, because `QVRequest::build` puts the root and the API base before it.
    // The thumbnail instead gets its full address here.
    entry.imageUrl = textAt(element, "original");
    const auto thumbUrl = onOrigin(root, thumb);
    // A missing id reads as empty and is refused here. With an empty `root`, `onOrigin` gives
    // nothing, so no entry passes online.
    if (!isOrdinaryName(entry.id) || !thumbUrl || !staysUnderBase(entry.imageUrl)) return false;
    entry.thumbUrl = *thumbUrl;
    return true;
}

bool readEntry(OnlineCutoutEntry& entry, const Json& element, std::string_view root) {
    // The cast picks the overload for memes; without it this function would call itself without
    // end.
    if (!readEntry(static_cast<OnlineMemeEntry&>(entry), element, root)) return false;
    // Its id becomes the gid of the user's cutout: one that could not would fail only after the download.
    if (!isCutoutId(entry.id)) return false;
    const std::string previewPath = textAt(element, "preview");
    const auto preview = offlineSwitch() ? offlineAddress(previewPath) : onOrigin(root, previewPath);
    if (!preview) return false;
    entry.previewURL = *preview;
    return true;
}

template <class Entry>
void readEntries(std::vector<Entry>& entries, const Json& json, std::string_view root) {
    const auto assets = json.find("assets");
    if (assets == json.end() || !assets->is_array()) return;
    for (const Json& element : *assets) {
        // An element that fails is skipped alone and the rest still count, so a page can hold
        // fewer entries than the page fields suggest. Each element starts from a fresh entry, so
        // nothing carries over from a refused one.
        if (Entry entry; readEntry(entry, element, root)) entries.push_back(std::move(entry));
    }
}

// The class made here must fit the kind, since `readResponse` casts by kind without a check and
// `readBody` chooses its fields by class.
std::shared_ptr<QVResponse> blank(ResponseClass kind) {
    switch (kind) {
        case ResponseClass::ClientToken: return std::make_shared<ClientTokenResponse>();
        case ResponseClass::OnlineMemeGallery: return std::make_shared<OnlineMemeGalleryResponse>();
        case ResponseClass::OnlineCutoutsGallery: return std::make_shared<OnlineCutoutsGalleryResponse>();
        case ResponseClass::OnlineMeme: return std::make_shared<OnlineMemeResponse>();
        case ResponseClass::OnlineCutout: return std::make_shared<OnlineCutoutResponse>();
        case ResponseClass::Suggestions: return std::make_shared<SuggestionsResponse>();
    }
    return std::make_shared<QVResponse>();
}

void readBody(QVResponse& response, const Json& json, std::string_view root) {
    if (auto* token = dynamic_cast<ClientTokenResponse*>(&response)) {
        token->token = textAt(json, "access_token");
    } else if (auto* memes = dynamic_cast<OnlineMemeGalleryResponse*>(&response)) {
        readEntries(memes->entries, json, root);
    } else if (auto* cutouts = dynamic_cast<OnlineCutoutsGalleryResponse*>(&response)) {
        readEntries(cutouts->entries, json, root);
    } else if (auto* suggestions = dynamic_cast<SuggestionsResponse*>(&response)) {
        suggestions->galleryID = wholeAt(json, "id");
        const auto list = json.find("suggestions");
        if (list == json.end() || !list->is_array()) return;
        // An element that is neither text nor number is kept as an empty entry, not skipped.
        for (const Json& text : *list) suggestions->entries.push_back(textOf(text));
    }
}

}  // namespace

std::shared_ptr<QVResponse> readResponse(ResponseClass kind, ByteView body, std::string_view serverRoot) {
    auto response = blank(kind);
    if (!readsJson(kind)) {
        // The bytes are copied, as `body` is only a view. The cast relies on `blank` making a
        // picture response for every kind that `readsJson` denies.
        static_cast<OnlinePictureResponse&>(*response).bytes.assign(body.begin(), body.end());
        return response;
    }
    // Three outcomes differ from here on: an empty body gives a blank response without an error,
    // malformed JSON gives null, and an error from the service gives a response with `error` set
    // and its body fields unread.
    if (body.empty()) return response;
    const auto json = parsed(body);
    if (!json) return nullptr;
    readCommon(*response, *json);
    if (!response->error && json->is_object()) readBody(*response, *json, serverRoot);
    return response;
}

std::shared_ptr<QVResponse> failedResponse(ResponseClass kind, std::string errorMessage, std::string refusal) {
    // Made by `blank` as well, so a failure has the same class as a success of that kind.
    auto response = blank(kind);
    response->error = true;
    response->errorMessage = std::move(errorMessage);
    response->refusal = std::move(refusal);
    return response;
}

std::string refusalOf(const Error& error) {
    // Only an untrusted connection or answer has a refusal text; for other codes the result is
    // empty.
    return error.code == ErrorCode::Untrusted ? error.message + "." : std::string();
}

// Empty both when the body is not JSON and when it reports no error, so an empty result does not
// tell the two apart.
std::string serviceError(ByteView body) {
    const auto json = parsed(body);
    if (!json) return {};
    QVResponse response;
    readCommon(response, *json);
    return response.errorMessage;
}

bool isCleanListing(ByteView body) {
    const auto json = parsed(body);
    // Stricter than `readResponse`, which accepts an empty body or a bare "[]" without an error.
    // The entries are not looked at: an object without "assets" passes.
    if (!json || !json->is_object()) return false;
    QVResponse response;
    readCommon(response, *json);
    return !response.error;
}

}  // namespace varnelt::online
