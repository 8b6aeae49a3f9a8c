#pragma once

#include <memory>
#include <string>

#include "catalog/lists/list_proxies.h"
#include "mvc/actors.h"
#include "online/api/responses.h"
#include "online/lists/online_lists.h"
#include "tools/online/online_gallery.h"
#include "ui/view/view.h"

namespace varnelt::tools {

inline constexpr mvc::Notification<std::shared_ptr<online::OnlineCutoutEntry>> SELECT_ONLINE_CUTOUT{
    "CutoutOnlineViewSelectOnlineCutout"};
inline constexpr mvc::Notification<> REFRESH_DOWNLOADED{"CutoutOnlineViewRefreshDownloaded"};

/// The online cutout gallery over the hidden canvas, below the menu bar: the service's cutouts under the four filters.
/// Those that the user has carry a badge and take no taps. It keeps nothing when it closes.
class CutoutOnlineView final : public ui::PanelView {
public:
    static constexpr std::string_view MODEL_ID = "CutoutOnlineView";
    static constexpr std::string_view LIST_NAME = "onlineCutoutsList";

    CutoutOnlineView();

    void setListProxy(const std::shared_ptr<online::OnlineListsProxy>& proxy);
    void load();
    void search(const std::string& query);
    /// Badges the cells whose cutout the user has now.
    void refreshDownloaded();
    void resume();
    std::shared_ptr<catalog::CutoutListProxy> cutoutList() const;
    const std::shared_ptr<OnlineCutoutsContent>& content() const { return content_; }

protected:
    void onDraw(bool propagate) override;
    void onAdded() override;
    void onDestroy() override;

private:
    std::weak_ptr<online::OnlineListsProxy> lists_;
    std::shared_ptr<online::CutoutListModel> model_;
    std::shared_ptr<OnlineCutoutsContent> content_;
    int columns_;
};

class CutoutOnlineMediator final : public mvc::ViewMediator<CutoutOnlineView> {
public:
    static constexpr std::string_view NAME = "CutoutOnlineMediator";
    explicit CutoutOnlineMediator(std::shared_ptr<CutoutOnlineView> view) : ViewMediator(NAME, std::move(view)) {}

protected:
    void onRegister() override;
    void onRemove() override { view().close(); }
};

/// The big preview of an online cutout, with its two ways to take it.
class OnlineCutoutBigView final : public ui::PanelView {
public:
    OnlineCutoutBigView(BitmapData preview, std::shared_ptr<online::OnlineCutoutEntry> entry);
    const std::shared_ptr<online::OnlineCutoutEntry>& model() const { return entry_; }

protected:
    void onDraw(bool propagate) override;
    void onAdded() override;
    void onDestroy() override;

private:
    BitmapData preview_;
    std::shared_ptr<online::OnlineCutoutEntry> entry_;
};

class OnlineCutoutBigMediator final : public mvc::ViewMediator<OnlineCutoutBigView> {
public:
    static constexpr std::string_view NAME = "OnlineCutoutBigMediator";
    explicit OnlineCutoutBigMediator(std::shared_ptr<OnlineCutoutBigView> view) : ViewMediator(NAME, std::move(view)) {}

protected:
    void onRemove() override;
};

/// Whether an online cutout's id may become the gid of the user's cutout: an id of the form that the listing keeps
/// (`online::isCutoutId`), which no cutout of the user's, nor any file of one, has yet.
bool isImportableGid(std::string_view id, const catalog::CutoutListProxy* cutouts);

/// The online cutout gallery, its search, its preview and the two imports.
void registerOnlineCutouts(mvc::Facade& facade);

}  // namespace varnelt::tools
