/*
 * Holds the online galleries as lists of pages, fetched through a server connection that several
 * lists may share. A list asks for one page at a time, listens for the answer, stores the page and
 * raises COMPLETE, also for a failure. Since another request can displace its own, it remembers
 * the connection's request count to notice this, and askAgain() repeats what was lost.
 * OnlineListsProxy creates the lists, finds them by id and destroys them.
 */
#include "online/lists/online_lists.h"

#include "catalog/lists/list_proxies.h"
#include "online/server/server_connection.h"

namespace varnelt::online {

OnlineListModel::OnlineListModel(std::string id, std::shared_ptr<ServerConnection> serverConnection, int perPage)
    : id_(std::move(id)), serverConnection_(std::move(serverConnection)), perPage_(perPage) {}

void OnlineListModel::cancel() {
    serverConnection()->cancel();
    onCancel();
}

template <class Answer>
void GalleryListModel<Answer>::fetch(bool forceLoad) {
    cancel();
    pages_.clear();
    failed_ = false;
    refusal_.clear();
    ask(1, forceLoad);
}

template <class Answer>
void GalleryListModel<Answer>::fetchNext() {
    // page_ moves only when a page arrives, so after a failed page 3 it is still 2 and the next
    // call asks for 3 again.
    ask(page_ + 1, true);
}

template <class Answer>
void GalleryListModel<Answer>::ask(int page, bool forceLoad) {
    ServerConnection& connection = *serverConnection();
    if constexpr (std::is_same_v<Answer, OnlineMemeGalleryResponse>) {
        connection.fetchMemeGallery(filter, search, perPage(), page, forceLoad);
    } else {
        connection.fetchCutoutsGallery(filter, search, perPage(), page, forceLoad);
    }
    listening_.cancel();
    connection.addListener(listening_.pending([this](const ServerConnectionEvent& event) { answered(event); }));
    waiting_ = true;
    askedPage_ = page;
    askedForceLoad_ = forceLoad;
    // Read after the fetch so that the list's own request is included. If that request takes the
    // count from 4 to 5, 5 is kept, and a later request by another list makes it 6, which
    // abandoned() detects.
    askedAs_ = connection.requestsStarted();
}

template <class Answer>
bool GalleryListModel<Answer>::abandoned() const {
    return waiting_ && serverConnection()->requestsStarted() != askedAs_;
}

template <class Answer>
void GalleryListModel<Answer>::askAgain() {
    if (!abandoned()) return;
    // A lost first page starts the list over with its original forceLoad. A lost later page is
    // asked for alone, so the pages already shown stay.
    if (askedPage_ <= 1) return fetch(askedForceLoad_);
    ask(askedPage_, true);
}

template <class Answer>
void GalleryListModel<Answer>::answered(const ServerConnectionEvent& event) {
    // The cast also gives null for an event without a response. waiting_ stays true on that path,
    // which abandoned() needs to report the loss.
    const auto* answer = dynamic_cast<const Answer*>(event.response.get());
    // Another screen's answer: ours was abandoned for it, and `askAgain` may ask once more.
    if (!answer) return listening_.cancel();
    // Listening ends before COMPLETE is raised: a listener may ask for another page at once, and a
    // later cancel would drop that new request's answer.
    listening_.cancel();
    waiting_ = false;
    if (ignoresAnswers()) return;
    failed_ = answer->error;
    refusal_ = answer->refusal;
    // A next page that did not come says nothing of what follows: the pages stay as they were and the paging goes on,
    // so that reaching the end again asks for it again.
    if (failed_ && askedPage_ > 1) return dispatch(COMPLETE);
    // More pages follow only when the number grows: current 2 with next 3 gives true, next 0 or 2
    // gives false.
    nextPage_ = answer->nextPage != 0 && answer->nextPage > answer->currentPage;
    if (answer->currentPage != 0) page_ = answer->currentPage;
    // A copy, because the answer is const and onPage() may change the entries.
    Page page = answer->entries;
    onPage(page);
    pages_.push_back(std::move(page));
    dispatch(COMPLETE);
}

// The template's bodies are in this file, so each answer type needs its line here to link. A
// further type would also need its own branch in ask(), which treats whatever is not a meme
// gallery as cutouts.
template class GalleryListModel<OnlineMemeGalleryResponse>;
template class GalleryListModel<OnlineCutoutsGalleryResponse>;

void CutoutListModel::onPage(Page& page) {
    const auto cutouts = cutouts_.lock();
    // Set once, when the page arrives; without the cutouts model each entry is marked as not
    // downloaded.
    for (OnlineCutoutEntry& entry : page) entry.downloaded = cutouts && cutouts->hasCutout(entry.id);
}

void CutoutListModel::onDestroy() {
    cutouts_.reset();
    destroyed_ = true;
}

std::shared_ptr<OnlineListModel> OnlineListsProxy::createModel(int type, std::string id, int perPage) {
    const auto serverProxy = proxy<ServerProxy>();
    auto connection = serverProxy ? serverProxy->server() : nullptr;
    std::shared_ptr<OnlineListModel> model;
    if (type == TYPE_MEME_GALLERY) {
        model = std::make_shared<MemeListModel>(std::move(id), std::move(connection), perPage);
    } else if (type == TYPE_CUTOUT_GALLERY) {
        model = std::make_shared<CutoutListModel>(std::move(id), std::move(connection), perPage);
    } else {
        model = std::make_shared<OnlineListModel>(std::move(id), std::move(connection), perPage);
    }
    // Ids are not checked for duplicates: getModel() returns the first model made with an id,
    // while destroyModel() removes them all.
    models_.push_back(model);
    return model;
}

std::shared_ptr<OnlineListModel> OnlineListsProxy::getModel(std::string_view id) const {
    for (const auto& model : models_) {
        if (model->id() == id) return model;
    }
    return nullptr;
}

void OnlineListsProxy::destroyModel(std::string_view id) {
    std::erase_if(models_, [id](const auto& model) {
        if (model->id() != id) return false;
        model->destroy();
        return true;
    });
}

void OnlineListsProxy::onRemove() {
    // The list is emptied before the first destroy(), so code that this sets off finds no models
    // and cannot change the vector being walked.
    for (const auto& model : std::exchange(models_, {})) model->destroy();
}

}  // namespace varnelt::online
