/*
 * Answers, from one loopback port, as an online gallery with token login, as Instagram and as
 * Facebook. For each GET or POST, httplib's threads call one handler, which records the request,
 * waits out the set delay, offers it to the twist and only then picks the ordinary answer by path.
 * Tests steer it from their own threads through setters and read back what was heard, so settings
 * and records share one mutex. Helpers that lock it must be called without it, since it is not
 * recursive.
 */
#include "support/online/gallery_server.h"

#include <httplib.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <cctype>
#include <set>
#include <stdexcept>

#include "support/child_process.h"
#include "support/loopback_serving.h"

namespace varnelt::test {
namespace {

using Json = nlohmann::json;
using namespace std::chrono_literals;

// An endless body stops after this long, so a client that never gives up cannot keep a server
// thread busy for ever.
constexpr auto ENDLESS_LIMIT = 5s;
constexpr std::size_t CHUNK = 64 * 1024;
constexpr const char* INSTAGRAM_MEDIA = "/v1/users/self/media/recent";
constexpr int PHOTOS_PER_PAGE = 4;
constexpr unsigned char PNG[] = {
    0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a, 0x00, 0x00, 0x00, 0x0d, 0x49, 0x48, 0x44, 0x52, 0x00, 0x00, 0x00,
    0x02, 0x00, 0x00, 0x00, 0x02, 0x08, 0x02, 0x00, 0x00, 0x00, 0xfd, 0xd4, 0x9a, 0x73, 0x00, 0x00, 0x00, 0x10, 0x49,
    0x44, 0x41, 0x54, 0x78, 0x9c, 0x63, 0xf8, 0xcf, 0xc0, 0x00, 0x44, 0x0c, 0x10, 0x0a, 0x00, 0x1f, 0xee, 0x03, 0xfd,
    0x8b, 0x5f, 0x14, 0xd4, 0x00, 0x00, 0x00, 0x00, 0x49, 0x45, 0x4e, 0x44, 0xae, 0x42, 0x60, 0x82};

/// Each asset carries one of these words besides "test" and "asset", in turn, so that searches find some and not
/// others.
constexpr const char* SUBJECTS[] = {"cats", "funny", "dogs", "monday", "coffee"};

/// The words of `text`, in lower case, split at whatever is not a letter or a digit.
std::set<std::string> wordsOf(const std::string& text) {
    // A word is stored only when a separator follows it, so the loop runs over the text with a
    // space added, or the last word would be lost. "Asset 2004" gives "2004" and "asset". The
    // casts matter because the character functions are undefined for negative values.
    std::set<std::string> words;
    std::string word;
    for (const char letter : text + ' ') {
        if (std::isalnum(static_cast<unsigned char>(letter))) {
            word += char(std::tolower(static_cast<unsigned char>(letter)));
        } else if (!word.empty()) {
            words.insert(std::exchange(word, {}));
        }
    }
    return words;
}

// The id joins gallery and number: gallery 2 and number 4 give 2004, with the subject at index 4 %
// 5, "coffee". Ids stay distinct between galleries while numbers are below 1000. pictureFor relies
// on the id standing in the thumbnail, preview and original addresses alike.
Json asset(int gallery, int number) {
    const std::string id = std::to_string(gallery * 1000 + number);
    Json json{{"id", gallery * 1000 + number},
              {"name", "Asset " + id},
              {"description", "Number " + std::to_string(number)},
              {"keywords", {"test", "asset", SUBJECTS[number % std::size(SUBJECTS)]}},
              {"original", "online_galleries/" + std::to_string(gallery) + "/assets/" + id + "/original"},
              {"thumb", "/thumbs/" + id + ".png?" + std::to_string(number)}};
    if (gallery == 3) json["preview"] = "/previews/" + id + ".png";
    return json;
}

}  // namespace

// A parameter that is missing and one that was sent empty both come back as an empty string.
std::string GalleryServer::Heard::param(const std::string& name) const {
    const auto found = params.find(name);
    return found == params.end() ? std::string() : found->second;
}

std::string GalleryServer::Heard::header(const std::string& name) const {
    const auto found = headers.find(name);
    return found == headers.end() ? std::string() : found->second;
}

// The mutex guards everything declared below it except the root address. That and the port are set
// before the serving thread starts and only read afterwards, so they need no lock.
struct GalleryServer::Impl {
    std::unique_ptr<httplib::Server> server;
    std::thread thread;
    int port = 0;

