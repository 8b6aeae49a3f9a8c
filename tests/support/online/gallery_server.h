#pragma once

#include <chrono>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace varnelt::test {

/// The online gallery service, on 127.0.0.1 at a port that the system picks, for as long as the object lives. It
/// speaks the whole API: client-credentials tokens, both listings with their pages, searches, suggestions, pictures;
/// and Instagram's login and paged photos, and the Graph's albums and photos.
/// Tests can delay it, make it fail or lie, and expire its tokens. Every request it hears is recorded.
class GalleryServer {
public:
    static constexpr const char* CLIENT_ID = "0a1b2c3d4e";
    static constexpr const char* CLIENT_SECRET = "c2VjcmV0K3NlY3JldC9zZWNyZXQ9";
    /// Assets of each gallery that the listings page through.
    static constexpr int ASSETS = 130;
    static constexpr const char* INSTAGRAM_CLIENT_ID = "0123456789abcdef0123456789abcdef";
    /// What Instagram's login hands out, and its media answer takes.
    static constexpr const char* INSTAGRAM_TOKEN = "ig-token-4711";
    static constexpr int INSTAGRAM_PAGES = 3;
    static constexpr const char* FACEBOOK_APP_ID = "1234567890";
    /// Where Facebook's login dialog is, below the root.
    static constexpr const char* FACEBOOK_LOGIN = "/dialog/oauth";
    /// What the Graph takes as the user's login.
    static constexpr const char* FACEBOOK_TOKEN = "fb-token-0815";

    struct Heard {
        std::string method;
        std::string path;
        std::multimap<std::string, std::string> params;  ///< Query and form together.
        std::multimap<std::string, std::string> headers;
        std::string body;

        std::string param(const std::string& name) const;
        std::size_t headerCount(const std::string& name) const { return headers.count(name); }
        std::string header(const std::string& name) const;
    };

    /// What a twisted answer is. An endless body streams until the client hangs up, or for a few seconds at most; a
    /// body cut off is announced whole, and the connection is closed halfway through it.
    struct Reply {
        int status = 200;
        std::string body;
        std::string contentType = "application/json";
        bool endless = false;
        bool cutOff = false;
    };
    /// Takes a request's place in the ordinary answering when it returns a reply.
    using Twist = std::function<std::optional<Reply>(const Heard&)>;

    /// A certificate and its key, PEM files, for serving HTTPS.
    struct Tls {
        std::string certificateFile;
        std::string keyFile;
    };
    /// A certificate of its own for 127.0.0.1, made in `folder` with the openssl program; none when it cannot be made.
    /// A client trusts it when it is given as the only authority (SSL_CERT_FILE).
    static std::optional<Tls> selfSigned(const std::string& folder);

    /// Plain HTTP, or HTTPS with `tls`.
    explicit GalleryServer(std::optional<Tls> tls = std::nullopt);
    ~GalleryServer();
    GalleryServer(const GalleryServer&) = delete;
    GalleryServer& operator=(const GalleryServer&) = delete;

    /// "http://127.0.0.1:PORT" (or "https://…"), the host of the settings.
    std::string root() const;
    /// The settings file that points the app here.
    std::string servicesIni() const;
    /// A valid PNG of 2×2 pixels, which every picture address serves.
    static std::string picture();

    /// Pictures to serve in the place of `picture()`, each address always the same one of them.
    void setPictures(std::vector<std::string> pictures);
    void setDelay(std::chrono::milliseconds delay);
    void setTwist(Twist twist);
    /// Every token handed out so far is now refused with "invalid_token".
    void expireTokens();
    /// From now on new tokens are refused as soon as they are handed out.
    void refuseEveryToken();
    /// Instagram's media answers refuse the user's token from now on.
    void refuseInstagramToken();

    std::vector<Heard> heard() const;
    /// How many requests went to `path` with `method`.
    int count(const std::string& method, const std::string& path) const;
    /// The tokens that were handed out, oldest first.
    std::vector<std::string> tokens() const;

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace varnelt::test
