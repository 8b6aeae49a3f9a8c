#pragma once

#include <memory>

#include "ui/list/vertical_list.h"
#include "ui/view/view.h"

namespace varnelt::ui {

class ImageView;

/// The end of a list from a server that has more: a pulsing "loading next..." row, 100 dp high. It has no cells, and
/// raises `LOADING` whenever the list's loading window reaches it.
class LoadingListPage : public ListPage {
public:
    static constexpr Event<> LOADING{"LoadingListPageLoading"};
    static constexpr double HEIGHT_DP = 100;

    explicit LoadingListPage(const std::shared_ptr<Sprite>& parent);

    /// Raises `LOADING` and shows the row, unless the page is loading already. The direction plays no part.
    void load(LoadDirection direction = LOAD_DOWN) override;
    void moveY(double value) override;
    /// Unloaded, off the list and still.
    void reset();
    void destroy() override;

private:
    std::shared_ptr<View> container_ = make<View>();
    std::shared_ptr<ImageView> icon_;
    std::shared_ptr<View> label_;
};

/// A paged list that a server fills one page at a time. While the server has more, the list ends with a
/// `LoadingListPage`, which asks for the next page when it comes near the visible area.
class OnlineVerticalList : public VerticalList {
public:
    /// `perPage` is the most cells of one server page.
    OnlineVerticalList(Renderer renderer, double width, double height, int perPage);

    /// Appends one server page, of at most `perPage` items, and the loading page while `nextPage` says that more
    /// follow. Ends a refresh.
    void addPage(const ListModel& items, bool nextPage);
    /// Destroys every page, and goes back to the top without moving anything: the next `addPage` places the pages.
    void clear();

private:
    int perPage_;
    bool nextPage_ = false;
    std::shared_ptr<LoadingListPage> loadingPage_;
};

}  // namespace varnelt::ui