    mutable std::mutex mutex;
    std::chrono::milliseconds delay{0};
    Twist twist;
    std::vector<Heard> heard;
    // Each token issued, in order, even those refused from the start. Its length numbers the next
    // one, so nothing may be removed from it.
    std::vector<std::string> tokens;
    // The tokens that authorised() accepts, a subset of those issued.
    std::set<std::string> valid;
    bool refuseNew = false;
    bool instagramRefused = false;
    std::vector<std::string> pictures;
    std::string root;

    // Takes the lock itself and hands back a copy, so that the handler can go on working with the
    // request while other threads add theirs.
    Heard record(const httplib::Request& request) {
        Heard seen{request.method, request.path, {}, {}, request.body};
        for (const auto& [name, value] : request.params) seen.params.emplace(name, value);
        for (const auto& [name, value] : request.headers) {
            // httplib may put these four among the headers itself; leaving them out keeps the
            // record to what the client sent.
            if (name != "REMOTE_ADDR" && name != "REMOTE_PORT" && name != "LOCAL_ADDR" && name != "LOCAL_PORT") {
                seen.headers.emplace(name, value);
            }
        }
        const std::lock_guard lock(mutex);
        heard.push_back(seen);
        return seen;
    }

    /// The same picture for every address that names the same asset: its thumbnail, its preview and its original
    /// ("/thumbs/2004.png", ".../assets/2004/original"), and a photo's thumbnail and photo alike.
    std::string pictureFor(std::string path) {
        const std::lock_guard lock(mutex);
        if (pictures.empty()) return picture();
        // Without this cut the last part of an original's path would be "original", which has no
        // digits, and all originals would share one picture.
        if (path.ends_with("/original")) path.resize(path.size() - std::string_view("/original").size());
        std::string digits;
        for (const char letter : path.substr(path.rfind('/') + 1)) {
            if (letter >= '0' && letter <= '9') digits += letter;
        }
        // Only the digits count: "/thumbs/ig12.png" and "/photos/ig12.png" both hash "12". The
        // choice holds within one run of the program, and two different assets may still get the
        // same picture.
        return pictures[std::hash<std::string>{}(digits) % pictures.size()];
    }

    static void reply(httplib::Response& response, const Reply& with) {
        response.status = with.status;
        // A cut-off reply wins over an endless one when both are asked for.
        if (with.cutOff) {
            // The full length is announced but only half is sent, and returning false then makes
            // httplib drop the connection: of 100 bytes the client gets 50. The half is copied
            // into the callback because httplib calls it after this function has returned, when
            // the reply may be gone.
            return response.set_content_provider(
                with.body.size(), with.contentType.c_str(),
                [half = with.body.substr(0, with.body.size() / 2)](std::size_t, std::size_t, httplib::DataSink& sink) {
                    sink.write(half.data(), half.size());
                    return false;
                });
        }
        if (!with.endless) return response.set_content(with.body, with.contentType.c_str());
        // The given body is ignored here. With chunked sending no length is announced, so the
        // client cannot tell beforehand how much will come.
        response.set_chunked_content_provider(
            with.contentType.c_str(), [start = std::chrono::steady_clock::now()](std::size_t, httplib::DataSink& sink) {
                if (std::chrono::steady_clock::now() - start > ENDLESS_LIMIT) {
                    sink.done();
                    return true;
                }
                const std::string chunk(CHUNK, 'x');
                // The write fails once the client has gone, and passing that on ends the sending
                // before the time limit.
                return sink.write(chunk.data(), chunk.size());
            });
    }

