/*
 * Shows the patterns on offer as a grid of cells and passes the user's choice on. The panel first
 * marks the edited fill's pattern in the shared list, then builds the grid, fills it and starts
 * the loading. Each cell reads that mark in its constructor, so the marking has to come first. A
 * cell asks its pattern model for the icon and answers with `COMPLETE` whatever the outcome, which
 * lets the grid move on.
 */
#include "tools/colour/patterns/pattern_panel.h"

#include <algorithm>
#include <cmath>

#include "catalog/lists/list_proxies.h"
#include "context/context.h"
#include "platform/core/arithmetic.h"
#include "platform/display/bitmap.h"
#include "platform/time/tween.h"

namespace varnelt::tools {
namespace {

/// The frame's line is centred on the rectangle from (1, 1), so that about three pixels of it show inside the cell.
BitmapData selectionFrame(double side) {
    // A bitmap that cannot be made comes back empty, and the cell then gets a frame that draws
    // nothing.
    auto frame = BitmapData::transparent(side, side).orEmpty();
    if (!frame) return frame;
    // 4 / 2 + 1 = 3 pixels: the inner half of the line, and the one pixel by which the rectangle
    // is inset.
    const double band = PatternRenderer::FRAME_LINE / 2 + 1;
    const Argb color = 0xFF000000 | PatternRenderer::FRAME_COLOR;
    frame.fillRect({0, 0, side, band}, color);
    frame.fillRect({0, side - band, side, band}, color);
    frame.fillRect({0, 0, band, side}, color);
    frame.fillRect({side - band, 0, band, side}, color);
    return frame;
}

}  // namespace

PatternRenderer::PatternRenderer(const ui::ListItem& item, int index, double width, double height)
    : SimpleListRenderer(item, index, width, height), pattern_(item.as<catalog::PatternModel>()) {
    // Set while there is no frame yet, so a cell that starts out selected shows its mark at once,
    // without the fade.
    SimpleListRenderer::setSelect(pattern_ && pattern_->selected());
}

void PatternRenderer::draw() {
    if (getIsDrawn()) return;
    SimpleListRenderer::draw();
    // An empty cell takes no touches: only its icon does.
    container()->graphics().clear();
    container()->setTouchChildren(false);
    listen(*container(), REMOVED_FROM_STAGE, [this] {
        icon_.reset();
        frame_.reset();
    });
    // An icon that an earlier load has already brought in shows without waiting for `load()`.
    if (pattern_ && pattern_->loaded()) showIcon();
}

// Without a pattern, or with its icon already there, the answer comes before this returns. While a
// load is under way a second call adds no listeners, so the one answer to come serves both calls.
void PatternRenderer::load() {
    if (!pattern_) return answer();
    if (pattern_->loaded()) {
        showIcon();
        return answer();
    }
    if (waiting_) return;
    waiting_ = true;
    // Both listeners go on before the load starts, so that an answer given straight away is not
    // missed.
    listen(*pattern_, COMPLETE, [this] {
        showIcon();
        answer();
    });
    // The cell stays empty and says nothing of it: the grid goes on with the next.
    listen(*pattern_, ERROR, [this] { answer(); });
    pattern_->load();
}

// Takes the listeners off and clears `waiting_` before dispatching, so that a handler which calls
// `load()` again finds the cell ready for it.
void PatternRenderer::answer() {
    if (pattern_ && waiting_) unlisten(*pattern_);
    waiting_ = false;
    dispatch(COMPLETE);
}

void PatternRenderer::stopLoading() {
    if (pattern_) pattern_->stopLoading();
}

void PatternRenderer::showIcon() {
    Sprite* cell = container();
    if (!cell || !pattern_ || !pattern_->icon()) return;
    const double side = getWidth();
    // A repeated call replaces the old icon instead of stacking a second one. The new one goes in
    // at index 0, which keeps it under the frame.
    if (icon_) cell->removeChild(*icon_);
    icon_ = std::make_shared<Bitmap>(pattern_->icon(), true);
    icon_->setSize(side, getHeight());
    cell->addChildAt(icon_, 0);
    if (!frame_) {
        frame_ = cell->addChild(std::make_shared<Bitmap>(selectionFrame(side)));
        frame_->setAlpha(selected() ? 1 : 0);
        frame_->setVisible(selected());
    }
}

void PatternRenderer::setSelect(bool selected) {
    // An unchanged state returns early and does not start the fade again.
    if (selected == this->selected()) return;
    SimpleListRenderer::setSelect(selected);
    if (frame_) Tween::to(*frame_, FADE_TIME, {.autoAlpha = selected ? 1.0 : 0.0});
}

double PatternRenderer::frameAlpha() const {
    return frame_ && frame_->visible() ? frame_->alpha() : 0;
}

void PatternRenderer::destroy() {
    if (pattern_) {
        // Done before `dispose()`, so that nothing the model reports from then on reaches this
        // cell.
        unlisten(*pattern_);
        pattern_->dispose();
    }
    icon_.reset();
    frame_.reset();
    SimpleListRenderer::destroy();
}

VerticalPatternsList::VerticalPatternsList(double width, double height)
    : VerticalSimpleList2(
          [](const ui::ListItem& item, int index, double) {
              // Rounded to whole pixels in the same way as in `layOut`, so that cell size and
              // pitch agree.
              const double side = toInt(dp(CELL));
              return std::make_shared<PatternRenderer>(item, index, side, side);
          },
          width, height) {}

int VerticalPatternsList::columnsFor(double width) {
    // With one pixel to the dp, a width of 320 gives 320 / 76 = 4.2, so 4 columns. A width below
    // one column still gives 1, which keeps the divisions in `layOut` valid.
    return std::max(1, toInt(std::floor(width / dp(COLUMN))));
}

double VerticalPatternsList::gapFor(double width) {
    const int columns = columnsFor(width);
    // For that width of 320: (320 - 4 × 72) / 3 = 10.7, rounded down to 10 so that the columns
    // never exceed the width. A single column has no gap, and the check avoids dividing by zero.
    return columns > 1 ? std::floor((width - columns * dp(CELL)) / (columns - 1)) : 0;
}

ui::SimpleList::Layout VerticalPatternsList::layOut(const std::vector<std::shared_ptr<ui::ISimpleListRenderer>>& rows) {
    const int columns = columnsFor(getWidth());
    // The distance between the left edges of neighbouring cells, used for the lines as well: 72 +
    // 10 = 82 in the example. Cell 5 of 4 columns then lies at (82, 82).
    const double pitch = toInt(dp(CELL)) + gapFor(getWidth());
    for (std::size_t i = 0; i < rows.size(); ++i) {
        rows[i]->setX(double(i % columns) * pitch);
        rows[i]->setY(std::floor(double(i) / columns) * pitch);
    }
    // Division rounded up: 10 cells in 4 columns make (10 + 3) / 4 = 3 lines.
    const std::size_t lines = (rows.size() + columns - 1) / columns;
    // Counts one line more than the height holds, for lines cut at both edges while scrolling. A
    // height of 300 with pitch 82 gives 382 / 82, rounded up to 5 lines or 20 cells, limited to
    // the cells there are.
    const auto visibleLines = static_cast<std::size_t>(std::ceil((getHeight() + pitch) / pitch));
    return {double(lines) * pitch, std::min(rows.size(), visibleLines * columns)};
}

// Cells without a pattern are passed over, and an id that no cell has leaves the selection as it
// is.
void VerticalPatternsList::select(int id) {
    for (const auto& row : getItems()) {
        const auto pattern = row->getData().as<catalog::PatternModel>();
        if (pattern && pattern->id() == id) return selectItem(row);
    }
}

void PatternPanel::onDraw(bool propagate) {
    const auto patterns = context().facade().retrieveProxy<catalog::PatternListProxy>();
    if (patterns) patterns->selectPattern(patternID_.value_or(-1));
    const double width = boundsWidth();
    const double height = boundsHeight();
    const bool turned = style_.turnsInLandscape && context().isLandscape();
    // The turned grid is made with its sides swapped. Turned by 90 degrees about its origin it
    // lies to the left of that point, so it is moved right by the panel's width: a panel of 300 ×
    // 200 holds a grid of 200 × 300 that covers it exactly.
    grid_ = ui::make<VerticalPatternsList>(turned ? height : width, turned ? width : height);
    if (turned) {
        grid_->setRotation(90);
        grid_->setX(width);
    }
    grid_->setSelectCountLimit(1);
    listen(*grid_, ui::VerticalSimpleListEvent::SELECT, [this](const std::shared_ptr<ui::ISimpleListRenderer>& cell) {
        dispatch(ui::VerticalSimpleListEvent::SELECT, cell);
    });
    if (patterns) grid_->setData(ui::listModelOf(patterns->patterns()));
    addView(grid_);
    PanelView::onDraw(propagate);
    // Comes after the drawing, because a cell without a container cannot show its icon.
    grid_->load();
}

}  // namespace varnelt::tools
