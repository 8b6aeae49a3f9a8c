/*
 * Builds a row object for each item when data is set, draws those near the visible stretch, and
 * loads them. Each row keeps a place at rest, and scrolling puts it at that place plus one shared
 * offset. Loads start in two ways, from a chain that takes the first screenful in turn or directly
 * for rows scrolled into view, and both end in `answered`. Data has to be set before drawing,
 * which queues the first rows, and `load` comes after that.
 */
#include "ui/list/simple_list.h"

#include <algorithm>
#include <cmath>

#include "context/drawing/draw.h"
#include "platform/input/touch.h"

namespace varnelt::ui {

SimpleListRenderer::SimpleListRenderer(ListItem item, int index, double width, double height)
    : item_(std::move(item)), index_(index), width_(width), height_(height) {}

void SimpleListRenderer::draw() {
    if (container_) return;
    container_ = std::make_shared<Sprite>();
    container_->graphics().drawRect({0, 0, width_, height_}, SolidPaint{0xFFFFFF, 0});
    show();
    listen(*container_, PRESS, [this] { dispatch(SimpleListRendererEvent::PRESS, shared<ISimpleListRenderer>()); });
    onDraw(*container_);
}

void SimpleListRenderer::destroy() {
    removeAllEventListeners();
    if (container_) container_->removeFromParent();
    scope().end();
}

SimpleList::SimpleList(Axis axis, Renderer renderer, double width, double height)
    : TouchSimpleList({.axis = axis, .pressKeepsMomentum = true}), axis_(axis), renderer_(std::move(renderer)) {
    setBounds(width, height);
}

std::shared_ptr<ISimpleListRenderer> SimpleList::makeRow(const ListItem& item, int index) {
    return renderer_(item, index, getWidth());
}

double SimpleList::along(const ISimpleListRenderer& row) const {
    return axis_ == Axis::Vertical ? row.getY() : row.getX();
}

double SimpleList::lengthOf(const ISimpleListRenderer& row) const {
    return axis_ == Axis::Vertical ? row.getHeight() : row.getWidth();
}

void SimpleList::onSetData() {
    const ListModel& model = listModel();
    for (std::size_t i = 0; i < model.size(); ++i) {
        const auto row = makeRow(model[i], static_cast<int>(i));
        if (row->selected()) selectedItems().push_back(row);
        listen(*row, SimpleListRendererEvent::PRESS, [this](const std::shared_ptr<ISimpleListRenderer>& pressed) {
            itemPressed_ = pressed;
            dispatch(VerticalSimpleListEvent::PRESS, pressed);
            startTouch(pressed);
        });
        // The row is captured as a raw pointer: a shared one in a listener on the row itself could
        // keep the row alive for good.
        listen(*row, COMPLETE, [this, answering = row.get()] { answered(answering, false); });
        listen(*row, ERROR, [this, answering = row.get()] { answered(answering, true); });
        items_.push_back(row);
    }
    const Layout layout = layOut(items_);
    extent_ = layout.extent;
    maxRenderedItems_ = layout.drawnAtFirst;
}

SimpleList::Layout SimpleList::layOut(const std::vector<std::shared_ptr<ISimpleListRenderer>>& rows) {
    Layout layout;
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const double place = static_cast<double>(i) * lengthOf(*rows[i]);
        axis_ == Axis::Vertical ? rows[i]->setY(place) : rows[i]->setX(place);
        layout.extent += lengthOf(*rows[i]);
    }
    // Rows are all of the first one's size. An empty model draws nothing.
    const double first = rows.empty() ? 0 : lengthOf(*rows.front());
    // A 250-pixel list with 100-pixel rows draws ceil(350 / 100) = 4: three that show and one
    // beyond the edge. Rows without a length are all drawn.
    layout.drawnAtFirst = first > 0 ? static_cast<std::size_t>(std::ceil((length() + first) / first)) : rows.size();
    return layout;
}