    static void json(httplib::Response& response, int status, const Json& body) {
        reply(response, {status, body.dump()});
    }

    /// The ordinary answer, or false when the request's token is refused.
    bool authorised(const Heard& seen, httplib::Response& response) {
        const std::lock_guard lock(mutex);
        const std::string bearer = seen.header("Authorization");
        // Exactly one Authorization header is accepted, so a request that carries a valid token
        // twice is refused too. The 7 below is the length of "Bearer ".
        if (seen.headerCount("Authorization") == 1 && bearer.starts_with("Bearer ") &&
            valid.contains(bearer.substr(7))) {
            return true;
        }
        // The refusal is written here, so the caller has only to return.
        json(response, 401, {{"error", "invalid_token"}});
        return false;
    }

    void token(const Heard& seen, httplib::Response& response) {
        const bool known = seen.param("grant_type") == "client_credentials" && seen.param("client_id") == CLIENT_ID &&
                           seen.param("client_secret") == CLIENT_SECRET;
        if (!known) return json(response, 401, {{"error", "invalid_client"}});
        const std::lock_guard lock(mutex);
        // Numbers run on from "token-1" even after tokens have expired, so a new token never
        // equals an old one.
        const std::string issued = "token-" + std::to_string(tokens.size() + 1);
        tokens.push_back(issued);
        // With refuseNew set the client still gets a 200 and a token, and learns only at its next
        // gallery request that the token is not accepted.
        if (!refuseNew) valid.insert(issued);
        // The lifetime is only told to the client. No clock runs here: a token stays valid until
        // expireTokens() or refuseEveryToken().
        json(response, 200, {{"access_token", issued}, {"token_type", "bearer"}, {"expires_in", 3600}});
    }

    /// The implicit grant of `client`: straight back to the redirect with `token` in the fragment, and the state that
    /// came. Instagram's login and Facebook's dialog alike.
    static void implicitGrant(const Heard& seen, httplib::Response& response, const char* client, const char* token) {
        // Reads no shared state, so it needs no lock, and it goes on granting the Instagram token
        // even after refuseInstagramToken().
        if (seen.param("client_id") != client || seen.param("response_type") != "token") {
            return reply(response, {400, "Unknown client", "text/plain"});
        }
        response.status = 302;
        response.set_header("Location",
                            seen.param("redirect_uri") + "#access_token=" + token + "&state=" + seen.param("state"));
    }

    /// Three pages of photos, each linking the next.
    void instagramPage(const Heard& seen, httplib::Response& response) {
        {
            const std::lock_guard lock(mutex);
            if (seen.param("access_token") != INSTAGRAM_TOKEN || instagramRefused) {
                return json(response, 400, {{"meta", {{"error_type", "OAuthAccessTokenException"}, {"code", 400}}}});
            }
        }
        // A missing or unreadable page number becomes 0 in atoi and is raised to 1, the first
        // page.
        const int page = std::max(1, std::atoi(seen.param("page").c_str()));
        Json data = Json::array();
        for (int number = 0; number < PHOTOS_PER_PAGE; ++number) {
            // Page 2 and number 3 give "ig23", whose digits pictureFor uses to match thumbnail and
            // photo.
            const std::string id = "ig" + std::to_string(page) + std::to_string(number);
            data.push_back({{"id", id},
                            {"images",
                             {{"thumbnail", {{"url", root + "/thumbs/" + id + ".png"}}},
                              {"standard_resolution", {{"url", root + "/photos/" + id + ".png"}}}}}});
        }
        Json body{{"data", data}, {"meta", {{"code", 200}}}};
        // The last page carries no link, which is how a client knows to stop.
        if (page < INSTAGRAM_PAGES) {
            // The link has to carry the token, because this route looks for it in the query and
            // not in a header.
            body["pagination"] = {{"next_url", root + INSTAGRAM_MEDIA + "?access_token=" + INSTAGRAM_TOKEN +
                                                   "&count=1000&page=" + std::to_string(page + 1)}};
        }
        json(response, 200, body);
    }

