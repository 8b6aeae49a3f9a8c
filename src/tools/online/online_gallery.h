#pragma once

#include <array>
#include <memory>
#include <string>
#include <string_view>

#include "online/lists/online_lists.h"
#include "tools/online/online_grid.h"
#include "ui/buttons/interactive_group.h"
#include "ui/view/view.h"

namespace varnelt::ui {
class LabelButton;
class Spinner;
class TextView;
}  // namespace varnelt::ui

namespace varnelt::tools {

/// What tells the two online galleries apart.
struct OnlineGalleryLook {
    std::string gridName;
    int columns = 3;
    int cellSize = 150;
    /// Analytics: entering, a filter, a pull to refresh.
    std::string_view enterCategory;
    std::string_view filterCategory;
    std::string_view tabAction;
    std::string_view refreshAction;
};

/// One filter of the bar, in bar order.
struct OnlineFilter {
    std::string_view label;
    std::string_view value;
    std::string_view analytics;
};
inline constexpr std::array<OnlineFilter, 4> ONLINE_FILTERS{{
    {"Featured", "featured", "featured"},
    {"Popular", "popular", "popular"},
    {"New", "new_arrivals", "new arrivals"},
    {"Trending", "trending", "trending"},
}};

/// The content of an online gallery: the filter bar, a spinner while the first page comes, "No results" for an empty
/// answer and a notice of its own for a first page that failed, and a paged grid with pull-to-refresh and endless
/// paging. After a failure a tap on the filter that is marked asks again, as a pull does. It keeps its pages in
/// `Model`, which outlives it, so that a grid built again shows them at once. A tap on a cell is raised as the grid's
/// `SELECT`.
///
/// A page that another screen's request abandoned is asked for again by `resume`, which the owner calls when the user
/// is back on the grid.
template <class Model, class Cell>
class OnlineGalleryContent final : public ui::PanelView {
public:
    static constexpr double BAR_HEIGHT = 80;

    OnlineGalleryContent(double width, double height, OnlineGalleryLook look);

    void setModel(std::shared_ptr<Model> model) { model_ = std::move(model); }
    const std::shared_ptr<Model>& model() const { return model_; }

    /// The user entered the gallery: the featured first page, with "Featured" marked and no search.
    void enter();
    void search(const std::string& query);
    /// Frees the grid and abandons what is under way.
    void disposeGrid();
    /// Builds the grid again from the pages that the model holds, where it was scrolled to.
    void restore();
    void resume();

    const std::shared_ptr<VerticalOnlineMemeList>& grid() const { return grid_; }
    bool spinning() const;

protected:
    void onDraw(bool propagate) override;
    void onDestroy() override;

private:
    void chooseFilter(const OnlineFilter& filter);
    void fetch(bool forceLoad);
    void listenForFirstPage();
    void firstPageArrived();
    void nextPageRequested();
    void nextPageArrived();
    void refreshRequested();
    void makeGrid();
    void addPage(const typename Model::Page& page);
    void updateNoResults();
    /// The marked filter was tapped, which it can be only after a failure: its listing is asked for again.
    void askAgain();
    void showSpinner(bool on);

    OnlineGalleryLook look_;
    std::shared_ptr<Model> model_;
    std::shared_ptr<VerticalOnlineMemeList> grid_;
    std::shared_ptr<ui::Spinner> spinner_;
    std::shared_ptr<ui::TextView> loadingLabel_;
    std::shared_ptr<ui::TextView> noResults_;
    std::shared_ptr<ui::TextView> unreachable_;
    std::array<std::shared_ptr<ui::LabelButton>, ONLINE_FILTERS.size()> labels_;
    ui::InteractiveGroup group_;
    Scope waiting_{scope()};
};

using OnlineMemesContent = OnlineGalleryContent<online::MemeListModel, OnlineMemeRenderer>;
using OnlineCutoutsContent = OnlineGalleryContent<online::CutoutListModel, OnlineCutoutRenderer>;

}  // namespace varnelt::tools
