#pragma once

#include <array>
#include <memory>
#include <string>

#include "catalog/content/memes.h"
#include "gallery/common/content_cell.h"
#include "gallery/online/online_memes.h"
#include "gallery/root/gallery_root.h"
#include "ui/buttons/source_button.h"
#include "ui/list/vertical_list.h"
#include "ui/tabs/multi_tab_view.h"

namespace varnelt::ui {
class ImageView;
class TabSearchMenu;
class TextView;
}  // namespace varnelt::ui

namespace varnelt::gallery {

inline constexpr mvc::Notification<> HOME_BROWSE_CAMERA{"HomeViewBrowseCamera"};
inline constexpr mvc::Notification<> HOME_BROWSE_GALLERY{"HomeViewBrowseGallery"};
inline constexpr mvc::Notification<> HOME_BROWSE_INSTAGRAM{"HomeViewBrowseInstagram"};
inline constexpr mvc::Notification<> HOME_BROWSE_FACEBOOK{"HomeViewBrowseFacebook"};
inline constexpr mvc::Notification<std::shared_ptr<catalog::MemeModel>> HOME_SELECT_MEME{"HomeViewSelectMeme"};
inline constexpr mvc::Notification<> ONLINE_GALLERY_SEARCH_TAP{"OnlineGalleryTabSearchTap"};

using ui::SourceButton;

/// A sample's thumbnail, stretched to the square cell.
class MemeRenderer : public ContentCell<catalog::MemeModel> {
public:
    MemeRenderer(ui::ListItem item, int index, int width, int height)
        : ContentCell(std::move(item), index, width, height, {.stretch = true}) {
        if (model()) displayObject()->setLabel(model()->name());
    }
};

/// A grid of square cells: `count` to a row, as far apart as the width leaves room for.
class VerticalMemesList : public ui::VerticalList {
public:
    VerticalMemesList(Renderer renderer, double width, double height, int size, int count);
    /// Selects from code every cell of the sample with this id.
    void select(int id);
};

/// The page of built-in samples: a grid that exists from `load` to `dispose`. It raises its grid's `SELECT` again.
class SamplesTab : public ui::TabView {
public:
    static constexpr std::string_view LIST_NAME = "memeSamplesList";

    using TabView::TabView;
    void setData(catalog::MemesAssetsProxy::Models samples) { samples_ = std::move(samples); }
    bool hasGrid() const { return grid_ != nullptr; }

protected:
    void onLoad() override;
    void onDispose() override;

private:
    catalog::MemesAssetsProxy::Models samples_;
    std::shared_ptr<VerticalMemesList> grid_;
};

/// CREATE: the photo sources and the samples on one tab, the online gallery on the other.
class HomeView : public ui::View {
public:
    /// Frees the grid of the tab that shows, before a heavy step.
    void disposeList();
    /// Builds it again when the screen shows again.
    void restoreList();
    /// Runs a query of the search screen in the online tab.
    void search(const std::string& query);
    const std::shared_ptr<OnlineGalleryTab>& onlineTab() const { return online_; }

protected:
    void onBuild() override;
    void onDraw(bool propagate) override;
    void onAdded() override;

private:
    void chooseTab(const std::string& label);
    void showSources(bool shown);

    std::shared_ptr<ui::TabSearchMenu> tabs_;
    std::array<std::shared_ptr<SourceButton>, 4> sources_;
    std::shared_ptr<ui::TextView> sourcesCaption_;
    std::shared_ptr<ui::TextView> samplesCaption_;
    std::shared_ptr<SamplesTab> samples_;
    std::shared_ptr<OnlineGalleryTab> online_;
};

class HomeMediator : public ScreenMediator<HomeView> {
public:
    static constexpr std::string_view NAME = "HomeMediator";
    explicit HomeMediator(std::shared_ptr<HomeView> view) : ScreenMediator(NAME, std::move(view)) {}

protected:
    /// Runs the search screen's queries for memes.
    void onRegister() override;
};

void openCreateScreen(mvc::Facade& facade);

/// CREATE and its photo sources.
void registerCreate(mvc::Facade& facade);

}  // namespace varnelt::gallery
