/*
 * Plays tile-sheet animations and pages through item previews, loading them one after another. The
 * slider makes one page per item, in the same order, so an index means the same in both lists. It
 * queues items around the current page and asks the first to load; that item's event makes its
 * page draw a copy and moves the queue on. Cancelling the loading scope cuts the queue's
 * listeners, which has to happen before the queue is rebuilt.
 */
#include "gallery/previews/preview_pager.h"

#include <algorithm>
#include <cmath>

#include "gallery/common/fit.h"
#include "platform/core/arithmetic.h"
#include "ui/view/image_view.h"

namespace varnelt::gallery {

// The rate is held to at least 1, so a rate of 0 gives a tick of 1000 ms and no division by zero;
// 12 frames a second give 83 ms.
TilemapPlayer::TilemapPlayer(BitmapData sheet, int frames, double frameRate)
    : sheet_(std::move(sheet)),
      frames_(std::clamp(frames, 1, COLUMNS * ROWS)),
      timer_(std::chrono::milliseconds(toInt(1000 / std::max(frameRate, 1.0)))) {}

void TilemapPlayer::onDraw(bool propagate) {
    const int tileWidth = sheet_.width() / COLUMNS;
    const int tileHeight = sheet_.height() / ROWS;
    // One frame-sized bitmap is reused for the whole run. The floor of 1 keeps its size valid for
    // a sheet smaller than the grid.
    frame_ = BitmapData::opaque(std::max(tileWidth, 1), std::max(tileHeight, 1), 0x000000).orEmpty();
    shown_ = std::make_shared<Bitmap>(frame_, true);
    addChild(shown_);
    showFrame();
    View::onDraw(propagate);
    setBounds(frame_.width(), frame_.height());
    if (centerPivot_) centerPivot();
    timer_.start(pending([this] {
        current_ = (current_ + 1) % frames_;
        showFrame();
    }));
}

void TilemapPlayer::showFrame() {
    if (!frame_ || !sheet_) return;
    // A cell is a fifth of the sheet's width and half its height, which need not be whole pixels.
    const double cellWidth = double(sheet_.width()) / COLUMNS;
    const double cellHeight = double(sheet_.height()) / ROWS;
    const int column = current_ % COLUMNS, row = current_ / COLUMNS;
    // Rounding down after multiplying keeps the error from adding up. On a sheet 502 wide a cell
    // is 100.4, so column 3 starts at 301, where whole steps of 100 would give 300. Frame 7 is
    // column 2 of row 1.
    const Rect tile{std::trunc(column * cellWidth), std::trunc(row * cellHeight), double(frame_.width()),
                    double(frame_.height())};
    frame_.copyPixels(sheet_, tile, {0, 0});
}

void TilemapPlayer::centerPivot() {
    // Remembered for a call made before drawing, when there is no bitmap to move yet; onDraw then
    // applies it.
    centerPivot_ = true;
    if (shown_) shown_->setPosition(-halve(shown_->width()), -halve(shown_->height()));
}

void TilemapPlayer::onDestroy() {
    // Stopped first, so that no tick copies from a disposed sheet.
    timer_.stop();
    sheet_.dispose();
    frame_.dispose();
    View::onDestroy();
}

void PreviewPage::onBuild() {
    listen(*item_, item_->events().previewComplete, [this] { show(); });
}

std::shared_ptr<ui::View> PreviewPage::makeShown() {
    // The page shows its own clone, so the item can drop its preview without blanking the page,
    // and drop() can dispose the clone without touching the item.
    BitmapData copy = item_->preview().clone();
    if (!copy || copy.width() <= 0 || copy.height() <= 0) return nullptr;
    auto picture = ui::make<ui::ImageView>(copy);
    picture->setSmoothing(true);
    fitInto(*picture, sizeOf(copy), {0, 0, width_, height_});
    return picture;
}

void PreviewPage::show() {
    // A reload replaces the picture, so that a page never holds two.
    drop();
    shown_ = makeShown();
    if (shown_) addView(shown_);
}

void PreviewPage::drop() {
    // Cleared before anything is freed, so a second call, as when onDestroy follows unload, finds
    // nothing to do. Only an ImageView's pixels are disposed here; another view from makeShown()
    // has to free its own.
    const auto shown = std::exchange(shown_, nullptr);
    if (!shown) return;
    if (const auto picture = std::dynamic_pointer_cast<ui::ImageView>(shown)) picture->bitmapData().dispose();
    removeView(*shown);
}

void PreviewPage::unload() {
    drop();
    item_->disposePreview();
}

void PreviewPage::onDestroy() {
    unload();
    View::onDestroy();
}

PreviewSlider::PreviewSlider(std::vector<std::shared_ptr<catalog::ContentModel>> items,
                             std::shared_ptr<catalog::ContentModel> selected, double width, double height,
                             PreviewWindow window, Page page)
    : SwipePager(width, height, window.gap),
      items_(std::move(items)),
      selected_(std::move(selected)),
      window_(std::move(window)),
      page_(std::move(page)) {}

void PreviewSlider::onDraw(bool propagate) {
    for (const auto& item : items_) addPage(page_(item, panelWidth(), panelHeight()));
    SwipePager::onDraw(propagate);
    const auto selected = std::ranges::find(items_, selected_);
    // A selected item missing from the list opens the first page. The jump comes before restore(),
    // which loads around the current index.
    jumpTo(selected == items_.end() ? 0 : int(selected - items_.begin()));
    selected_ = nullptr;
    restore();
}

std::shared_ptr<catalog::ContentModel> PreviewSlider::currentItem() const {
    return exists(currentIndex()) ? items_[currentIndex()] : nullptr;
}

PreviewPage& PreviewSlider::page(int index) const {
    return static_cast<PreviewPage&>(*pages()[index]);
}

// With places from the start, say 0, 1 and 2, and page 5 in view, those three load in turn and
// picture 5 is asked for beside them. Without such places the chain starts at the current page.
void PreviewSlider::restore() {
    loading_.cancel();
    queue_.clear();
    if (window_.openingFromStart.empty()) {
        restartChain(window_.openingAround, false);
        return;
    }
    for (const int index : window_.openingFromStart) {
        if (exists(index)) queue_.push_back(items_[index]);
    }
    loadNext();
    // The picture in view comes at once, beside the chain.
    if (const auto current = currentItem(); current && std::ranges::find(queue_, current) == queue_.end()) {
        current->loadPreview();
    }
}

void PreviewSlider::dispose() {
    // The chain stops before the pages are emptied, or its next step would load a picture again.
    loading_.cancel();
    queue_.clear();
    for (int index = 0; index < pageCount(); ++index) page(index).unload();
}

// Queues the current item, then its neighbours in the order given: at page 4, offsets 1 and -1
// give 4, 5, 3. Places past either end are skipped. With skipLoaded, loaded neighbours are left
// out, but the current item is queued regardless.
void PreviewSlider::restartChain(const std::vector<int>& around, bool skipLoaded) {
    loading_.cancel();
    if (window_.abandonDropped) {
        for (const auto& item : queue_) item->stopLoading();
    }
    queue_.clear();
    const int current = currentIndex();
    if (exists(current)) queue_.push_back(items_[current]);
    for (const int offset : around) {
        const int index = current + offset;
        if (exists(index) && !(skipLoaded && items_[index]->previewLoaded())) queue_.push_back(items_[index]);
    }
    if (skipLoaded) {
        // Only the two pages at exactly this distance are freed: at page 4 with distance 2, pages
        // 2 and 6. Offsets in afterChange should stay nearer than that, or a picture wanted here
        // is let go at once.
        for (const int far : {current - window_.unloadDistance, current + window_.unloadDistance}) {
            if (exists(far)) page(far).unload();
        }
    }
    loadNext();
}

// The head stays queued while it loads. Completion and error both lead on, and the first to come
// cancels the other, so one item cannot advance the queue twice.
void PreviewSlider::loadNext() {
    if (queue_.empty()) return;
    const auto head = queue_.front();
    const auto next = [this] {
        loading_.cancel();
        queue_.pop_front();
        loadNext();
    };
    head->addEventListener(head->events().previewComplete, loading_.pending(next));
    head->addEventListener(head->events().previewError, loading_.pending(next));
    head->loadPreview();
}

void PreviewSlider::onReleased(int previous, ui::Swipe) {
    // A swipe that falls back to the same page leaves the running chain alone.
    if (currentIndex() != previous) restartChain(window_.afterChange, true);
}

void PreviewSlider::removePreview(const std::shared_ptr<catalog::ContentModel>& item) {
    const auto found = std::ranges::find(items_, item);
    if (found == items_.end()) return;
    const int index = int(found - items_.begin());
    // The item leaves the list, the queue and the pages before the chain restarts, so that indices
    // agree again: after removing 2, the former item 3 is at 2.
    items_.erase(found);
    std::erase(queue_, item);
    removePage(index);
    restartChain(window_.afterChange, true);
    glideToCurrent();
}

}  // namespace varnelt::gallery
