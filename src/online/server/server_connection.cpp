/*
 * Turns calls for gallery data into request objects for the engine, and hands each answer to the
 * listeners as one event. The fetch methods pass through `start`, which counts the request and
 * gives the engine a callback into `dispatchAnswer`. The last non-empty searches are remembered on
 * the way in, and put into the predefined suggestions on the way out.
 */
#include "online/server/server_connection.h"

namespace varnelt::online {

void ServerConnection::fetchMemeGallery(std::string_view filter, const std::string& search, int perPage, int page,
                                        bool forceLoad) {
    if (VEZidave::workOffline()) return start(std::make_shared<OfflineMemeGalleryRequest>());
    if (!search.empty()) lastMemeSearch_ = search;
    start(std::make_shared<OnlineMemeGalleryRequest>(filter, search, perPage, page), forceLoad);
}

void ServerConnection::fetchCutoutsGallery(std::string_view filter, const std::string& search, int perPage, int page,
                                           bool forceLoad) {
    if (!search.empty()) lastCutoutSearch_ = search;
    start(std::make_shared<OnlineCutotusGalleryRequest>(filter, search, perPage, page), forceLoad);
}

void ServerConnection::fetchMeme(const std::string& image) {
    start(std::make_shared<OnlineMemeRequest>(image));
}

void ServerConnection::fetchCutout(const std::string& image) {
    start(std::make_shared<OnlineCutoutRequest>(image));
}

void ServerConnection::fetchPredefinedSuggestions(int gallery, bool forceLoad) {
    start(std::make_shared<PredefinedSuggestionsRequest>(gallery), forceLoad, true);
}

void ServerConnection::fetchSuggestions(int gallery, const std::string& query) {
    start(std::make_shared<SuggestionsRequest>(gallery, query));
}

void ServerConnection::addListener(const Event<ServerConnectionEvent>::Listener& listener) {
    lastListener_ = listener;
    addEventListener(COMPLETE, listener);
}

void ServerConnection::clearListeners() {
    lastListener_.cancel();
}

// The count of started requests does not move here, so it alone does not tell a cancelled request
// from a current one.
void ServerConnection::cancel() {
    clearListeners();
    engine_->cancel();
}

void ServerConnection::start(std::shared_ptr<QVRequest> request, bool forceLoad, bool suggestions) {
    // Counted before the engine is called, so a caller that reads `requestsStarted` right after
    // its fetch gets the number of its own request.
    ++requestsStarted_;
    engine_->load(std::move(request), pending([this, suggestions](ResponsePtr response) {
                      dispatchAnswer(std::move(response), suggestions);
                  }),
                  forceLoad);
}

void ServerConnection::dispatchAnswer(ResponsePtr response, bool suggestions) {
    if (const auto* answer = dynamic_cast<const SuggestionsResponse*>(response.get()); answer && suggestions) {
        // One branch is a temporary string, so the whole expression yields a temporary copy, which
        // the reference keeps alive to the end of the block.
        const std::string& search = answer->galleryID == OnlineGalleryID::MEMES     ? lastMemeSearch_
                                    : answer->galleryID == OnlineGalleryID::CUTOUTS ? lastCutoutSearch_
                                                                                    : std::string();
        if (!search.empty()) {
            // The answer is shared and const, so a copy is extended: entries "a", "b" after a
            // search for "cat" become "cat", "a", "b".
            auto withSearch = std::make_shared<SuggestionsResponse>(*answer);
            withSearch->entries.insert(withSearch->entries.begin(), search);
            response = std::move(withSearch);
        }
    }
    dispatch(COMPLETE, ServerConnectionEvent{std::move(response)});
}

}  // namespace varnelt::online
