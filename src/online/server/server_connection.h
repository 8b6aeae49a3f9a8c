#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "mvc/actors.h"
#include "online/server/vezidave.h"
#include "platform/core/object.h"

namespace varnelt::online {

struct ServerConnectionEvent {
    ResponsePtr response;
};

/// The one client of the online gallery that every screen shares. One request at a time: a new one abandons the one
/// under way. Every listener hears every answer, whoever asked, so each checks the answer's class and stops listening
/// once it has its own.
class ServerConnection final : public Object {
public:
    static constexpr Event<ServerConnectionEvent> COMPLETE{"ServerConnectionEvent.Complete"};

    ServerConnection() = default;

    /// A non-empty `search` becomes the last meme search. With `VEZidave::workOffline` on, the arguments are ignored
    /// and the offline listing is read instead.
    void fetchMemeGallery(std::string_view filter = {}, const std::string& search = {}, int perPage = 50, int page = 1,
                          bool forceLoad = false);
    /// A non-empty `search` becomes the last cutout search.
    void fetchCutoutsGallery(std::string_view filter = {}, const std::string& search = {}, int perPage = 50,
                             int page = 1, bool forceLoad = false);
    /// `image` is an entry's `imageUrl`.
    void fetchMeme(const std::string& image);
    void fetchCutout(const std::string& image);
    /// The gallery's last search is put first.
    void fetchPredefinedSuggestions(int gallery, bool forceLoad = false);
    void fetchSuggestions(int gallery, const std::string& query);

    /// Adds a listener of `COMPLETE`, and records it as the last one added.
    void addListener(const Event<ServerConnectionEvent>::Listener& listener);
    /// Removes the listener added last, and only that one.
    void clearListeners();
    /// `clearListeners`, and abandons the request under way, whoever started it.
    void cancel();

    /// How many requests have been started: a request is the current one while this has not moved since.
    int requestsStarted() const { return requestsStarted_; }

    const std::string& lastMemeSearch() const { return lastMemeSearch_; }
    const std::string& lastCutoutSearch() const { return lastCutoutSearch_; }

private:
    void start(std::shared_ptr<QVRequest> request, bool forceLoad = false, bool suggestions = false);
    void dispatchAnswer(ResponsePtr response, bool suggestions);

    std::shared_ptr<VEZidave> engine_ = std::make_shared<VEZidave>();
    std::string lastMemeSearch_;
    std::string lastCutoutSearch_;
    Event<ServerConnectionEvent>::Listener lastListener_;
    int requestsStarted_ = 0;
};

/// Holds the one connection for the run.
class ServerProxy final : public mvc::Proxy {
public:
    static constexpr std::string_view NAME = "ServerProxy";
    ServerProxy() : Proxy(NAME) {}

    const std::shared_ptr<ServerConnection>& server() const { return server_; }

private:
    std::shared_ptr<ServerConnection> server_ = std::make_shared<ServerConnection>();
};

}  // namespace varnelt::online
