#pragma once

#include <memory>

#include "catalog/items/item_models.h"
#include "editor/panels/secondary_menu_view.h"
#include "editor/registry.h"
#include "mvc/notification.h"
#include "ui/list/thumbnail_renderer.h"
#include "ui/list/vertical_list.h"
#include "ui/tabs/multi_tab_view.h"
#include "ui/view/view.h"

namespace varnelt::ui {
class TabMenuView;
}
namespace varnelt::mvc {
class Facade;
}

namespace varnelt::editor {

struct StampChoice {
    std::shared_ptr<catalog::StampModel> model;
    bool select = true;
};
struct FrameChoice {
    std::shared_ptr<catalog::FrameModel> model;
};
/// A tile of the grids was tapped: the asset is to be added.
inline constexpr mvc::Notification<StampChoice> STAMPS_TAB_SELECT{"StampsTabSelect"};
inline constexpr mvc::Notification<FrameChoice> FRAMES_TAB_SELECT{"FramesTabSelect"};

/// The galleries of the overlays panel by sub-panel id (`OverlaysPanel::SubPanel`), each built with its width and
/// height in whole pixels. The stamps and the frames are built here; the tools offer the others. Its own key type
/// keeps it apart from the registry of the bottom panels, which has the same shape.
enum class OverlaysTab : int {};
using OverlaysTabs = Registry<OverlaysTab, std::shared_ptr<ui::View>(double width, double height)>;

/// The side of the square tiles of the editor's asset grids, in whole pixels, for a grid `width` wide.
int overlayTileSide(double width);

/// The tile of one asset: its icon, fitted into 90 % of a checkered square. An icon that cannot be read leaves the
/// square alone, and frees its place in the page's loads all the same.
class StampRenderer : public ui::ThumbnailRenderer {
public:
    StampRenderer(ui::ListItem item, int index, int width, int height,
                  std::string backdrop = "editor/stamp-background");

protected:
    void loadPicture(Callback<Result<BitmapData>> done) override;
    void releasePicture() override;

private:
    std::shared_ptr<catalog::AssetItem> asset() const;
};

/// The tile of one frame, as a stamp's.
class FramesRenderer final : public StampRenderer {
public:
    using StampRenderer::StampRenderer;
};

/// The paged grid of square asset tiles, five rows to a page, named so that it comes back where it was left. It may
/// be led by one tile of another kind that has no item, such as the one that makes a new cutout.
class VerticalOverlaysList : public ui::VerticalList {
public:
    static constexpr int ROWS_PER_PAGE = 5;
    static constexpr int PAGE_LOADS = 5;

    VerticalOverlaysList(Renderer renderer, double width, double height, int side, Renderer leading = {});
};

/// A page with the grid of one asset list. The grid is built when the page loads and let go when it is disposed; in
/// between its scroll position is kept under the list's name, so a grid built again comes back where it was.
class AssetsTab : public ui::TabView {
public:
    /// Null while the page is not loaded.
    const std::shared_ptr<VerticalOverlaysList>& grid() const { return grid_; }

protected:
    AssetsTab(double width, double height, std::string listName, ui::VerticalList::Renderer renderer)
        : TabView(width, height), listName_(std::move(listName)), renderer_(std::move(renderer)) {}

    void setItems(ui::ListModel items) { items_ = std::move(items); }
    /// A tile was tapped. Every tap counts: the grid keeps no selection.
    virtual void chosen(const ui::ListItem& item) = 0;

    void onLoad() override;
    void onDispose() override;
    /// Stops the grid's drag and fling as well.
    void onDisable() override;

private:
    std::string listName_;
    ui::VerticalList::Renderer renderer_;
    ui::ListModel items_;
    std::shared_ptr<VerticalOverlaysList> grid_;
};

/// The grid of all stamps. A tapped stamp is to be added to the picture.
class StampsTab : public AssetsTab {
public:
    static constexpr std::string_view LIST_NAME = "StampsTabList";

    StampsTab(double width, double height)
        : AssetsTab(width, height, std::string(LIST_NAME), ui::VerticalList::renderer<StampRenderer>()) {}
    /// The list proxy's own models, which the page never changes.
    void setData(const std::vector<std::shared_ptr<catalog::StampModel>>& stamps) { setItems(ui::listModelOf(stamps)); }

protected:
    void chosen(const ui::ListItem& item) override;
};

/// The grid of all frames. A tapped frame is to be put on the picture.
class FramesTab : public AssetsTab {
public:
    static constexpr std::string_view LIST_NAME = "FramesTabList";

    FramesTab(double width, double height)
        : AssetsTab(width, height, std::string(LIST_NAME), ui::VerticalList::renderer<FramesRenderer>()) {}
    void setData(const std::vector<std::shared_ptr<catalog::FrameModel>>& frames) { setItems(ui::listModelOf(frames)); }

protected:
    void chosen(const ui::ListItem& item) override;
};

/// A pager with a single page: it never listens for swipes, and shows and so loads its page as soon as it is drawn.
class SinglePagePager : public ui::MultiTabView {
public:
    using MultiTabView::MultiTabView;

    /// Null until drawn.
    std::shared_ptr<ui::TabView> page() const { return pages().empty() ? nullptr : pages().front(); }

protected:
    /// The page, at the pager's size.
    virtual std::shared_ptr<ui::TabView> makePage() = 0;
    void onDraw(bool propagate) override;
};

/// The STAMPS gallery: one `StampsTab` with the stamps of the open editor.
class StampsPanel : public SinglePagePager {
public:
    using SinglePagePager::SinglePagePager;

protected:
    std::shared_ptr<ui::TabView> makePage() override;
};

/// The FRAMES gallery: one `FramesTab` with the frames of the open editor.
class FramesPanel : public SinglePagePager {
public:
    using SinglePagePager::SinglePagePager;

protected:
    std::shared_ptr<ui::TabView> makePage() override;
};

/// Bottom panel 2: a tab bar with STAMPS, TEXT, FRAMES and CUTOUTS over the gallery of the chosen tab. It opens on
/// TEXT, unless a tab is asked for right away.
class OverlaysPanel : public ui::PanelView, public ISecondaryPanel {
public:
    enum SubPanel : int { NONE = 0, STAMPS = 1, CALLOUTS = 2, FRAMES = 3, CUTOUTS = 4 };
    /// Declared, and neither sent nor taken: the cutouts tab's own tile makes a new cutout.
    static constexpr mvc::Notification<> NEW_CUTOUT{"OverlaysPanelNewCutout"};

    using PanelView::PanelView;

    /// 1, 3 and 4 show their tab; any other id does nothing.
    void selectSubMenu(int id) override;
    /// Builds the gallery of `id` anew, in place of the one shown.
    void showPanel(int id);
    int panelID() const { return panelID_; }
    const std::shared_ptr<ui::View>& currentPanel() const { return current_; }

protected:
    void onAdded() override;
    void onPortraitOrientation() override { layOut(); }
    void onLandscapeOrientation() override { layOut(); }

private:
    void layOut();
    void buildTabs();
    void markTab(int id);

    std::shared_ptr<ui::View> container_;
    std::shared_ptr<ui::TabMenuView> tabs_;
    /// On the turned screen, where both rows of tabs at their own height do not fit above the panel.
    std::optional<double> shrunkTabHeight_;
    std::shared_ptr<ui::View> current_;
    int panelID_ = NONE;
    bool laidOut_ = false;
};

/// Offers the overlays panel and its stamps and frames galleries.
void registerOverlays(mvc::Facade& facade);

}  // namespace varnelt::editor