    /// The Graph: one album of two photos.
    void graph(const Heard& seen, httplib::Response& response) {
        if (seen.header("Authorization") != std::string("Bearer ") + FACEBOOK_TOKEN) {
            return json(response, 400, {{"error", {{"code", 190}, {"message", "Invalid token"}}}});
        }
        // Any other path routed here, whichever album it names, gets the photos of the one album.
        if (seen.path == "/me/albums") {
            return json(response, 200, {{"data", {{{"id", "album1"}, {"name", "Cover Photos"}, {"count", 2}}}}});
        }
        Json photos = Json::array();
        for (const std::string id : {"fb1", "fb2"}) {
            photos.push_back({{"id", id},
                              {"picture", root + "/thumbs/" + id + ".png"},
                              {"images", {{{"source", root + "/photos/" + id + ".png"}, {"width", 2}}}}});
        }
        json(response, 200, {{"photos", {{"data", photos}}}, {"id", "album1"}});
    }

    static void listing(int gallery, const Heard& seen, httplib::Response& response) {
        // A request for suggestions is answered before any search: "fun" gives "fun cats".
        if (!seen.param("suggestions").empty()) {
            return json(response, 200, {{"id", gallery}, {"suggestions", {seen.param("suggestions") + " cats"}}});
        }
        // A missing per_page means one asset on a page, by the same raising to 1 as for the page
        // number.
        const int perPage = std::max(1, std::atoi(seen.param("per_page").c_str()));
        const int page = std::max(1, std::atoi(seen.param("page").c_str()));
        // A search finds the assets that have any of its words in their name, description or keywords.
        const std::set<std::string> searched = wordsOf(seen.param("search"));
        std::vector<Json> found;
        for (int number = 0; number < ASSETS; ++number) {
            Json candidate = asset(gallery, number);
            std::string text = candidate["name"].get<std::string>() + ' ' + candidate["description"].get<std::string>();
            for (const auto& keyword : candidate["keywords"]) text += ' ' + keyword.get<std::string>();
            // Whole words are compared, so "cat" does not find "cats", while "2004" finds the
            // asset of that id through its name.
            const std::set<std::string> own = wordsOf(text);
            if (searched.empty() || std::ranges::any_of(searched, [&](const auto& word) { return own.contains(word); }))
                found.push_back(std::move(candidate));
        }
        const int total = int(found.size());
        Json assets = Json::array();
        // With 10 on a page, page 2 takes the matches from index 10 up to 19, or fewer if they run
        // out. A page past the end is an empty list, not an error.
        for (int number = (page - 1) * perPage; number < std::min(total, page * perPage); ++number) {
            assets.push_back(found[number]);
        }
        // With 20 matches and 10 on a page, page 2 ends exactly at the total, so next_page is
        // null.
        const bool more = page * perPage < total;
        json(response, 200,
             {{"meta",
               {{"total_count", total},
                {"per_page", perPage},
                {"current_page", page},
                {"next_page", more ? Json(page + 1) : Json(nullptr)}}},
              {"assets", assets}});
    }