void SimpleList::onDraw(bool propagate) {
    const std::size_t drawn = std::min(items_.size(), maxRenderedItems_);
    for (std::size_t i = 0; i < drawn; ++i) {
        drawRow(items_[i]);
        loadingItems_.push_back(items_[i]);
    }
    setScrollRect(Rect{0, 0, getWidth(), getHeight()});
    TouchSimpleList::onDraw(propagate);
    isScrollable_ = extent_ >= length();
    background_ = context::DrawSprite::drawRect({0, 0, getWidth(), getHeight()});
    addChildAt(background_, 0);
    // The background lies under the rows, so a press that misses them starts a touch without an
    // entry: it can scroll the list but taps nothing.
    listen(*background_, PRESS, [this] { startTouch(nullptr); });
}

void SimpleList::drawRow(const std::shared_ptr<ISimpleListRenderer>& row) {
    row->draw();
    addChild(row->getViewObject());
}

void SimpleList::load() {
    if (!chainRow_) continueChain();
}

void SimpleList::continueChain() {
    while (!chainRow_ && !loadingItems_.empty() && !isDestroyed()) {
        const auto row = loadingItems_.front();
        loadingItems_.erase(loadingItems_.begin());
        if (loaded_.contains(row.get()) || running_.contains(row.get())) continue;
        // Set before the load starts, because a row may answer within the call, as
        // `SimpleListRenderer` does; `answered` then clears it and continues the chain from
        // inside.
        chainRow_ = row.get();
        startLoad(row);
    }
}

void SimpleList::startLoad(const std::shared_ptr<ISimpleListRenderer>& row) {
    running_.insert(row.get());
    row->load();
}

bool SimpleList::queued(const ISimpleListRenderer* row) const {
    return std::ranges::find(loadingItems_, row, &std::shared_ptr<ISimpleListRenderer>::get) != loadingItems_.end();
}

void SimpleList::answered(ISimpleListRenderer* row, bool failed) {
    const auto alive = shared_from_this();
    const auto found = std::ranges::find(items_, row, &std::shared_ptr<ISimpleListRenderer>::get);
    // An answer from a row that has left the list is ignored.
    if (found == items_.end()) return;
    const auto answering = *found;
    running_.erase(row);
    std::erase(loadingItems_, answering);
    const bool inChain = chainRow_ == row;
    if (inChain) chainRow_ = nullptr;
    // A row that cannot load leaves the list; the chain goes on without it.
    if (failed) {
        drop(answering);
    } else {
        loaded_.insert(row);
    }
    if (inChain) continueChain();
}

void SimpleList::drop(std::shared_ptr<ISimpleListRenderer> row) {
    unlisten(*row);
    std::erase(loadingItems_, row);
    // The sets hold bare addresses, so a dropped row must leave them: a later row at the same
    // address would otherwise pass for running or loaded.
    running_.erase(row.get());
    loaded_.erase(row.get());
    if (chainRow_ == row.get()) chainRow_ = nullptr;
    if (const auto view = row->getViewObject(); view && view->parent() == this) removeChild(*view);
    std::erase(items_, row);
    row->destroy();
    forgetEntries([&](const std::shared_ptr<ListEntry>& entry) { return entry == row; });
}

void SimpleList::moveItems(double offset) {
    const double length = this->length();
    const auto hide = [this](const std::shared_ptr<ISimpleListRenderer>& row) {
        row->getViewObject()->setVisible(false);
        // A hidden row gives up its turn in the queue, unless its load has begun.
        if (!running_.contains(row.get())) std::erase(loadingItems_, row);
    };
    // A copy, because a row that fails within its `load` call is dropped from `items_` during the
    // loop.
    for (const auto& row : std::vector(items_)) {
        axis_ == Axis::Vertical ? row->offsetBaseY(offset) : row->offsetBaseX(offset);
        const double start = along(*row);
        const double size = lengthOf(*row);
        if (row->getIsDrawn() && start + size < 0) hide(row);
        // One row past the end is made ready too. With a length of 250 and rows of 100, a row at
        // 300 passes (300 - 100 <= 250), is drawn and may start loading, then is hidden below as
        // 300 > 250. One at 400 stays undrawn.
        if (start - size <= length && start + size >= 0) {
            if (!row->getIsDrawn()) drawRow(row);
            row->getViewObject()->setVisible(true);
            // Rows that come into view load at once, also those that were hidden before their turn in the chain.
            const bool due = !loaded_.contains(row.get()) && !running_.contains(row.get()) && !queued(row.get());
            if (due) startLoad(row);
        }
        if (row->getIsDrawn() && start > length) hide(row);
    }
}

