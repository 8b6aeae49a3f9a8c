/*
 * Draws the strip of layer rows, scrolls and slides it, and turns touches on the rows into
 * notifications. A touch passes three levels: `LayerRenderer` raises a row event with its item,
 * `LayerOrderListView` raises it again as a `LayerItemEvent`, and the listeners set by
 * `sendActions` send it on. Changes come back through `LayersPanelMediator`, and `rearrange` then
 * matches the rows to the live items. Rows share their items with the layer order, so place and
 * thumbnail are read from there. Views are made in `onDraw`, so several methods first test that
 * they exist.
 */
#include "editor/layers/layers_panel.h"

#include <algorithm>
#include <unordered_set>

#include "context/analytics.h"
#include "context/drawing/draw.h"
#include "editor/help/context_help.h"
#include "editor/menu/main_menu_view.h"
#include "editor/panels/secondary_menu_view.h"
#include "platform/core/arithmetic.h"
#include "platform/display/bitmap.h"
#include "platform/display/stage.h"
#include "platform/runtime.h"
#include "platform/time/event_loop.h"
#include "platform/time/tween.h"
#include "ui/buttons/simple_image_button.h"
#include "ui/view/image_view.h"

namespace varnelt::editor {
namespace {

/// Pixels between a row and its arrows.
constexpr double ARROW_GAP = 7;
/// dp by which the highlight frame reaches beyond the row.
constexpr double HIGHLIGHT_MARGIN = 5;
constexpr Color STRIP_COLOR = 0x333333;
constexpr Color ROW_COLOR = 0x363636;
/// What the strip's fling keeps of its speed from tick to tick.
constexpr double FLING_FRICTION = 0.96;

/// The strip of the open editor, if any.
struct StripInstance {
    // Weak, so that this record does not keep a closed strip alive; `instance` then gives null.
    std::weak_ptr<LayersPanelView> strip;
};
StripInstance& stripInstance() {
    return runtime().instanceOf<StripInstance>();
}

// The image sits inside a plain view, and the flip is put on that view. A flipped button therefore
// extends upwards from its origin, which the row allows for when it places the lower arrow.
std::shared_ptr<ui::View> arrowButton(bool up) {
    auto button = ui::make<ui::View>();
    button->addView(ui::make<ui::ImageView>("editor/layer-order-order-arrow"));
    if (!up) {
        // Turned upside down about its own middle.
        button->setScaleY(-1);
    }
    return button;
}

/// What a row raises, and what the list raises for it.
constexpr std::pair<const LayerRenderer::Type*, const LayerItemEvent::Type*> ROW_EVENTS[] = {
    {&LayerRenderer::SELECT, &LayerItemEvent::SELECT},
    {&LayerRenderer::DOUBLE_TAP, &LayerItemEvent::DOUBLE_TAP},
    {&LayerRenderer::MOVE_UP, &LayerItemEvent::MOVE_UP},
    {&LayerRenderer::MOVE_DOWN, &LayerItemEvent::MOVE_DOWN},
    {&LayerRenderer::LOCK_ON, &LayerItemEvent::LOCK_ON},
    {&LayerRenderer::LOCK_OFF, &LayerItemEvent::LOCK_OFF},
    {&LayerRenderer::VISIBLE_ON, &LayerItemEvent::VISIBLE_ON},
    {&LayerRenderer::VISIBLE_OFF, &LayerItemEvent::VISIBLE_OFF},
    {&LayerRenderer::DELETE, &LayerItemEvent::DELETE},
};

}  // namespace

// A row.

LayerRenderer::LayerRenderer(std::shared_ptr<LayerItem> item, const LayerListStyle& style)
    : PanelView(dp(style.rowWidth), dp(style.rowHeight)), item_(std::move(item)), style_(style) {}

// Children are added from back to front: ground, thumbnail, tap area, toggles, highlight, arrows.
// A compact row has its thumbnail at the right edge, the toggles at the left and a close button; a
// full row starts with the thumbnail and has the toggles beside it.
void LayerRenderer::onDraw(bool propagate) {
    const double side = dp(style_.thumbnail);
    const double thumbnailX = style_.compact ? boundsWidth() - side : 0;
    addChild(context::DrawSprite::drawRect({0, 0, double(boundsWidth()), double(boundsHeight())}, ROW_COLOR, 1));
    if (!style_.compact) {
        const auto backdrop = addView(ui::make<ui::ImageView>("editor/layer-background"));
        backdrop->setWidth(side);
        backdrop->setHeight(side);
    }
    thumbnail_ = addChild(std::make_shared<Bitmap>(BitmapData{}, true));
    // The item takes its snapshot when first asked, so this is where a new row causes its
    // thumbnail to be made.
    showThumbnail();
    const auto tapArea = addChild(context::DrawSprite::drawRect({thumbnailX, 0, side, side}));
    listen(*tapArea, CLICK, [this] { thumbnailTapped(); });
    if (style_.compact) {
        listen(*tapArea, DOUBLE_CLICK, [this] { raise(DOUBLE_TAP); });
        close_ = addView(ui::make<ui::SimpleImageButton>("editor/layer-order-close", "editor/layer-order-close"));
        listen(*close_, ui::InteractiveViewEvent::CLICK, [this] { raise(DELETE); });
    }
    drawToggles(style_.compact ? 0 : side);

    highlight_ = addView(ui::make<ui::ImageView>("editor/layer-order-active"));
    if (style_.compact) {
        // A marker at the right edge, in place of the frame round the row.
        highlight_->setPosition(
            {boundsWidth() - highlight_->getWidth(), double(halve(boundsHeight() - highlight_->getHeight()))});
    } else {
        highlight_->setPosition({-dp(HIGHLIGHT_MARGIN), -dp(HIGHLIGHT_MARGIN)});
    }
    // The highlight lies in front of the thumbnail and the toggles, and would otherwise catch the
    // taps meant for them.
    highlight_->setTouchEnabled(false);
    highlight_->setTouchChildren(false);
    highlight_->setVisible(false);
    PanelView::onDraw(propagate);
    if (close_) close_->setX(boundsWidth() - close_->getWidth());

    up_ = addView(arrowButton(true));
    down_ = addView(arrowButton(false));
    const double arrowWidth = up_->getWidth();
    const double arrowHeight = up_->getHeight();
    // With an arrow 20 high and the gap of 7, the upper one spans -27 to -7. The lower one has its
    // origin 27 below the row and reaches back up to 7 below it.
    up_->setPosition({double(halve(boundsWidth() - arrowWidth)), -arrowHeight - ARROW_GAP});
    // Turned over, the arrow hangs from its origin.
    down_->setPosition({double(halve(boundsWidth() - arrowWidth)), boundsHeight() + ARROW_GAP + arrowHeight});
    up_->setVisible(false);
    down_->setVisible(false);
    listen(*up_, CLICK, [this] { raise(MOVE_UP); });
    listen(*down_, CLICK, [this] { raise(MOVE_DOWN); });

    // The item belongs to the layer order too and can outlive this row, so `onDestroy` has to take
    // this listener off again.
    listen(*item_, LayerItem::UPDATE, [this] { showThumbnail(); });
}

void LayerRenderer::drawToggles(double x) {
    // A layer locked by the stage gets a plain image in place of the button. `lock_` then stays
    // unset, and the row has no way to raise `LOCK_ON` or `LOCK_OFF`.
    if (item_->stageLocked()) {
        addView(ui::make<ui::ImageView>("editor/layer-order-adminlock"))->setX(x);
    } else {
        lock_ = addView(ui::make<ui::SimpleImageButton>("editor/layer-order-unlock", "editor/layer-order-lock"));
        lock_->setX(x);
        // The item's flags only set where the toggles start; from then on the button's own
        // selected state is what a tap reads and flips.
        lock_->select(item_->locked);
        listen(*lock_, ui::InteractiveViewEvent::CLICK, [this] {
            // Read before the flip, so it is the old state: an unlocked row reads false, turns
            // selected and raises `LOCK_ON`.
            const bool locked = lock_->isSelected();
            lock_->select(!locked);
            raise(locked ? LOCK_OFF : LOCK_ON);
        });
    }
    visibility_ =
        addView(ui::make<ui::SimpleImageButton>("editor/layer-order-visible", "editor/layer-order-invisible"));
    visibility_->setX(x);
    visibility_->setY(std::trunc(boundsHeight() / 2.0));
    // Selected stands for hidden here, hence the negation: a visible layer starts unselected, and
    // its first tap raises `VISIBLE_OFF`.
    visibility_->select(!item_->visible);
    listen(*visibility_, ui::InteractiveViewEvent::CLICK, [this] {
        const bool hidden = visibility_->isSelected();
        visibility_->select(!hidden);
        raise(hidden ? VISIBLE_ON : VISIBLE_OFF);
    });
}

// Stretches the picture to fill the square, whatever its proportions: with a side of 50, a picture
// of 200 by 100 is scaled by 0.25 across and 0.5 down. An empty picture leaves scale and position
// as they were.
void LayerRenderer::showThumbnail() {
    if (!thumbnail_) return;
    const BitmapData& picture = item_->snapshot();
    const double side = dp(style_.thumbnail);
    const double left = style_.compact ? boundsWidth() - side : 0;
    // The scale's sign carries the mirroring, so it is read before the new scale is set. A
    // mirrored picture is drawn leftwards from its origin, which is why its x moves right by one
    // side.
    const double mirror = thumbnail_->scaleX() < 0 ? -1 : 1;
    thumbnail_->setBitmapData(picture);
    if (picture) {
        thumbnail_->setScaleX(mirror * side / picture.width());
        thumbnail_->setScaleY(side / picture.height());
        thumbnail_->setX(left + (mirror < 0 ? side : 0));
    }
}

void LayerRenderer::thumbnailTapped() {
    // A compact row's double tap is the gesture's own, and both of its taps select.
    if (style_.compact) return raise(SELECT);
    const Duration now = loop().now();
    // The first tap has already raised `SELECT` by the time a second makes it a `DOUBLE_TAP`, so a
    // full row's double tap gives both, in that order. `lastTap_` is empty before the first tap,
    // which therefore selects.
    const bool twice = lastTap_ && now - *lastTap_ < DOUBLE_TAP_TIME;
    lastTap_ = now;
    raise(twice ? DOUBLE_TAP : SELECT);
}

// `highlighted_` outlives this call, so that a later `updatePosition`, after the row has moved,
// can set the arrows anew.
void LayerRenderer::select() {
    highlighted_ = true;
    if (highlight_) highlight_->setVisible(true);
    updatePosition();
}

void LayerRenderer::deselect() {
    highlighted_ = false;
    if (!highlight_) return;
    highlight_->setVisible(false);
    up_->setVisible(false);
    down_->setVisible(false);
}

// The top item gets no upper arrow and the one with order 0 no lower arrow; a single layer is both
// and shows neither. Rows that are not highlighted are left alone, so `rearrange` can call this on
// all of them.
void LayerRenderer::updatePosition() {
    if (!highlighted_ || !up_) return;
    up_->setVisible(!item_->last);
    down_->setVisible(item_->order != 0);
}

// Only the sign of the value counts; the size set by `showThumbnail` is kept. A picture that
// already faces the right way is left alone, as negating its scale again would turn it back.
void LayerRenderer::setBitmapScaleX(double value) {
    if (!thumbnail_ || style_.compact) return;
    const bool mirrored = value < 0;
    if (mirrored == (thumbnail_->scaleX() < 0)) return;
    thumbnail_->setScaleX(-thumbnail_->scaleX());
    thumbnail_->setX(mirrored ? dp(style_.thumbnail) : 0);
}

void LayerRenderer::onDestroy() {
    unlisten(*item_);
    thumbnail_.reset();
    PanelView::onDestroy();
}

// The list.

LayerOrderListView::LayerOrderListView(double width, double height, const LayerListStyle& style)
    : TouchSimpleList({.axis = Axis::Vertical}), style_(style) {
    setBounds(width, height);
}

void LayerOrderListView::setBounds(double width, double height) {
    TouchSimpleList::setBounds(width, height);
    // The window begins `WINDOW_MARGIN` left of and above the list, leaving room for what a
    // highlighted row draws beyond its left edge.
    setScrollRect(Rect{-WINDOW_MARGIN, -WINDOW_MARGIN, double(int(width)) + 2 * WINDOW_MARGIN, double(int(height))});
}

// Scrolling comes in two kinds. With `stripStrokes` the list follows the pointer itself, through
// `pressStrip`, `moveStrip` and `releaseStrip`; otherwise `startTouch` begins the stroke, and
// `dragBy` and `flingBy` move the rows.
void LayerOrderListView::onDraw(bool propagate) {
    container_ = addView(ui::make<ui::View>());
    addChildAt(context::DrawSprite::drawRect({0, 0, getWidth(), getHeight()}), 0);
    if (style_.stripStrokes) {
        listen(*this, PRESS, [this](const TouchEvent& touch) { pressStrip(touch); });
    } else {
        listen(*this, PRESS, [this] {
            startTouch(nullptr);
            // A stroke that scrolled hands its rows no tap; they take touches again when it ends.
            stroke_.cancel();
            stage().addEventListener(RELEASE, stroke_.pending([this] {
                if (container_) container_->setTouchChildren(true);
            }));
        });
    }
    TouchSimpleList::onDraw(propagate);
    assignModel(InteractiveViewID::LAYER_ORDER_LIST);
}

// Gives a reference to the layer order's own list, or to a lasting empty one without a model.
// Adding or deleting a layer changes what it refers to, so use it at once rather than keep it.
const std::vector<std::shared_ptr<LayerItem>>& LayerOrderListView::items() const {
    static const std::vector<std::shared_ptr<LayerItem>> none;
    const auto listModel = model<LayerOrderListModel<canvas::Layer>>();
    return listModel ? listModel->items() : none;
}

void LayerOrderListView::onModelAvailable() {
    // The model reads the live order; nothing to copy.
}

// Makes rows for new items, drops those of items that went, sorts, places, and corrects the
// scroll. Rows that stay are reused, which keeps their highlight and toggles. Items A, B, C,
// bottom first, give rows C, B, A; when D is added at the top, its row goes in front and no sort
// is needed.
void LayerOrderListView::rearrange() {
    if (!container_) return;
    const auto& current = items();
    // Looked up rather than searched, so that a rearrange costs in step with the rows, however many there are.
    std::vector<std::shared_ptr<LayerRenderer>> made;
    for (const auto& item : current) {
        // The insert is also the test: it fails for an item that has a row already.
        if (!shown_.insert(item.get()).second) continue;
        const auto row = container_->addView(ui::make<LayerRenderer>(item, style_));
        // Passes each row event on as the list's own, with the item, so that a host listens to the
        // list and need not know the rows.
        for (const auto& [rows, list] : ROW_EVENTS) {
            listen(*row, *rows,
                   [this, event = list](const std::shared_ptr<LayerItem>& item) { dispatch(*event, item); });
        }
        made.push_back(row);
    }
    // Each new row goes in front of those made before it.
    rows_.insert(rows_.begin(), made.rbegin(), made.rend());
    // Every item has its row now, so any rows beyond their number are those of items that went.
    if (rows_.size() > current.size()) dropRowsOfGoneItems(current);
    // Items count from the bottom and rows from the top, so the rows are sorted by falling order.
    // Only a move, or another change within the list, makes the sort necessary.
    const auto order = [](const auto& row) { return row->dataItem()->order; };
    if (!std::ranges::is_sorted(rows_, std::greater{}, order)) std::ranges::stable_sort(rows_, std::greater{}, order);
    // With rows 60 high and a gap of 10 the step is 70: three rows stand at 0, 70 and 140. The
    // height comes to 210, as the gap after the last row is counted in.
    const double step = dp(style_.rowHeight) + dp(style_.rowGap);
    for (std::size_t index = 0; index < rows_.size(); ++index) {
        rows_[index]->setY(double(index) * step);
        rows_[index]->updatePosition();
    }
    listHeight_ = double(rows_.size()) * step;
    if (!style_.holdsOnRearrange) {
        // The list stays where it was scrolled to.
    } else if (listHeight_ > getHeight()) {
        // Keeps the list's end from rising above the bottom of the window when rows have gone.
        // With a window of 300 and a list of 500 at -250, the end would be at 250, so the list
        // moves to -200.
        if (container_->y() + listHeight_ < getHeight()) container_->setY(getHeight() - listHeight_);
    } else {
        // A list that fits in the window goes back to the top, or its first rows could stay
        // scrolled out of reach.
        container_->setY(0);
    }
    // The list's own model only: its rows have none, and walking them all would cost as much again.
    assignModel(InteractiveViewID::LAYER_ORDER_LIST);
}

// Builds a set of the listed items first, so that each row costs one look-up instead of a search
// through the list.
void LayerOrderListView::dropRowsOfGoneItems(const std::vector<std::shared_ptr<LayerItem>>& current) {
    std::unordered_set<const LayerItem*> listed;
    for (const auto& item : current) listed.insert(item.get());
    std::erase_if(rows_, [&](const std::shared_ptr<LayerRenderer>& row) {
        if (listed.contains(row->dataItem().get())) return false;
        // The selection must not hold on to a row that is leaving the list.
        if (current_ == row) current_.reset();
        // `shown_` holds bare addresses, which stay valid because each row keeps its item alive.
        // The address has to leave the set before the row goes, or a later item at the same
        // address would get no row.
        shown_.erase(row->dataItem().get());
        unlisten(*row);
        container_->removeView(*row);
        return true;
    });
}

// Ties the list's events to the notifications its host chose. The listeners hold copies, so
// `actions` need not outlive the call. Double tap and delete go out with the item wrapped in a
// request, the others with the item itself.
void LayerOrderListView::sendActions(const LayerListActions& actions) {
    for (const auto& [type, notification] :
         std::initializer_list<std::pair<const LayerItemEvent::Type*, const LayerListActions::ItemNotification*>>{
             {&LayerItemEvent::SELECT, &actions.select},
             {&LayerItemEvent::MOVE_UP, &actions.moveUp},
             {&LayerItemEvent::MOVE_DOWN, &actions.moveDown},
             {&LayerItemEvent::LOCK_ON, &actions.lockOn},
             {&LayerItemEvent::LOCK_OFF, &actions.lockOff},
             {&LayerItemEvent::VISIBLE_ON, &actions.visibleOn},
             {&LayerItemEvent::VISIBLE_OFF, &actions.visibleOff}}) {
        listen(*this, *type, [this, notification = *notification](const std::shared_ptr<LayerItem>& item) {
            sendNotification(notification, item);
        });
    }
    listen(*this, LayerItemEvent::DOUBLE_TAP, [this, name = actions.doubleTap](const std::shared_ptr<LayerItem>& item) {
        sendNotification(name, {item});
    });
    listen(*this, LayerItemEvent::DELETE,
           [this, name = actions.remove](const std::shared_ptr<LayerItem>& item) { sendNotification(name, {item}); });
}

// An item that has no row, or no item at all, clears the selection.
void LayerOrderListView::select(const std::shared_ptr<LayerItem>& item) {
    const auto row = std::ranges::find(rows_, item, &LayerRenderer::dataItem);
    selectRow(item && row != rows_.end() ? *row : nullptr);
}

void LayerOrderListView::selectLayerModel(const std::shared_ptr<document::LayerModel>& model) {
    // The test for null matters: an item that was destroyed has no model either, and would
    // otherwise match a request for none.
    const auto row =
        std::ranges::find_if(rows_, [&](const auto& row) { return model && row->dataItem()->layerModel() == model; });
    selectRow(row != rows_.end() ? *row : nullptr);
}

// The old row is deselected first, so choosing the current row again simply lights it anew. A null
// row leaves nothing selected.
void LayerOrderListView::selectRow(const std::shared_ptr<LayerRenderer>& row) {
    if (current_) current_->deselect();
    current_ = row;
    if (!row) return;
    row->select();
    // Its frame and arrows lie over the neighbours.
    container_->addChild(row);
}

void LayerOrderListView::setRenderersScaleX(double value) {
    for (const auto& row : rows_) row->setBitmapScaleX(value);
}

// Keeps the list within its window and tells whether an edge held it back. With a window of 300
// and a list of 500, y may run from -200 to 0, so -250 gives -200 and true. For a list shorter
// than the window, `lowest` is above 0; the `min` then pins y to 0 and keeps the clamp's bounds in
// order.
bool LayerOrderListView::scrollTo(double y) {
    const double lowest = getHeight() - listHeight_;
    const double held = std::clamp(y, std::min(lowest, 0.0), 0.0);
    container_->setY(held);
    return held != y;
}

void LayerOrderListView::dragBy(double delta) {
    if (!container_) return;
    scrollTo(container_->y() + delta);
    // The release listener set in `onDraw` turns the rows' touches on again.
    container_->setTouchChildren(false);
}

// Reaching an edge ends the fling, which would otherwise go on pushing against it.
void LayerOrderListView::flingBy(int step) {
    if (container_ && scrollTo(container_->y() + step)) stopFling();
}

bool LayerOrderListView::keepsHoldersStill() const {
    // The strip reads the marks of the views under the finger, so it must not mark its rows itself, as touch lists do
    // to keep what holds them from scrolling; nothing around the strip scrolls.
    return !style_.stripStrokes;
}

/// Whether the nearest view under the finger, on the way up to the list, is one that no stroke starts from.
bool LayerOrderListView::pressedUnscrollable(const TouchEvent& touch) const {
    for (const DisplayObject* object = touch.target.get(); object && object != this; object = object->parent()) {
        // The first view met decides, even when one further out would answer differently; objects
        // that are not views are passed over.
        if (const auto* view = dynamic_cast<const ui::View*>(object)) return view->preventScrolling();
    }
    return false;
}

// A stroke begins only when the rows overflow the window and the view under the finger allows it.
// It then listens on the stage, so the finger may leave the strip without losing it.
void LayerOrderListView::pressStrip(const TouchEvent& touch) {
    moving_ = false;
    if (!container_ || pressedUnscrollable(touch) || listHeight_ <= getHeight()) return;
    previousY_ = pointer().y;
    // Starts from the speed of a fling that the finger caught, which is 0 once a fling has run
    // out.
    strokeTravel_ = flingSpeed_;
    // Drops the listeners of a stroke whose release was not heard; otherwise each move would
    // scroll twice.
    stroke_.cancel();
    stage().addEventListener(MOVE, stroke_.pending([this] { moveStrip(); }));
    stage().addEventListener(RELEASE, stroke_.pending([this] { releaseStrip(); }));
    fling_.stop();
    strokeStart_ = loop().now();
}

void LayerOrderListView::moveStrip() {
    const double y = pointer().y;
    const double delta = y - previousY_;
    previousY_ = y;
    const Duration now = loop().now();
    addToTravel(strokeTravel_, strokeStart_, delta, now);
    // A first move shorter than `DEAD_ZONE` scrolls nothing and only restarts the measurement. It
    // sets `moving_`, so the moves after it scroll however short they are.
    if (std::abs(delta) < dp(DEAD_ZONE) && !moving_) {
        strokeTravel_ = 0;
        strokeStart_ = now;
        moving_ = true;
        return;
    }
    scrollTo(container_->y() + delta);
    // A stroke that moved the list taps no row.
    container_->setTouchChildren(false);
}

// Gives the rows their touches back and turns the stroke's travel and time into a speed per tick.
// A stroke that took no time gets speed 0 rather than a division by zero, and its fling ends on
// the first tick.
void LayerOrderListView::releaseStrip() {
    stroke_.cancel();
    container_->setTouchChildren(true);
    const double elapsed = (loop().now() - strokeStart_).count();
    flingSpeed_ = elapsed > 0 ? strokeTravel_ * FRAME_RATE / elapsed : 0;
    if (!std::isfinite(flingSpeed_)) flingSpeed_ = 0;
    fling_.start(pending([this] { flingStrip(); }));
}

// Each tick keeps 0.96 of the speed: 100 becomes 96, then 92.16, and a fling of 20 falls below 1
// on its 74th tick. The fling stops there, or earlier when an edge holds the list. After the stop
// the step is 0, so the last `scrollTo` stays in place.
void LayerOrderListView::flingStrip() {
    flingSpeed_ *= FLING_FRICTION;
    if (std::abs(flingSpeed_) < 1) stopStripFling();
    const int step = roundHalfUp(flingSpeed_);
    if (scrollTo(container_->y() + step)) stopStripFling();
}

void LayerOrderListView::stopStripFling() {
    flingSpeed_ = 0;
    fling_.stop();
}

// The fling and the stroke go first, because their callbacks use `container_` without testing it.
void LayerOrderListView::onDestroy() {
    fling_.stop();
    stroke_.cancel();
    for (const auto& row : rows_) unlisten(*row);
    rows_.clear();
    shown_.clear();
    current_.reset();
    container_.reset();
    TouchSimpleList::onDestroy();
}

// The strip.

LayersPanelView::LayersPanelView() : PanelView(std::trunc(dp(WIDTH)), context::Context::instance().stageHeight()) {}

std::shared_ptr<LayersPanelView> LayersPanelView::instance() {
    return stripInstance().strip.lock();
}

void LayersPanelView::onBuild() {
    // The strip built last is the one that `instance` gives.
    stripInstance().strip = shared<LayersPanelView>();
}

void LayersPanelView::onDraw(bool propagate) {
    const auto& context = context::Context::instance();
    // Added first, the cover lies behind the strip's other parts and takes only the taps that miss
    // them; such a tap closes the strip.
    cover_ = addChild(std::make_shared<Sprite>());
    // A clear fill takes touches as pixels would, and needs no memory for them.
    cover_->graphics().drawRect({0, 0, double(context.stageWidth()), double(context.stageHeight())}, SolidPaint{0, 0});
    cover_->setVisible(false);
    listen(*cover_, CLICK, [this] {
        context::TA::event("editor", "layer order", "tap outside");
        hide();
    });
    background_ = addChild(
        std::make_shared<Bitmap>(BitmapData::opaque(boundsWidth(), context.stageHeight(), STRIP_COLOR).orEmpty()));
    list_ = addView(ui::make<LayerOrderListView>(boundsWidth(), boundsHeight()));
    list_->sendActions(LAYERS_PANEL_ACTIONS);
    help_ = addView(ui::make<ui::SimpleImageButton>("editor/help-icon", "editor/help-icon"));
    // Starts clear and hidden; `show` makes it visible and fades it in.
    help_->setAlpha(0);
    help_->setVisible(false);
    listen(*help_, ui::InteractiveViewEvent::CLICK, [this] { sendNotification(LAYERS_PANEL_HELP_TAP); });
    PanelView::onDraw(propagate);
}

void LayersPanelView::onAdded() {
    PanelView::onAdded();
    layOut();
    cover_->setVisible(false);
}

void LayersPanelView::changeOrientation() {
    fitTo(context::Context::instance().stageHeight());
    layOut();
}

// Sets where the strip ends when upright. The value is kept, so later layouts, such as after a
// turn of the device, apply it again.
void LayersPanelView::endAt(double bottom) {
    bottom_ = bottom;
    layOut();
}

void LayersPanelView::fitTo(double height) {
    const auto& context = context::Context::instance();
    // Cut to whole pixels before the comparison: 700.6 becomes 700 and counts as no change, where
    // the raw value would force a resize on each call.
    height = std::trunc(height);
    if (height == boundsHeight()) return;
    setBounds(std::trunc(dp(WIDTH)), height);
    // The bitmap is stretched instead of made anew: one drawn 800 high is scaled by 0.75 for a
    // strip of 600.
    if (background_) background_->setScaleY(height / background_->bitmapData().height());
    // Upright, the cover starts below the main menu, so the menu's height is taken off: a strip of
    // 700 with a menu of 100 on a stage of 800 gives 0.75. The `max` keeps the scale from turning
    // negative.
    if (cover_)
        cover_->setScaleY(
            context.isLandscape() ? 1 : std::max(0.0, height - MainMenuView::menuHeight()) / context.stageHeight());
    if (list_) {
        list_->setBounds(boundsWidth(), boundsHeight());
        // Back within the window, which may have shrunk.
        if (list_->isDrawn()) list_->rearrange();
    }
}

// An x when upright and a y when turned, as are the closed position and what `slideTo` moves. On
// an upright stage 1000 wide, a strip of 120 is open at 880 and closed at 1000, just past the
// right edge.
double LayersPanelView::openPosition() const {
    const auto& context = context::Context::instance();
    return context.isLandscape() ? MainMenuView::menuHeight() : context.stageWidth() - boundsWidth();
}

double LayersPanelView::closedPosition() const {
    const auto& context = context::Context::instance();
    // Turned, it hides behind the bar, with the part of the list's window that reaches past its edge.
    const double reach = boundsWidth() + 2 * LayerOrderListView::WINDOW_MARGIN;
    return context.isLandscape() ? MainMenuView::menuHeight() - reach : context.stageWidth();
}

// Puts everything in place at once, without a slide, on the side that `expanded_` names. `help_`
// is the last part made in `onDraw`, so its presence shows that the others exist.
void LayersPanelView::layOut() {
    if (!help_) return;
    const auto& context = context::Context::instance();
    const double stage = context.stageHeight();
    // Turned, or before any end was given, the strip takes the full stage height. Otherwise its
    // end is held between the menu's height and the stage's: with a menu of 80, an end of 50
    // becomes 80. This precedes `helpY`, which is measured from the new bounds.
    fitTo(context.isLandscape() || !bottom_ ? stage : std::clamp(*bottom_, MainMenuView::menuHeight(), stage));
    const double helpY = boundsHeight() - help_->getHeight() - dp(5);
    const double position = expanded_ ? openPosition() : closedPosition();
    if (context.isLandscape()) {
        setRotation(90);
        // Turned by 90 degrees, the strip's length runs back from its origin towards x 0, so the
        // origin goes to the far end.
        setX(context.stageHeight());
        setY(position);
        help_->setPosition({boundsWidth() + dp(10), helpY});
        cover_->setPosition({double(boundsWidth()), 0});
    } else {
        setRotation(0);
        setY(0);
        setX(position);
        help_->setPosition({-help_->getWidth() - dp(10), helpY});
        cover_->setPosition({-cover_->width(), MainMenuView::menuHeight()});
        list_->setRenderersScaleX(1);
    }
}

void LayersPanelView::slideTo(double position) {
    const bool landscape = context::Context::instance().isLandscape();
    Tween::to(*this, SLIDE_TIME, landscape ? TweenValues{.y = position} : TweenValues{.x = position},
              {.ease = Ease::QuintOut});
}

void LayersPanelView::show() {
    if (!help_) return;
    setVisible(true);
    // Set before the slide, so that a layout in the meantime already aims for the open position.
    expanded_ = true;
    cover_->setVisible(true);
    slideTo(openPosition());
    help_->setVisible(true);
    Tween::to(*help_, SLIDE_TIME, {.alpha = 1}, {.ease = Ease::SineOut});
}

// The strip itself stays visible and only moves out of sight; the cover goes at once, so that it
// takes no more taps during the slide.
void LayersPanelView::hide() {
    if (!help_) return;
    expanded_ = false;
    cover_->setVisible(false);
    slideTo(closedPosition());
    Tween::to(*help_, SLIDE_TIME, {.autoAlpha = 0}, {.ease = Ease::SineOut});
}

void LayersPanelView::toggle() {
    context::TA::event("editor", "layer order", "toggle");
    expanded_ ? hide() : show();
}

void LayersPanelView::onDestroy() {
    // Clears the record only if it still names this strip, as a newer one may have been built
    // before this one goes.
    if (stripInstance().strip.lock().get() == this) stripInstance().strip.reset();
    // The running slides go before the views they move are released.
    Tween::cancel(*this);
    if (help_) Tween::cancel(*help_);
    list_.reset();
    help_.reset();
    cover_.reset();
    background_.reset();
    PanelView::onDestroy();
}

// Ties the strip's notifications to its methods. The last one passes on the top of the secondary
// menu, so that the strip ends where that menu begins.
void LayersPanelMediator::onRegister() {
    handle(REARRANGE, [this] { view().rearrange(); });
    handle(SELECT_LAYER, [this](const std::shared_ptr<LayerItem>& item) { view().selectLayer(item); });
    handle(SELECT_LAYER_MODEL, [this](const ModelChoice& choice) { view().selectLayerModel(choice.model); });
    handle(DESELECT, [this] { view().deselect(); });
    handle(TOGGLE, [this] { view().toggle(); });
    handle(SHOW, [this] { view().show(); });
    handle(HIDE, [this] { view().hide(); });
    handle(SecondaryMenuView::TOP, [this](double top) { view().endAt(top); });
}

}  // namespace varnelt::editor