    void handle(const httplib::Request& request, httplib::Response& response) {
        // Recorded before the delay, so a test can see a request arrive while its answer is still
        // held back.
        const Heard seen = record(request);
        std::optional<Reply> twisted;
        Twist twisting;
        std::chrono::milliseconds waiting;
        {
            // The settings are copied so that the wait and the twist run without the lock. Held
            // through them, it would block the other requests and the setters, and a twist that
            // called one of this server's locking methods would deadlock.
            const std::lock_guard lock(mutex);
            twisting = twist;
            waiting = delay;
        }
        std::this_thread::sleep_for(waiting);
        // The twist comes before the routing and the token check, so it can replace any answer,
        // the token's included. When it returns nothing, the ordinary answer follows.
        if (twisting) twisted = twisting(seen);
        if (twisted) return reply(response, *twisted);

        const std::string& path = seen.path;
        if (path == "/api/v1/oauth2/token" && seen.method == "POST") return token(seen, response);
        if (path == "/oauth/authorize/") return implicitGrant(seen, response, INSTAGRAM_CLIENT_ID, INSTAGRAM_TOKEN);
        if (path == FACEBOOK_LOGIN) return implicitGrant(seen, response, FACEBOOK_APP_ID, FACEBOOK_TOKEN);
        if (path == INSTAGRAM_MEDIA) return instagramPage(seen, response);
        if (path == "/me/albums" || path.starts_with("/album")) return graph(seen, response);
        if (path.starts_with("/photos/")) return reply(response, {200, pictureFor(path), "image/png"});
        if (path.starts_with("/thumbs/") || path.starts_with("/previews/"))
            return reply(response, {200, pictureFor(path), "image/png"});
        if (!path.starts_with("/api/v1/online_galleries/")) return reply(response, {404, "Not found", "text/plain"});
        // Thumbnails and previews were answered above without a token; the listings, suggestions
        // and originals below need one.
        if (!authorised(seen, response)) return;

        const std::string rest = path.substr(std::string("/api/v1/online_galleries/").size());
        const int gallery = std::atoi(rest.c_str());
        // atoi stops at the first character that is not a digit, so "2/suggested" also gives 2.
        // Comparing with the number written out again lets only a bare "2" count as a listing.
        if (rest == std::to_string(gallery)) return listing(gallery, seen, response);
        if (rest == std::to_string(gallery) + "/suggested") {
            return json(response, 200, {{"id", gallery}, {"suggestions", {"funny", "cats"}}});
        }
        if (rest.ends_with("/original")) return reply(response, {200, pictureFor(path), "image/png"});
        reply(response, {404, "Not found", "text/plain"});
    }
};

// Needs the openssl command and a folder that can be written to; gives nothing when the command
// fails. The key is left without a passphrase so that the server can load it unattended, and the
// address stands in the alternative name because clients check an IP address there.
std::optional<GalleryServer::Tls> GalleryServer::selfSigned(const std::string& folder) {
    Tls tls{folder + "/server.pem", folder + "/server.key"};
    const auto made = ChildProcess::run({"openssl", "req", "-x509", "-newkey", "rsa:2048", "-nodes", "-days", "2",
                                         "-subj", "/CN=127.0.0.1", "-addext", "subjectAltName=IP:127.0.0.1", "-keyout",
                                         tls.keyFile, "-out", tls.certificateFile});
    if (made.status != 0) return std::nullopt;
    return tls;
}

GalleryServer::GalleryServer(std::optional<Tls> tls) : impl_(std::make_unique<Impl>()) {
    if (tls) {
        impl_->server = std::make_unique<httplib::SSLServer>(tls->certificateFile.c_str(), tls->keyFile.c_str());
        if (!impl_->server->is_valid()) throw std::runtime_error("The test server cannot read its certificate");
    } else {
        impl_->server = std::make_unique<httplib::Server>();
    }
    auto& server = *impl_->server;
    // The handler keeps this object's address, so the object must stay where it is while the
    // server runs.
    const auto handler = [this](const httplib::Request& request, httplib::Response& response) {
        impl_->handle(request, response);
    };
    server.Get(".*", handler);
    server.Post(".*", handler);
    // An idle connection is given up after a second, which limits how long its thread waits for
    // another request.
    server.set_keep_alive_timeout(1);
    // The system picks a free port, so several servers can run at once; the root address can only
    // be built after this.
    impl_->port = server.bind_to_any_port("127.0.0.1");
    if (impl_->port <= 0) throw std::runtime_error("The test server cannot listen");
    impl_->root = std::string(tls ? "https" : "http") + "://127.0.0.1:" + std::to_string(impl_->port);
    // Comes last, because requests may arrive from here on and need the handlers and the root. A
    // constructor that throws earlier also leaves no running thread behind.
    impl_->thread = serveInBackground(server);
}

GalleryServer::~GalleryServer() {
    // stop() ends the serving loop, without which the join would not return. The join must come
    // before the members go, since the handlers use them.
    impl_->server->stop();
    impl_->thread.join();
}

std::string GalleryServer::root() const {
    return impl_->root;
}

std::string GalleryServer::servicesIni() const {
    // The hosts include the port picked at construction, so the text fits this server alone. The
    // login page's path must equal the one that handle() compares with FACEBOOK_LOGIN, or the
    // dialog is not found.
    return "[gallery]\nhost = " + root() + "\nclient_id = " + CLIENT_ID + "\nclient_secret = " + CLIENT_SECRET +
           "\n\n[instagram]\nclient_id = " + INSTAGRAM_CLIENT_ID +
           "\nredirect_host = http://127.0.0.1:0\nweb_host = " + root() + "\napi_host = " + root() +
           "\n\n[facebook]\napp_id = " + FACEBOOK_APP_ID + "\ngraph_host = " + root() + "\nlogin_page = " + root() +
           "/dialog/oauth\nredirect_host = http://127.0.0.1:0\n";
}

void GalleryServer::refuseInstagramToken() {
    const std::lock_guard lock(impl_->mutex);
    // Nothing here sets this back, so the refusal lasts as long as the server.
    impl_->instagramRefused = true;
}

std::string GalleryServer::picture() {
    // The length is given because the data contains zero bytes, at the first of which a string
    // made from the pointer alone would end.
    return {reinterpret_cast<const char*>(PNG), sizeof(PNG)};
}

// An empty list brings back the built-in picture for all addresses.
void GalleryServer::setPictures(std::vector<std::string> pictures) {
    const std::lock_guard lock(impl_->mutex);
    impl_->pictures = std::move(pictures);
}

// Requests already waiting keep the delay they started with.
void GalleryServer::setDelay(std::chrono::milliseconds delay) {
    const std::lock_guard lock(impl_->mutex);
    impl_->delay = delay;
}

// Each request calls its own copy of the twist, so a counter captured by value starts afresh each
// time; state that must last has to be captured by reference or pointer. Several threads may call
// it at once, so such state needs its own guard. An empty function turns the twist off.
void GalleryServer::setTwist(Twist twist) {
    const std::lock_guard lock(impl_->mutex);
    impl_->twist = std::move(twist);
}

// Tokens issued after this are accepted again, so a client recovers by asking for a new one.
void GalleryServer::expireTokens() {
    const std::lock_guard lock(impl_->mutex);
    impl_->valid.clear();
}

void GalleryServer::refuseEveryToken() {
    // Both changes are made under one lock, so no token issued in between can stay valid.
    const std::lock_guard lock(impl_->mutex);
    impl_->valid.clear();
    impl_->refuseNew = true;
}

std::vector<GalleryServer::Heard> GalleryServer::heard() const {
    const std::lock_guard lock(impl_->mutex);
    return impl_->heard;
}

// The path must match exactly and without its query, which httplib keeps apart. Requests that were
// refused or twisted count too.
int GalleryServer::count(const std::string& method, const std::string& path) const {
    const std::lock_guard lock(impl_->mutex);
    return static_cast<int>(std::ranges::count_if(
        impl_->heard, [&](const Heard& seen) { return seen.method == method && seen.path == path; }));
}

std::vector<std::string> GalleryServer::tokens() const {
    const std::lock_guard lock(impl_->mutex);
    return impl_->tokens;
}

}  // namespace varnelt::test
