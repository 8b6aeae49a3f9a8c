#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "mvc/actors.h"
#include "online/api/responses.h"
#include "platform/core/object.h"

namespace varnelt::catalog {
class CutoutListProxy;
}

namespace varnelt::online {

class ServerConnection;
struct ServerConnectionEvent;

/// A paged listing of the online gallery, kept by the proxy under an id so that a screen built again finds its pages.
class OnlineListModel : public Object {
public:
    OnlineListModel(std::string id, std::shared_ptr<ServerConnection> serverConnection, int perPage);

    const std::string& id() const { return id_; }
    int perPage() const { return perPage_; }
    const std::shared_ptr<ServerConnection>& serverConnection() const { return serverConnection_; }

    /// Removes the listener added last to the connection, and abandons its request, whoever started it.
    void cancel();
    /// Runs `onDestroy`. It neither cancels nor leaves the proxy.
    void destroy() { onDestroy(); }

protected:
    virtual void onDestroy() {}
    /// After `cancel`: nothing is awaited any more.
    virtual void onCancel() {}

private:
    std::string id_;
    std::shared_ptr<ServerConnection> serverConnection_;
    int perPage_;
};

/// The part that the meme and the cutout listings share; `Answer` is the gallery answer of the model's own kind.
template <class Answer>
class GalleryListModel : public OnlineListModel {
public:
    using Entry = typename decltype(Answer::entries)::value_type;
    using Page = std::vector<Entry>;

    using OnlineListModel::OnlineListModel;

    /// "featured", "popular", "new_arrivals", "trending", or empty for none.
    std::string filter;
    std::string search;

    /// Starts afresh: cancels, drops every page and asks for page 1. A featured first page may come from the cache
    /// unless `forceLoad`.
    void fetch(bool forceLoad = true);
    /// Asks for the page after the last one delivered, always from the service.
    void fetchNext();

    int page() const { return page_; }
    bool nextPage() const { return nextPage_; }
    /// A page was asked for and has not come.
    bool waiting() const { return waiting_; }
    /// Waiting, but the connection has gone on to another request, so the page will never come.
    bool abandoned() const;
    /// The last page asked for failed (the service unreachable, silent or cut off). A first page that failed is an
    /// empty page that stands for no answer, not for an empty one; a next page that failed adds nothing, and leaves
    /// `nextPage` as it was.
    bool failed() const { return failed_; }
    /// Of a failed page whose secure connection was refused for its certificate: which, in words for the user.
    const std::string& refusal() const { return refusal_; }
    /// Asks again for the page that was abandoned: the first one as `fetch` did, or the next one.
    void askAgain();
    const std::vector<Page>& pages() const { return pages_; }
    /// Read after "complete", when there is a page; after a next page that failed it is the page before.
    const Page& lastPage() const { return pages_.back(); }

protected:
    void onCancel() override {
        listening_.cancel();
        waiting_ = false;
    }
    /// May mark the entries of a page before it is appended.
    virtual void onPage(Page&) {}
    virtual bool ignoresAnswers() const { return false; }

private:
    void ask(int page, bool forceLoad);
    void answered(const ServerConnectionEvent& event);

    int page_ = 0;
    bool nextPage_ = false;
    bool waiting_ = false;
    bool failed_ = false;
    std::string refusal_;
    int askedPage_ = 0;
    bool askedForceLoad_ = false;
    int askedAs_ = 0;
    std::vector<Page> pages_;
    Scope listening_{scope()};
};

class MemeListModel final : public GalleryListModel<OnlineMemeGalleryResponse> {
public:
    using GalleryListModel::GalleryListModel;
};

class CutoutListModel final : public GalleryListModel<OnlineCutoutsGalleryResponse> {
public:
    using GalleryListModel::GalleryListModel;

    /// The editor's list, to mark the entries that the user has already.
    void setCutoutListProxy(std::weak_ptr<const catalog::CutoutListProxy> cutouts) { cutouts_ = std::move(cutouts); }

private:
    void onPage(Page& page) override;
    void onDestroy() override;
    bool ignoresAnswers() const override { return destroyed_; }

    std::weak_ptr<const catalog::CutoutListProxy> cutouts_;
    bool destroyed_ = false;
};

/// The online listings of the run, in the order they were made.
class OnlineListsProxy final : public mvc::Proxy {
public:
    static constexpr std::string_view NAME = "OnlineListsProxy";
    static constexpr int TYPE_MEME_GALLERY = 1;
    static constexpr int TYPE_CUTOUT_GALLERY = 2;

    OnlineListsProxy() : Proxy(NAME) {}

    /// A new model on the connection of "ServerProxy", also when one with the id exists: ask `getModel` first.
    std::shared_ptr<OnlineListModel> createModel(int type, std::string id, int perPage);
    /// The first model with the id, or null.
    std::shared_ptr<OnlineListModel> getModel(std::string_view id) const;
    template <class Model>
    std::shared_ptr<Model> getModel(std::string_view id) const {
        return std::dynamic_pointer_cast<Model>(getModel(id));
    }
    /// Destroys every model with the id, and forgets it.
    void destroyModel(std::string_view id);

private:
    void onRemove() override;

    std::vector<std::shared_ptr<OnlineListModel>> models_;
};

}  // namespace varnelt::online
