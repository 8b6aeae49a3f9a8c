/*
 * Lists the user's photos on Facebook and Instagram and loads their thumbnails. Facebook is asked
 * through the host's social extension, Instagram over HTTP page by page: `fetchPhotos` starts,
 * `fetch` sends one page, and `pageArrived` gathers its photos, then fetches the next page or
 * reports. Answers are read with JSON helpers that give empty text or null for what is not there,
 * so a malformed answer becomes a failure notification or empty fields. A new fetch drops the
 * earlier one of its kind, and outcomes go out as notifications.
 */
#include "online/social/social_photos.h"

#include <nlohmann/json.hpp>

#include <algorithm>

#include "context/analytics.h"
#include "context/context.h"
#include "context/stores/shared_storage.h"
#include "online/api/responses.h"
#include "online/cache/gallery_file_loader.h"
#include "online/settings/service_settings.h"
#include "platform/core/bounds.h"
#include "platform/core/trace.h"
#include "platform/host/device.h"
#include "platform/host/services.h"
#include "platform/net/web_address.h"
#include "platform/time/event_loop.h"

namespace varnelt::online {
namespace {

using Json = nlohmann::json;

constexpr std::string_view TOKEN_KEY = "instagramToken";
// The "error_type" by which `failed` tells a rejected token from other failures.
constexpr std::string_view REFUSED_TOKEN = "OAuthAccessTokenException";
constexpr std::string_view MEDIA = "/v1/users/self/media/recent";

// Numbers are accepted as well as strings, so an id sent as 42 is read as "42". A missing key, a
// null and other kinds give empty text, which callers cannot tell from an empty string.
std::string textAt(const Json& object, std::string_view key) {
    if (!object.is_object()) return {};
    const auto found = object.find(key);
    if (found == object.end()) return {};
    if (found->is_string()) return found->get<std::string>();
    if (found->is_number()) return found->dump();
    return {};
}

// Follows the keys inwards and gives null at the first step that is missing or is not in an
// object. Text that could not be parsed is not an object either, so callers need no separate check
// for it. The pointer leads into `object` and is valid only while that lives.
const Json* at(const Json& object, std::initializer_list<std::string_view> keys) {
    const Json* here = &object;
    for (const std::string_view key : keys) {
        if (!here->is_object()) return nullptr;
        const auto found = here->find(key);
        if (found == here->end()) return nullptr;
        here = &*found;
    }
    return here;
}

std::string originOf(std::string_view url) {
    const auto scheme = url.find("://");
    if (scheme == std::string_view::npos) return {};
    const auto end = url.find_first_of("/?#", scheme + 3);
    return std::string(url.substr(0, end));
}

/// A Graph id is a plain token: it becomes a path of the request.
bool isGraphId(std::string_view id) {
    // Without "/", "?" or "#" the id stays a single step of the path and cannot add a query.
    return !id.empty() && id.size() <= 64 && std::ranges::all_of(id, [](char letter) {
        return (letter >= '0' && letter <= '9') || (letter >= 'a' && letter <= 'z') ||
               (letter >= 'A' && letter <= 'Z') || letter == '_';
    });
}

// Lets a path that begins with "/" be appended with exactly one slash between: "h//" becomes "h".
std::string withoutSlash(std::string host) {
    while (host.ends_with('/')) host.pop_back();
    return host;
}

}  // namespace

bool isWebAddress(std::string_view url) {
    const bool web = url.starts_with("http://") || url.starts_with("https://");
    if (!web || url.size() > bounds::WEB_ADDRESS_BYTES) return false;
    // The cast matters where `char` is signed: a byte of 0x80 or more would be negative there, and
    // be taken for a control character.
    if (std::ranges::any_of(url,
                            [](char letter) { return static_cast<unsigned char>(letter) <= ' ' || letter == '\\'; })) {
        return false;
    }
    // The scheme was checked above, so "://" is found and adding 3 is valid. Only the authority is
    // searched for "@", which would put a user name before the real host; in a path or query it is
    // allowed.
    const std::string origin = originOf(url);
    const std::string_view authority = std::string_view(origin).substr(origin.find("://") + 3);
    return !authority.empty() && authority.find('@') == std::string_view::npos;
}

SocialPhoto::SocialPhoto(GalleryFileType kind, std::string id, std::string picture, std::string source)
    : kind_(kind), id_(std::move(id)), picture_(std::move(picture)), source_(std::move(source)) {}

SocialPhoto::~SocialPhoto() {
    if (loader_) loader_->destroy();
}

// Loads the thumbnail, not the full picture. `COMPLETE` is sent on failure too, with
// `pictureBitmap_` left as it was, so a listener must look at the picture rather than take the
// event for success.
void SocialPhoto::load() {
    // The listeners are added once, together with the loader; adding them on each call would send
    // `COMPLETE` several times for one load.
    if (!loader_) {
        loader_ = std::make_shared<GalleryFileLoader>();
        listen(*loader_, COMPLETE, [this] {
            pictureBitmap_ = loader_->content();
            dispatch(COMPLETE);
        });
        listen(*loader_, GalleryFileLoader::IO_ERROR, [this](const Error&) { dispatch(COMPLETE); });
    }
    if (!isWebAddress(picture_)) {
        // Posted rather than sent at once, so a listener added just after `load` returns still
        // hears it.
        return loop().post(pending([this] { dispatch(COMPLETE); }));
    }
    loader_->load(kind_, picture_);
}

// Keeps the loader and its listeners, so `load` can be called again.
void SocialPhoto::stopLoading() {
    if (loader_) loader_->stop();
}

void SocialPhoto::dispose() {
    // The member is emptied first, so a second call or the destructor finds nothing to destroy.
    // Listening ends before the loader is destroyed, so nothing it may send then is passed on.
    if (const auto loader = std::exchange(loader_, nullptr)) {
        unlisten(*loader);
        loader->destroy();
    }
}

// Gives no value when the text is not a listing at all, but an empty list for an empty "data"
// array, so that a user without albums is not reported as a failure.
std::optional<std::vector<FacebookAlbum>> readAlbums(std::string_view text) {
    const Json json = Json::parse(text, nullptr, false);
    const Json* data = at(json, {"data"});
    if (!data || !data->is_array()) return std::nullopt;
    std::vector<FacebookAlbum> albums;
    for (const Json& element : *data) {
        if (!element.is_object()) continue;
        FacebookAlbum album{textAt(element, "id"), textAt(element, "name"), 0, textAt(element, "cover_photo")};
        if (const Json* count = at(element, {"count"}); count && count->is_number_integer()) {
            // Clamped before it is narrowed: a count of 3000000000 becomes 2147483647 instead of
            // wrapping to a negative number.
            album.count = static_cast<int>(std::clamp<std::int64_t>(count->get<std::int64_t>(), INT32_MIN, INT32_MAX));
        }
        albums.push_back(std::move(album));
    }
    return albums;
}

std::optional<FacebookPhotos> readAlbumPhotos(std::string_view text) {
    const Json json = Json::parse(text, nullptr, false);
    const Json* data = at(json, {"photos", "data"});
    if (!data || !data->is_array()) return std::nullopt;
    FacebookPhotos photos;
    // Unlike the albums, an element that is no object is not skipped: it becomes a photo with
    // empty fields, whose `load` completes without a picture.
    for (const Json& element : *data) {
        std::string source;
        if (const Json* images = at(element, {"images"}); images && images->is_array() && !images->empty()) {
            // The first of the listed images is taken as the source; their sizes are not compared.
            source = textAt(images->front(), "source");
        }
        // The thumbnail keeps its scheme: an HTTPS address stays one.
        photos.push_back(std::make_shared<FacebookPhoto>(GalleryFileType::FACEBOOK_PICTURE, textAt(element, "id"),
                                                         textAt(element, "picture"), std::move(source)));
    }
    return photos;
}

void FacebookProxy::onRegister() {
    social_ = host().social;
    // `social_` stays null from here on, which is why the methods below test it before use.
    if (!social_) return trace("The social extension is not supported on this device");
    const auto& facebook = ServiceSettings::instance().facebook;
    // A missing host gives an empty address instead of a bare path.
    const std::string redirect =
        facebook.redirectHost.empty() ? std::string() : withoutSlash(facebook.redirectHost) + "/snorvel/facebook_login";
    social_->initialise({.applicationId = facebook.appId,
                         .loginPage = facebook.loginPage,
                         .graphBase = facebook.graphHost,
                         .redirectUrl = redirect});
    listen(*social_, SocialExtension::LOGIN_CHANGED, [this](LoginOutcome outcome) {
        if (outcome == LoginOutcome::LoggedIn) {
            context::TA::event("social login", "facebook");
            return sendNotification(LOGIN_SUCCESSFUL);
        }
        // Every outcome other than a login, whatever its cause, is reported as a failure;
        // `loginRefusal` can be asked for more.
        sendNotification(LOGIN_FAILED);
    });
}

bool FacebookProxy::isAuthenticated() const {
    return social_ && social_->loggedIn();
}

std::optional<LoginRefusal> FacebookProxy::loginRefusal() const {
    if (!social_) return LoginRefusal{LoginRefusal::Cause::NotSetUp, {}};
    return social_->loginRefusal();
}

void FacebookProxy::authenticate() {
    // The failure comes later, as the outcome of a real login would, and not inside the caller's
    // own call.
    if (!social_) return loop().post(pending([this] { sendNotification(LOGIN_FAILED); }));
    social_->login("public_profile,user_photos");
}

void FacebookProxy::cancelAuthenticate() {
    if (social_) social_->cancelLogin();
}

void FacebookProxy::fetchAlbums() {
    // Albums and photos wait in separate scopes, so opening an album does not drop a listing of
    // albums still under way, or the reverse.
    albums_.cancel();
    const Callback<Result<std::string>> done = albums_.pending([this](Result<std::string> answer) {
        albums_.cancel();
        auto albums = answer ? readAlbums(*answer) : std::nullopt;
        // Set before either notification, so a receiver can read it at once, and emptied by an
        // answer that arrived, so an old refusal does not linger. An answer that arrived but
        // cannot be read thus fails with no refusal.
        refusal_ = answer ? std::string() : refusalOf(answer.error());
        if (!albums) return sendNotification(ALBUMS_FAILED);
        // Replaced only on success: after a failed fetch the previous albums remain.
        albumList_ = std::move(*albums);
        sendNotification(ALBUMS_COMPLETE);
    });
    if (!social_) return loop().post(done, Result<std::string>(Error{ErrorCode::Unavailable, "No social extension"}));
    social_->graphRequest("/me/albums", HttpMethod::Get, {{"limit", "100"}, {"fields", "id,name,count"}}, done);
}

void FacebookProxy::fetchPhotos(const std::string& albumID) {
    photos_.cancel();
    const Callback<Result<std::string>> done = photos_.pending([this](Result<std::string> answer) {
        photos_.cancel();
        auto photos = answer ? readAlbumPhotos(*answer) : std::nullopt;
        refusal_ = answer ? std::string() : refusalOf(answer.error());
        if (!photos) return sendNotification(PHOTOS_FAILED);
        // The photos travel with the notification and are not kept here, unlike the albums.
        sendNotification(PHOTOS_COMPLETE, *photos);
    });
    // The id becomes part of the request path, so it is checked before it is joined on. Both cases
    // take the ordinary failure route through `done`.
    if (!social_ || !isGraphId(albumID)) {
        return loop().post(done, Result<std::string>(Error{ErrorCode::Invalid, "Not an album that can be asked for"}));
    }
    social_->graphRequest("/" + albumID, HttpMethod::Get, {{"limit", "1000"}, {"fields", "photos{id,images,picture}"}},
                          done);
}

void InstagramProxy::onRegister() {
    // Restores the token of an earlier run; it is empty when there is none.
    accessToken_ = context::Context::instance().storage().readString(TOKEN_KEY, "");
}

std::string InstagramProxy::redirectAddress() {
    const std::string& host = ServiceSettings::instance().instagram.redirectHost;
    return host.empty() ? std::string() : withoutSlash(host) + std::string(REDIRECT_PATH);
}

// Empty when the settings lack the web host or client id. With "response_type=token" the provider
// returns the token itself in the redirect, and it sends `state` back unchanged, so the answer can
// be matched to the login that asked.
std::string InstagramProxy::getAuthURL(const std::string& redirect, const std::string& state) const {
    const auto& instagram = ServiceSettings::instance().instagram;
    if (instagram.webHost.empty() || instagram.clientId.empty()) return {};
    return withoutSlash(instagram.webHost) + "/oauth/authorize/?client_id=" + instagram.clientId +
           "&redirect_uri=" + redirect + "&response_type=token&state=" + state;
}

void InstagramProxy::setAccessToken(std::string token) {
    accessToken_ = std::move(token);
    context::TA::event("social login", "instagram");
    // Stored at once so that it outlasts the run; an empty token overwrites the stored one in the
    // same way.
    context::Context::instance().storage().put(TOKEN_KEY, accessToken_);
}

void InstagramProxy::fetchPhotos() {
    // The earlier fetch is cancelled before the lists are cleared, so none of its late pages can
    // be mixed into the new result.
    cancelFetchPhotos();
    gathered_.clear();
    visited_.clear();
    const std::string& api = ServiceSettings::instance().instagram.apiHost;
    // Without an API host the address is empty, which `fetch` turns into an ordinary failure.
    fetch(api.empty() ? std::string() : withoutSlash(api) + std::string(MEDIA),
          {{"access_token", accessToken_}, {"count", "1000"}});
}

void InstagramProxy::cancelFetchPhotos() {
    fetching_.cancel();
}

void InstagramProxy::fetch(const std::string& url, HttpFields query) {
    const Callback<Result<HttpResponse>> done =
        fetching_.pending([this](Result<HttpResponse> answer) { pageArrived(std::move(answer)); });
    if (!host().http || !isWebAddress(url)) {
        return loop().post(done, Result<HttpResponse>(Error{ErrorCode::Unavailable, "Instagram is not set up"}));
    }
    // Recorded without its query. A next page with the same path and a query of its own therefore
    // counts as a different address.
    visited_.push_back(url);
    host().http->send({.method = HttpMethod::Get, .url = url, .variables = std::move(query)}, done);
}

void InstagramProxy::pageArrived(Result<HttpResponse> answer) {
    // A failure on any page ends the whole fetch, and `failed` drops the photos of the pages
    // before it. The body is passed on only for an unsuccessful status, where it may name the
    // error type.
    if (!answer) return failed({}, refusalOf(answer.error()));
    if (!answer->successful()) return failed(answer->body);
    const Json json = Json::parse(asText(answer->body), nullptr, false);
    const Json* data = at(json, {"data"});
    if (!data || !data->is_array()) return failed({});
    for (const Json& element : *data) {
        const Json* thumbnail = at(element, {"images", "thumbnail"});
        const Json* standard = at(element, {"images", "standard_resolution"});
        gathered_.push_back(std::make_shared<InstagramPhoto>(GalleryFileType::INSTAGRAM_PICTURE, textAt(element, "id"),
                                                             thumbnail ? textAt(*thumbnail, "url") : std::string(),
                                                             standard ? textAt(*standard, "url") : std::string()));
    }
    const Json* next = at(json, {"pagination", "next_url"});
    const std::string nextUrl = next && next->is_string() ? next->get<std::string>() : std::string();
    // Only further pages of the API itself, each once: an answer cannot send the token elsewhere, or round for ever.
    const std::string api = originOf(withoutSlash(ServiceSettings::instance().instagram.apiHost));
    // Origins are compared as plain text, so a different scheme, host or port ends the paging.
    // That is not a failure: the photos gathered so far are delivered.
    const bool follows = !nextUrl.empty() && isWebAddress(nextUrl) && originOf(nextUrl) == api &&
                         std::ranges::find(visited_, nextUrl) == visited_.end();
    // Sent with no fields of its own, since the next address is used exactly as the answer gave
    // it.
    if (follows) return fetch(nextUrl, {});
    fetching_.cancel();
    // The exchange hands the list over and leaves `gathered_` empty, so it is ready for the next
    // fetch.
    sendNotification(PHOTOS_COMPLETE, std::exchange(gathered_, {}));
}

void InstagramProxy::failed(const Bytes& body, std::string refusal) {
    fetching_.cancel();
    gathered_.clear();
    refusal_ = std::move(refusal);
    // The body may be empty, as when the service was not reached; it then parses to nothing,
    // `type` is null, and the plain failure is sent.
    const Json json = Json::parse(asText(body), nullptr, false);
    const Json* type = at(json, {"meta", "error_type"});
    if (type && type->is_string() && type->get<std::string>() == REFUSED_TOKEN) {
        // The refused token is dropped from memory and storage before the notification, so
        // whatever that sets off does not find it again. `PHOTOS_FAILED` is not sent in this case.
        setAccessToken("");
        facade().removeMediator("InstagramLoginMediator");
        return sendNotification(mvc::Notification<>{"HomeViewBrowseInstagram"});
    }
    sendNotification(PHOTOS_FAILED);
}

}  // namespace varnelt::online