void SimpleList::scrollTo(double offset) {
    offset_ = offset;
    moveItems(offset_);
}

// The offset is 0 at the start and falls as the list scrolls on. With a length of 250 and an
// extent of 1000 it stops at -750: from -700, a delta of -80 would leave just 220 pixels of rows,
// so the list goes to -750.
void SimpleList::dragBy(double delta) {
    if (offset_ + delta > 0) return scrollTo(0);
    if (offset_ + delta + extent_ < length()) return scrollTo(length() - extent_);
    scrollTo(offset_ + delta);
}

void SimpleList::flingBy(int step) {
    if (offset_ + step > 0) {
        scrollTo(0);
        stopFling();
    } else if (offset_ + step + extent_ < length()) {
        scrollTo(length() - extent_);
        stopFling();
    } else {
        scrollTo(offset_ + step);
    }
}

void SimpleList::entryTapped(const std::shared_ptr<ListEntry>& entry) {
    const auto row = std::static_pointer_cast<ISimpleListRenderer>(entry);
    row->press();
    row->setSelect(true);
    dispatch(VerticalSimpleListEvent::SELECT, row);
    // A `SELECT` listener may have destroyed the list or removed the row, which then must not
    // enter the selection.
    if (!isDestroyed() && std::ranges::find(items_, row) != items_.end()) addToSelection(row);
}

void SimpleList::unselect(ListEntry& entry) {
    auto& row = static_cast<ISimpleListRenderer&>(entry);
    row.release();
    row.setSelect(false);
}

void SimpleList::selectItem(const std::shared_ptr<ISimpleListRenderer>& row) {
    // `itemPressed_` is the row last touched or last selected here; asking for it again does
    // nothing.
    if (row == itemPressed_) return;
    itemPressed_ = row;
    row->press();
    row->setSelect(true);
    addToSelection(row);
}

void SimpleList::deselectAll() {
    auto& selection = selectedItems();
    while (!selection.empty()) {
        const auto row = std::static_pointer_cast<ISimpleListRenderer>(selection.front());
        selection.erase(selection.begin());
        row->setSelect(false);
        row->release();
    }
}

void SimpleList::refresh() {
    // Cleared first, or rows still selected would stand in the selection twice.
    deselectAll();
    const ListModel& model = listModel();
    for (std::size_t i = 0; i < items_.size(); ++i) {
        const auto& row = items_[i];
        row->refresh();
        // Row `i` is matched with item `i` of the model, and the selection is filled directly,
        // without the limit that `addToSelection` keeps.
        if (i < model.size() && itemSelected(model[i])) {
            row->setSelect(true);
            row->press();
            selectedItems().push_back(row);
        }
    }
}

void SimpleList::removeDeleted() {
    const bool chainRunning = chainRow_ != nullptr;
    for (std::size_t i = 0; i < items_.size();) {
        if (isDeleted(*items_[i], i)) {
            drop(items_[i]);
        } else {
            ++i;
        }
    }
    // The chain's row was dropped and its answer would no longer count, so the chain is restarted
    // here.
    if (chainRunning && !chainRow_) continueChain();
}

void SimpleList::onDestroy() {
    cancelScroll();
    loadingItems_.clear();
    chainRow_ = nullptr;
    for (const auto& row : std::vector(items_)) unlisten(*row), row->destroy();
    items_.clear();
    TouchSimpleList::onDestroy();
}

bool VerticalSimpleList2::isDeleted(const ISimpleListRenderer& row, std::size_t) const {
    // Order plays no part: an equal item anywhere in the model keeps the row.
    return std::ranges::find(listModel(), row.getData()) == listModel().end();
}

bool HorizontalSimpleList::isDeleted(const ISimpleListRenderer& row, std::size_t position) const {
    // Positions shift while rows are dropped. With rows A, B, C and a model of A, C, row B fails
    // at position 1 and goes; C then stands at 1, matches and stays.
    return position >= listModel().size() || !(listModel()[position] == row.getData());
}

}  // namespace varnelt::ui
