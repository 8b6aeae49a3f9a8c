#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "mvc/actors.h"
#include "online/cache/gallery_file_type.h"
#include "platform/core/object.h"
#include "platform/host/http_client.h"
#include "platform/host/social_extension.h"
#include "platform/image/bitmap_data.h"

namespace varnelt::online {

class GalleryFileLoader;

/// Whether `url` is a web address that may be loaded: "http" or "https", a host, no user, no space or control
/// character.
bool isWebAddress(std::string_view url);

/// A photo of a social source: its thumbnail comes through the download cache, and it raises `COMPLETE` when the
/// thumbnail is there or cannot be had, so that the list that shows it goes on either way.
class SocialPhoto : public Object {
public:
    SocialPhoto(GalleryFileType kind, std::string id, std::string picture, std::string source);
    ~SocialPhoto() override;

    const std::string& id() const { return id_; }
    /// The thumbnail's address.
    const std::string& picture() const { return picture_; }
    /// The full picture's address, which a pick loads.
    const std::string& source() const { return source_; }
    /// None until a load has completed.
    const BitmapData& pictureBitmap() const { return pictureBitmap_; }

    void load();
    /// No event follows.
    void stopLoading();
    /// Drops the loader; the picture stays.
    void dispose();

private:
    GalleryFileType kind_;
    std::string id_;
    std::string picture_;
    std::string source_;
    BitmapData pictureBitmap_;
    std::shared_ptr<GalleryFileLoader> loader_;
};

class FacebookPhoto final : public SocialPhoto {
public:
    using SocialPhoto::SocialPhoto;
};

class InstagramPhoto final : public SocialPhoto {
public:
    using SocialPhoto::SocialPhoto;
};

struct FacebookAlbum {
    std::string id;
    std::string name;
    int count = 0;
    std::string cover_photo;
};

using FacebookPhotos = std::vector<std::shared_ptr<FacebookPhoto>>;
using InstagramPhotos = std::vector<std::shared_ptr<InstagramPhoto>>;

/// The albums of a Graph answer, or none when the answer is not one.
std::optional<std::vector<FacebookAlbum>> readAlbums(std::string_view json);
/// The photos of an album's Graph answer, or none when the answer is not one.
std::optional<FacebookPhotos> readAlbumPhotos(std::string_view json);

/// Logs the user in to Facebook and asks its Graph for albums and their photos, all through the social extension. It
/// is not registered on a desktop host.
class FacebookProxy final : public mvc::Proxy {
public:
    static constexpr std::string_view NAME = "FacebookProxy";
    static constexpr mvc::Notification<> LOGIN_SUCCESSFUL{"FacebookProxyLoginSuccessful"};
    static constexpr mvc::Notification<> LOGIN_FAILED{"FacebookProxyLoginFailed"};
    static constexpr mvc::Notification<> ALBUMS_COMPLETE{"FacebookProxyAlbumsComplete"};
    static constexpr mvc::Notification<> ALBUMS_FAILED{"FacebookProxyAlbumsFailed"};
    static constexpr mvc::Notification<FacebookPhotos> PHOTOS_COMPLETE{"FacebookProxyPhotosComplete"};
    static constexpr mvc::Notification<> PHOTOS_FAILED{"FacebookProxyPhotosFailed"};

    FacebookProxy() : Proxy(NAME) {}

    bool isAuthenticated() const;
    void authenticate();
    /// Why the last login failed at once, when its settings were the reason.
    std::optional<LoginRefusal> loginRefusal() const;
    /// Gives up the login that `authenticate` started: nothing is sent for it, however it ends.
    void cancelAuthenticate();
    void fetchAlbums();
    void cancelFetchAlbums() { albums_.cancel(); }
    void fetchPhotos(const std::string& albumID);
    void cancelFetchPhotos() { photos_.cancel(); }

    const std::vector<FacebookAlbum>& albums() const { return albumList_; }
    /// Of the last fetch that failed, when a secure connection was refused for its certificate: which, in words for
    /// the user. Empty for any other failure.
    const std::string& refusal() const { return refusal_; }

protected:
    void onRegister() override;

private:
    std::shared_ptr<SocialExtension> social_;
    std::vector<FacebookAlbum> albumList_;
    std::string refusal_;
    Scope albums_{scope()};
    Scope photos_{scope()};
};

/// The user's Instagram token, kept in the keyring, and the fetch of all their photos, page after page.
class InstagramProxy final : public mvc::Proxy {
public:
    static constexpr std::string_view NAME = "InstagramProxy";
    static constexpr mvc::Notification<InstagramPhotos> PHOTOS_COMPLETE{"InstagramProxyPhotosComplete"};
    /// A fetch failed for another reason than a refused token.
    static constexpr mvc::Notification<> PHOTOS_FAILED{"InstagramProxyPhotosFailed"};
    static constexpr std::string_view REDIRECT_PATH = "/snorvel/instagram_login";

    InstagramProxy() : Proxy(NAME) {}

    bool isAuthorized() const { return accessToken_.size() >= 5; }
    /// Where the login sends the browser back to: the loopback catcher of the settings.
    static std::string redirectAddress();
    /// The login page, which carries `redirect` and `state` to come back with. Empty when Instagram is not set up.
    std::string getAuthURL(const std::string& redirect, const std::string& state) const;
    /// Stores the token at once; it is never logged or shown.
    void setAccessToken(std::string token);

    void fetchPhotos();
    void cancelFetchPhotos();
    /// Of the last fetch that failed, when a secure connection was refused for its certificate: which, in words for
    /// the user. Empty for any other failure.
    const std::string& refusal() const { return refusal_; }

protected:
    void onRegister() override;

private:
    void fetch(const std::string& url, HttpFields query);
    void pageArrived(Result<HttpResponse> answer);
    void failed(const Bytes& body, std::string refusal = {});

    std::string accessToken_;
    std::string refusal_;
    InstagramPhotos gathered_;
    std::vector<std::string> visited_;
    Scope fetching_{scope()};
};

}  // namespace varnelt::online
