#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "ui/list/list_page.h"
#include "ui/list/touch_simple_list.h"

namespace varnelt::ui {

class RefreshStatusView;

struct VerticalListEvent {
    using CellEvent = Event<std::shared_ptr<ListRenderer>>;

    /// A finger, or `selectItem`, pressed a cell.
    static constexpr CellEvent PRESS{"VerticalListEvent.Press"};
    /// A tap on a cell that was not selected.
    static constexpr CellEvent SELECT{"VerticalListEvent.Select"};
    /// The list was pulled past its top and let go.
    static constexpr Event<> REQUEST_REFRESH{"VerticalListEvent.RequestRefresh"};
    /// The end of a list from a server came into view.
    static constexpr Event<> REQUEST_NEXT_PAGE{"VerticalListEvent.RequestNextPage"};
};

/// The paged grid behind every picture list. It makes a cell for every item, lays them into rows of equal cells and
/// cuts the rows into pages of 15; only the pages near the visible area show and load, a few cells at a time.
/// It scrolls with a kinetic fling, can be pulled past its top to ask for a refresh, and keeps its scroll position
/// under its name until the app exits.
///
///     auto list = make<VerticalList>(VerticalList::renderer<StampCell>(), width, height);
///     list->setName("StampsTabList");
///     list->setCells(3, toInt(dp(100)), toInt(dp(100)), toInt(dp(6)));
///     list->setData(listModelOf(stamps));
///     addView(list)->load();
class VerticalList : public TouchSimpleList {
public:
    enum RefreshState { REFRESH_DONE = 0, REFRESH_REFRESHING = 1, REFRESH_PULL = 2, REFRESH_RELEASE = 3 };
    static constexpr int ROWS_PER_PAGE = 15;
    static constexpr int FIRST_PAGE_LOADS = 5;
    static constexpr int PAGE_LOADS = 3;
    /// How far beyond the visible area pages still show and load, and how far a pull must go to refresh.
    static constexpr double LOADING_REACH_DP = 100;
    static constexpr double REFRESHING_OFFSET_DP = 100;

    /// Makes the cell of one item: (item, index, width, height).
    using Renderer = std::function<std::shared_ptr<ListRenderer>(const ListItem&, int, int, int)>;

    /// The cells of class `Cell`, made as `Cell(item, index, width, height)`.
    template <class Cell>
    static Renderer renderer() {
        return [](const ListItem& item, int index, int width, int height) {
            return std::make_shared<Cell>(item, index, width, height);
        };
    }

    VerticalList(Renderer renderer, double width, double height);

    /// For subclasses to call before `setData`: cells per row, their size and the gap around them, in pixels.
    void setCells(int perRow, int width, int height, int gap);
    /// For subclasses to call before `setData`: the rows of a page, and how many of its cells load at a time.
    void setPaging(int rowsPerPage, int loads);
    /// For subclasses to call before `setData`: a cell that leads the items, made without one as (no item, 0, width,
    /// height). The items' cells then count from 1.
    void setLeadingCell(Renderer renderer) { leading_ = std::move(renderer); }

    /// Asks the pages in view to load, first page first. Hosts call it after adding the list.
    void load();
    /// Scrolls to where the list was: the fraction that it holds, or at its first call the one stored under its name.
    void restoreScroll();
    /// Drops the cells whose item is marked to be deleted, and lays the others out again.
    void removeDeleted();

    /// Presses and selects a cell from code, as a finger would, and raises `PRESS`.
    void selectItem(const std::shared_ptr<ListRenderer>& cell);
    /// `selectItem` for every cell whose item `matches`.
    void selectWhere(const std::function<bool(const ListItem&)>& matches);
    void deselectAll();
    void refresh();
    void stopLoading() {}

    const std::vector<std::shared_ptr<ListPage>>& pages() const { return pages_; }
    double getListHeight() const { return listHeight_; }
    /// Where the top of the first page stands: 0 at the top, negative further down.
    double listY() const { return listY_; }
    bool isScrollable() const { return isScrollable_; }
    /// How far down the list is, from 0 to 1.
    double scrollPercent() const { return scrollPercent_; }
    std::vector<std::shared_ptr<ListRenderer>> selectedCells();

    /// Pulling past the top is allowed.
    void setRefreshable(bool refreshable);
    int refreshState() const { return refreshState_; }

protected:
    void onSetData() override;
    void onUpdateData() override;
    void onDraw(bool propagate) override;
    void onDestroy() override;

    bool followsTouches() const override { return isScrollable_ || refreshable_; }
    bool flingsOnRelease() const override;
    void entryTapped(const std::shared_ptr<ListEntry>& entry) override;
    void dragBy(double delta) override;
    void flingBy(int step) override;
    /// Never pulls past the top: that is for a finger.
    void wheelBy(double delta) override;
    void unselect(ListEntry& entry) override;

    /// Places the pages from `offset` on, and updates the loading window, the scroll fraction and the status strip.
    void move(double offset);
    /// Shows and loads the pages near the visible area, and hides and unloads the others.
    void updatePageOnScreen();
    /// Puts `cell` into the last page, or into a new one when that is full.
    void layCell(const std::shared_ptr<ListRenderer>& cell);
    /// Adds a page below the last one and hears its presses.
    std::shared_ptr<ListPage> openPage(const ListPage::Shape& shape);
    /// Destroys every page and forgets their cells.
    void destroyPages();
    /// Takes destroyed cells off the selection, and forgets the pressed one.
    void forgetDestroyedCells();
    void setScrollable() { isScrollable_ = listHeight_ >= getHeight(); }
    /// Ends a refresh, on new data.
    void refreshDone();
    void requestRefresh();

    Renderer renderer_;
    Renderer leading_;
    int rowsPerPage_ = ROWS_PER_PAGE;
    std::optional<int> loads_;
    int count_ = 3;
    int sizeW_ = 0;
    int sizeH_ = 0;
    int pageOffsetX_ = 0;
    int pageOffsetY_ = 0;
    std::vector<std::shared_ptr<ListPage>> pages_;
    double listHeight_ = 0;
    double listY_ = 0;
    bool isScrollable_ = false;
    double scrollPercent_ = 0;
    int refreshState_ = REFRESH_DONE;

private:
    void pressCell(const std::shared_ptr<ListRenderer>& cell);
    void pull(double step);
    void updateStatusStrip();

    std::shared_ptr<Sprite> background_;
    std::shared_ptr<RefreshStatusView> refreshStatusView_;
    int refreshingOffset_;
    bool refreshable_ = false;
    bool restored_ = false;
};

}  // namespace varnelt::ui
