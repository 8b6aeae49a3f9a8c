#pragma once

#include <memory>
#include <string>

#include "ui/list/vertical_list.h"
#include "ui/view/view.h"

namespace varnelt::ui {

class ImageView;
class TextView;

/// The end of a list from a server that has more: a pulsing "loading next..." row, 100 dp high. It has no cells, and
/// raises `LOADING` whenever the list's loading window reaches it.
class LoadingListPage : public ListPage {
public:
    static constexpr Event<> LOADING{"LoadingListPageLoading"};
    static constexpr double HEIGHT_DP = 100;

    explicit LoadingListPage(const std::shared_ptr<Sprite>& parent);

    /// Raises `LOADING` and shows the row, unless the page is loading already. The direction plays no part.
    void load(LoadDirection direction = LOAD_DOWN) override;
    /// Shows `text` in place of the pulsing row, until the next `load`: the page that it stood for did not come.
    void showFailure(const std::string& text);
    void moveY(double value) override;
    /// Unloaded, off the list and still.
    void reset();
    void destroy() override;

private:
    std::shared_ptr<View> container_ = make<View>();
    void layOut();

    std::shared_ptr<ImageView> icon_;
    std::shared_ptr<View> label_;
    std::shared_ptr<TextView> failure_;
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
    /// The next page, asked for when the loading page came near, did not come: the loading page says `text` until the
    /// list's end comes near again, when it asks again.
    void nextPageFailed(const std::string& text);

private:
    int perPage_;
    bool nextPage_ = false;
    std::shared_ptr<LoadingListPage> loadingPage_;
};

}  // namespace varnelt::ui
