/*
 * Places cells in rows, passes their presses on and loads them a limited number at a time. load
 * fills a pool that startLoads draws on; a cell's COMPLETE comes back through cellAnswered, which
 * frees its place and calls startLoads again until the pool and the running loads are both used
 * up. Callbacks may run inside these calls, so the load state is set before the cells are called,
 * and the page holds itself alive meanwhile.
 */
#include "ui/list/list_page.h"

#include <algorithm>

#include "platform/core/arithmetic.h"

namespace varnelt::ui {

ListPage::ListPage(const Shape& shape) : shape_(shape), limit_(shape.limit) {}

bool ListPage::add(const std::shared_ptr<ListRenderer>& cell) {
    if (static_cast<int>(items_.size()) >= limit_) return false;
    double x = 0;
    double y = 0;
    if (items_.empty()) {
        lastRowCount_ = 1;
    } else if (const auto& previous = items_.back(); lastRowCount_ >= shape_.perRow) {
        // Only the last cell of the row above is measured, so the cells of a row are taken to be
        // equally high. With perRow 3, heights of 100 and a rowGap of 10, the fourth cell gets x 0
        // and y 110.
        y = previous->baseY() + previous->height() + shape_.rowGap;
        lastRowCount_ = 1;
    } else {
        x = previous->baseX() + previous->width() + shape_.columnGap;
        y = previous->baseY();
        ++lastRowCount_;
    }
    cell->setBase(x, y);
    cell->setX(x_ + x);
    cell->setY(y_ + y);
    if (cell->selected()) selectedItems_.push_back(cell);
    items_.push_back(cell);
    height_ = y + cell->height();

    if (const auto parent = parent_.lock()) parent->addChild(cell->displayObject());
    // setOnScreen reaches the cells only when its value changes, so cells go in before the page
    // comes on screen.
    cell->setVisible(false);
    listen(*cell, ListRendererEvent::PRESS,
           [this](const std::shared_ptr<ListRenderer>& pressed) { dispatch(ListRendererEvent::PRESS, pressed); });
    // A raw pointer is enough to recognise the cell; a shared one, held by the cell's own
    // listener, would keep the cell alive through itself.
    listen(*cell, COMPLETE, [this, answered = cell.get()] { cellAnswered(answered); });
    return true;
}

void ListPage::remove(const std::shared_ptr<ListRenderer>& cell, bool destroy) {
    unlisten(*cell);
    std::erase(loadingPool_, cell);
    std::erase(inLoading_, cell);
    if (const auto parent = parent_.lock(); parent && cell->displayObject()->parent() == parent.get()) {
        parent->removeChild(*cell->displayObject());
    }
    if (destroy) cell->destroy();
}

void ListPage::select(const std::shared_ptr<ListRenderer>& cell, bool silent) {
    cell->press();
    cell->select(true);
    selectedItems_.push_back(cell);
    if (!silent) dispatch(ListRendererEvent::PRESS, cell);
}

void ListPage::deselect(const std::shared_ptr<ListRenderer>& cell) {
    cell->release();
    cell->select(false);
    std::erase(selectedItems_, cell);
}

void ListPage::deselectAll() {
    while (!selectedItems_.empty()) {
        const auto cell = selectedItems_.front();
        cell->select(false);
        cell->release();
        selectedItems_.erase(selectedItems_.begin());
    }
}

bool ListPage::hasItem(const std::shared_ptr<ListRenderer>& cell) const {
    return std::ranges::find(items_, cell) != items_.end();
}

void ListPage::setOnScreen(bool onScreen) {
    if (std::exchange(onScreen_, onScreen) == onScreen) return;
    for (const auto& cell : items_) cell->setVisible(onScreen);
}

void ListPage::load(LoadDirection direction) {
    if (loadState_ != STATE_UNLOADED) return;
    loadDirection_ = direction;
    loadingPool_.assign(items_.begin(), items_.end());
    loadState_ = STATE_LOADING;
    startLoads();
}

void ListPage::startLoads() {
    // A cell that has its content answers within its `load`, and its answer lands here again: the loop below goes on.
    if (starting_) return;
    const auto alive = shared_from_this();
    starting_ = true;
    // With five cells and three loads at once, three start here and the first two answers start
    // one more each.
    while (loadState_ == STATE_LOADING && static_cast<int>(inLoading_.size()) < shape_.simultaniousLoad &&
           !loadingPool_.empty()) {
        std::shared_ptr<ListRenderer> cell;
        if (loadDirection_ == LOAD_UP) {
            cell = loadingPool_.back();
            loadingPool_.pop_back();
        } else {
            cell = loadingPool_.front();
            loadingPool_.pop_front();
        }
        // A cell still waiting for its answer is not started a second time.
        if (std::ranges::find(inLoading_, cell) != inLoading_.end()) continue;
        inLoading_.push_back(cell);
        cell->load();
    }
    starting_ = false;
    // An empty page gets here without starting anything and counts as loaded at once.
    if (loadState_ == STATE_LOADING && inLoading_.empty() && loadingPool_.empty()) loadState_ = STATE_LOADED;
}

void ListPage::cellAnswered(const ListRenderer* cell) {
    const auto found = std::ranges::find(inLoading_, cell, &std::shared_ptr<ListRenderer>::get);
    if (found == inLoading_.end()) return;
    inLoading_.erase(found);
    // Only a page that is loading goes on, and becomes loaded: one that was unloaded meanwhile starts anew when asked.
    if (loadState_ == STATE_LOADING) startLoads();
}

void ListPage::unload() {
    if (loadState_ == STATE_UNLOADED) return;
    const auto alive = shared_from_this();
    // Set before the cells unload: stopping a load answers COMPLETE, and cellAnswered would
    // otherwise start the next cell from the pool.
    loadState_ = STATE_UNLOADED;
    for (const auto& cell : std::vector(items_)) cell->unload();
}

void ListPage::moveY(double value) {
    y_ = toInt(value);
    // Each cell adds the offset to its fixed base, so moves do not add up: a base of 110 at an
    // offset of -50 stands at 60.
    for (const auto& cell : items_) cell->moveY(y_);
}

void ListPage::moveX(double value) {
    x_ = toInt(value);
    for (const auto& cell : items_) cell->moveX(x_);
}

void ListPage::refresh() {
    for (const auto& cell : std::vector(items_)) cell->refresh();
}

void ListPage::destroy() {
    const auto alive = shared_from_this();
    unload();
    for (const auto& cell : std::vector(items_)) unlisten(*cell), cell->destroy();
    items_.clear();
    loadingPool_.clear();
    inLoading_.clear();
    selectedItems_.clear();
    parent_.reset();
}

}  // namespace varnelt::ui
