#pragma once

#include <memory>
#include <string>

#include "online/lists/online_lists.h"
#include "tools/online/online_gallery.h"
#include "ui/tabs/multi_tab_view.h"

namespace varnelt::gallery {

inline constexpr mvc::Notification<std::shared_ptr<online::OnlineMemeEntry>> HOME_SELECT_ONLINE_MEME{
    "HomeViewSelectOnlineMeme"};

/// UGC MEME GALLERY: the service's memes, under four filters. Its pages live in the model "OnlineGalleryTab" of
/// `OnlineListsProxy` for the whole run, so the grid can go while the chooser or the editor is open and come back
/// as it was. A tapped cell is raised as the grid's `SELECT`.
class OnlineGalleryTab final : public ui::TabView {
public:
    static constexpr std::string_view MODEL_ID = "OnlineGalleryTab";
    static constexpr std::string_view LIST_NAME = "onlineMemesList";

    using TabView::TabView;

    /// Takes the model from the proxy, or makes it there.
    void setListProxy(const std::shared_ptr<online::OnlineListsProxy>& proxy);
    void restore();
    void search(const std::string& query);
    /// The user is back on the grid, which asks again for a page that another screen abandoned.
    void resume();

    const std::shared_ptr<tools::OnlineMemesContent>& content() const { return content_; }

protected:
    void onDraw(bool propagate) override;
    void onLoad() override;
    void onDispose() override;
    void onRefresh() override { restore(); }
    void onDestroy() override;

private:
    std::shared_ptr<online::MemeListModel> model_;
    std::shared_ptr<tools::OnlineMemesContent> content_;
};

/// The download of a tapped meme, the online search screen for memes, and their rows.
void registerOnlineMemes(mvc::Facade& facade);

}  // namespace varnelt::gallery
