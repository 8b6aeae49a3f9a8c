/*
 * Lays the renderer's cells into pages and scrolls them by moving the first page and stacking the
 * others under it. Setting data fills the pages, measures them, and then restores the scroll or
 * stands the list at the top. The finger, the wheel and the fling each work out a new listY_ and
 * hand it to move(), which also updates the loading window, the scroll fraction and the refresh
 * strip. A pull past the top runs through refreshState_ until new data resets it.
 */
#include "ui/list/vertical_list.h"

#include <algorithm>

#include "context/drawing/draw.h"
#include "context/stores/session_storage.h"
#include "platform/core/arithmetic.h"
#include "platform/input/touch.h"
#include "ui/list/refresh_status_view.h"

namespace varnelt::ui {
namespace {

/// Beyond this a pull no longer follows the finger.
constexpr double PULL_REACH_DP = 200;
/// What share of the finger's movement a pull follows, before the resistance.
constexpr double PULL_SHARE = 0.8;
/// Over what share of the refreshing offset beyond it the release icon fades in.
constexpr double RELEASE_FADE = 0.8;

}  // namespace

VerticalList::VerticalList(Renderer renderer, double width, double height)
    : TouchSimpleList({.axis = Axis::Vertical, .crossDriftEndsTap = true}),
      renderer_(std::move(renderer)),
      refreshingOffset_(toInt(dp(REFRESHING_OFFSET_DP))) {
    setBounds(width, height);
}

void VerticalList::setCells(int perRow, int width, int height, int gap) {
    count_ = perRow;
    sizeW_ = width;
    sizeH_ = height;
    pageOffsetX_ = pageOffsetY_ = gap;
}

void VerticalList::setPaging(int rowsPerPage, int loads) {
    rowsPerPage_ = std::max(rowsPerPage, 1);
    loads_ = std::max(loads, 1);
}

void VerticalList::onSetData() {
    refreshDone();
    listHeight_ = 0;
    const ListModel& items = listModel();
    const int lead = leading_ ? 1 : 0;
    if (leading_) layCell(leading_({}, 0, sizeW_, sizeH_));
    for (std::size_t i = 0; i < items.size(); ++i) {
        const auto cell = renderer_(items[i], static_cast<int>(i) + lead, sizeW_, sizeH_);
        layCell(cell);
        if (cell->selected()) selectedItems().push_back(cell);
    }
    // Needs the final listHeight_, so it follows the last cell. Content exactly as high as the
    // view counts as scrollable, with a range of 0.
    setScrollable();
    if (isScrollable_) return restoreScroll();
    // New pages stand at the top. So must the list, or a pull would start from where it was.
    listY_ = 0;
    updateStatusStrip();
}

void VerticalList::layCell(const std::shared_ptr<ListRenderer>& cell) {
    // Used only if this cell opens a page. With 3 cells per row and 15 rows the limit is 45, so
    // the 46th cell starts the second page; a leading cell takes one of those places.
    const ListPage::Shape shape{.columnGap = pageOffsetX_,
                                .rowGap = pageOffsetY_,
                                .limit = count_ * rowsPerPage_,
                                .perRow = count_,
                                .simultaniousLoad = loads_.value_or(pages_.empty() ? FIRST_PAGE_LOADS : PAGE_LOADS)};
    if (pages_.empty() || !pages_.back()->add(cell)) openPage(shape)->add(cell);
    listHeight_ = pages_.back()->y() + pages_.back()->height();
}

std::shared_ptr<ListPage> VerticalList::openPage(const ListPage::Shape& shape) {
    auto page = std::make_shared<ListPage>(shape);
    page->setParent(shared<Sprite>());
    if (!pages_.empty()) {
        const ListPage& previous = *pages_.back();
        page->setIndex(previous.index() + 1);
        page->setBaseY(toInt(previous.baseY() + previous.height() + pageOffsetY_));
        page->moveY(previous.y() + previous.height() + pageOffsetY_);
    }
    listen(*page, ListRendererEvent::PRESS, [this](const std::shared_ptr<ListRenderer>& cell) { pressCell(cell); });
    pages_.push_back(page);
    return page;
}

void VerticalList::onUpdateData() {
    // The old pages go first, because layCell() would otherwise go on filling the last of them.
    // scrollPercent_ survives, so scrollable content returns to the same fraction.
    destroyPages();
    onSetData();
    // The new pages show when they are placed, which content that fits never is.
    if (isDrawn()) updatePageOnScreen();
}

void VerticalList::destroyPages() {
    // The loop walks a copy that keeps the pages alive, so pages_ may change under it. A page is
    // unlistened before it is destroyed.
    for (const auto& page : std::vector(pages_)) unlisten(*page), page->destroy();
    pages_.clear();
    // Goes by each cell's destroyed flag, so it has to run after the pages are destroyed.
    forgetDestroyedCells();
}

void VerticalList::forgetDestroyedCells() {
    forgetEntries([](const auto& entry) { return static_cast<const ListRenderer&>(*entry).isDestroyed(); });
}

void VerticalList::onDraw(bool propagate) {
    updatePageOnScreen();
    setScrollRect(Rect{0, 0, getWidth(), getHeight()});
    TouchSimpleList::onDraw(propagate);
    background_ = context::DrawSprite::drawRect({0, 0, getWidth(), getHeight()});
    addChildAt(background_, 0);
    listen(*background_, PRESS, [this] { startTouch(nullptr); });
}

void VerticalList::load() {
    for (const auto& page : std::vector(pages_)) {
        if (page->onScreen()) page->load();
    }
    updatePageOnScreen();
}

void VerticalList::updatePageOnScreen() {
    const double reach = dp(LOADING_REACH_DP);
    const auto direction = travel() > 0 ? ListPage::LOAD_UP : ListPage::LOAD_DOWN;
    for (const auto& page : std::vector(pages_)) {
        // With a reach of 100 and a view 1000 high, a page ending at -100 or starting at 1100 is
        // out, while one ending at -99 still loads.
        if (page->y() + page->height() <= -reach || page->y() >= getHeight() + reach) {
            page->setOnScreen(false);
            page->unload();
        } else {
            page->setOnScreen(true);
            page->load(direction);
        }
    }
}

void VerticalList::move(double offset) {
    if (!pages_.empty()) {
        pages_.front()->moveY(offset);
        for (std::size_t i = 1; i < pages_.size(); ++i) {
            // A page hangs from the one above, so its predecessor must already have its new y.
            const ListPage& previous = *pages_[i - 1];
            pages_[i]->moveY(previous.y() + previous.height() + pageOffsetY_);
        }
        updatePageOnScreen();
        const double range = listHeight_ - getHeight();
        // Content 3000 high in a view of 1000 has a range of 2000, so a first page at -500 gives
        // 0.25. During a pull the value is negative.
        scrollPercent_ = range > 0 ? -pages_.front()->y() / range : 0;
    }
    updateStatusStrip();
}

void VerticalList::restoreScroll() {
    // Returns before restored_ is spent, so an empty list leaves the stored place for the first
    // call that has pages.
    if (pages_.empty()) return;
    double fraction = std::max(0.0, scrollPercent_);
    // Only the first call may go back to a stored place: later ones keep where the user has scrolled since.
    if (!std::exchange(restored_, true) && fraction == 0 && !name().empty()) {
        fraction = context().sessionStorage().readNumber(name());
    }
    listY_ = -std::clamp(fraction, 0.0, 1.0) * std::max(0.0, listHeight_ - getHeight());
    move(listY_);
}

void VerticalList::removeDeleted() {
    std::vector<std::shared_ptr<ListRenderer>> kept;
    for (const auto& page : std::vector(pages_)) {
        const bool wasLoading = page->loadState() != ListPage::STATE_UNLOADED;
        const std::size_t first = kept.size();
        for (const auto& cell : std::vector(page->items())) {
            if (cell->toDelete()) {
                std::erase(selectedItems(), cell);
                page->remove(cell, true);
            } else {
                page->remove(cell);
                kept.push_back(cell);
            }
        }
        unlisten(*page);
        // Only this page's survivors, from first on, are unloaded before they are laid into new
        // pages.
        if (wasLoading) {
            for (std::size_t i = first; i < kept.size(); ++i) kept[i]->unload();
        }
    }
    pages_.clear();
    listHeight_ = 0;
    forgetDestroyedCells();
    for (const auto& cell : kept) layCell(cell);
    setScrollable();
    updatePageOnScreen();
    // The fraction is kept, not the pixels: at 0.25 in a view of 1000, content shrinking from 3000
    // to 2000 moves the top from -500 to -250.
    restoreScroll();
}

void VerticalList::pressCell(const std::shared_ptr<ListRenderer>& cell) {
    itemPressed_ = cell;
    dispatch(VerticalListEvent::PRESS, cell);
    startTouch(cell);
}

void VerticalList::selectItem(const std::shared_ptr<ListRenderer>& cell) {
    if (cell == itemPressed_) return;
    itemPressed_ = cell;
    for (const auto& page : std::vector(pages_)) {
        if (page->hasItem(cell)) page->select(cell, true);
    }
    // As a press, though no finger is down: there is no touch to follow.
    dispatch(VerticalListEvent::PRESS, cell);
    // A PRESS listener may destroy the list or replace its data, and a destroyed cell must not
    // enter the selection.
    if (!isDestroyed() && !cell->isDestroyed()) addToSelection(cell);
}

void VerticalList::selectWhere(const std::function<bool(const ListItem&)>& matches) {
    std::vector<std::shared_ptr<ListRenderer>> found;
    for (const auto& page : pages_) {
        for (const auto& cell : page->items()) {
            if (matches(cell->getData())) found.push_back(cell);
        }
    }
    // The pages are not walked while a selection's listeners run.
    for (const auto& cell : found) selectItem(cell);
}

void VerticalList::deselectAll() {
    for (const auto& page : pages_) page->deselectAll();
    selectedItems().clear();
}

void VerticalList::refresh() {
    for (const auto& page : std::vector(pages_)) page->refresh();
}

std::vector<std::shared_ptr<ListRenderer>> VerticalList::selectedCells() {
    std::vector<std::shared_ptr<ListRenderer>> cells;
    for (const auto& entry : selectedItems()) cells.push_back(std::static_pointer_cast<ListRenderer>(entry));
    return cells;
}

void VerticalList::unselect(ListEntry& entry) {
    const auto cell = std::static_pointer_cast<ListRenderer>(entry.shared_from_this());
    for (const auto& page : std::vector(pages_)) {
        if (page->hasItem(cell)) page->deselect(cell);
    }
}

// Raises SELECT but no PRESS, which pressCell() raised when the finger went down. The page marks
// the cell before listeners hear of it.
void VerticalList::entryTapped(const std::shared_ptr<ListEntry>& entry) {
    const auto cell = std::static_pointer_cast<ListRenderer>(entry);
    for (const auto& page : std::vector(pages_)) {
        if (page->hasItem(cell)) page->select(cell, true);
    }
    dispatch(VerticalListEvent::SELECT, cell);
    if (!isDestroyed() && !cell->isDestroyed()) addToSelection(cell);
}

bool VerticalList::flingsOnRelease() const {
    // At rest on either end there is nothing to fling, unless a pull must snap back or refresh.
    return refreshable_ || (listY_ < 0 && listY_ > getHeight() - listHeight_);
}

void VerticalList::dragBy(double delta) {
    if (listY_ + delta > 0) {
        if (refreshable_) return pull(delta);
        if (!isScrollable_) return;
        listY_ = 0;
        refreshState_ = REFRESH_DONE;
    } else if (!isScrollable_) {
        return;
    } else if (listY_ + delta + listHeight_ < getHeight()) {
        // With a view of 1000 and content of 3000, a drag of -30 from -1990 stops at -2000.
        listY_ = getHeight() - listHeight_;
    } else {
        listY_ += delta;
    }
    move(listY_);
}

void VerticalList::pull(double step) {
    // The resistance grows with the distance. Where 1 dp is 1 pixel, a step of 10 moves the list
    // by 7.6 from the top but by only 3.6 from 100.
    listY_ += step * (1 - (listY_ + step) / dp(PULL_REACH_DP)) * PULL_SHARE;
    // A pull that starts, or eases back short of the mark, says to pull; one that passes the mark says to let go.
    if (refreshState_ == REFRESH_DONE || (refreshState_ == REFRESH_RELEASE && listY_ <= refreshingOffset_)) {
        refreshState_ = REFRESH_PULL;
    } else if (refreshState_ == REFRESH_PULL && listY_ >= refreshingOffset_) {
        refreshState_ = REFRESH_RELEASE;
    }
    // A pull during REFRESH_REFRESHING changes no state, so letting go of it raises no second
    // request.
    move(listY_);
}

void VerticalList::wheelBy(double delta) {
    if (!isScrollable_ || listY_ > 0) return;
    // The cap lets the sum reach 0 but not pass it: from -30 a turn of 50 moves 30, and dragBy()
    // does not start a pull. Turns the other way stop at its lower end.
    dragBy(std::min(delta, -listY_));
}

void VerticalList::flingBy(int step) {
    if (listY_ + step > 0) {
        // A pull let go beyond the mark asks for a refresh and rests at refreshingOffset_, and a
        // refresh under way rests there too. Any other state returns to 0 and ends the fling.
        switch (refreshState_) {
            case REFRESH_RELEASE:
                requestRefresh();
                listY_ = refreshingOffset_;
                break;
            case REFRESH_REFRESHING: listY_ = refreshingOffset_; break;
            default: listY_ = 0, stopFling();
        }
        if (!isDestroyed()) move(listY_);
    } else if (!isScrollable_) {
        return;
    } else if (listY_ + step + listHeight_ < getHeight()) {
        listY_ = getHeight() - listHeight_;
        move(listY_);
        stopFling();
    } else {
        listY_ += step;
        move(listY_);
    }
}

void VerticalList::setRefreshable(bool refreshable) {
    refreshable_ = refreshable;
    if (refreshable && !refreshStatusView_) refreshStatusView_ = addView(make<RefreshStatusView>());
}

// Leaves the list where it is; onSetData() places it afterwards, which closes the gap held open by
// a refresh.
void VerticalList::refreshDone() {
    refreshState_ = REFRESH_DONE;
    if (refreshStatusView_) refreshStatusView_->setStatus(RefreshStatusView::STATUS_DONE);
}

void VerticalList::requestRefresh() {
    // Set before the dispatch, so that a listener which sets new data at once still ends in
    // REFRESH_DONE.
    refreshState_ = REFRESH_REFRESHING;
    if (refreshStatusView_) refreshStatusView_->setStatus(RefreshStatusView::STATUS_REFRESHING);
    dispatch(VerticalListEvent::REQUEST_REFRESH);
}

void VerticalList::updateStatusStrip() {
    if (!refreshStatusView_) return;
    if (refreshState_ == REFRESH_PULL) {
        refreshStatusView_->setStatus(RefreshStatusView::STATUS_PULL);
        refreshStatusView_->setPercent(listY_ / refreshingOffset_);
    } else if (refreshState_ == REFRESH_RELEASE) {
        refreshStatusView_->setStatus(RefreshStatusView::STATUS_RELEASE);
        // With the mark at 100, the fade is half done at 140 and complete at 180.
        refreshStatusView_->setPercent((listY_ - refreshingOffset_) / (refreshingOffset_ * RELEASE_FADE));
    }
    // Centres the strip in the opened gap: a pull of 100 and a strip of 40 leave 30 above and
    // below.
    refreshStatusView_->setY(halve(listY_ - refreshStatusView_->getHeight()));
}

void VerticalList::onDestroy() {
    // Clamped because a list destroyed during a pull would otherwise store a negative fraction.
    if (!name().empty()) context().sessionStorage().put(name(), std::clamp(scrollPercent_, 0.0, 1.0));
    // Scrolling stops before the pages go, so that no late step moves destroyed ones.
    cancelScroll();
    destroyPages();
    TouchSimpleList::onDestroy();
}

}  // namespace varnelt::ui
