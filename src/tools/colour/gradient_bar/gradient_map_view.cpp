/*
 * Paints the gradient strip with its stops and turns touches into edits of the lists shared with
 * the host. Data runs both ways: buildStops places stops from the lists, and sortAndRedraw later
 * rewrites the lists from the stops, so a change made only in the lists is lost at the next sort.
 * A press on a stop hangs move and release listeners on the stage; a slide past the threshold
 * starts the timer, whose ticks sort and repaint until the release.
 */
#include "tools/colour/gradient_bar/gradient_map_view.h"

#include <algorithm>
#include <cmath>

#include "context/context.h"
#include "context/drawing/draw.h"
#include "document/package/package_bounds.h"
#include "document/style/fill.h"
#include "platform/core/arithmetic.h"
#include "platform/display/stage.h"
#include "platform/runtime.h"
#include "ui/view/image_view.h"

namespace varnelt::tools {

void GradientMapPointer::setColor(Color color) {
    color_ = color;
    paintSwatch();
}

void GradientMapPointer::onDraw(bool propagate) {
    background_ = addView(ui::make<ui::ImageView>("editor/gradient-pointer-background"));
    active_ = addView(ui::make<ui::ImageView>("editor/gradient-pointer-background-active"));
    swatch_ = addChild(std::make_shared<Shape>());
    IIGroupable::onDraw(propagate);
    // Centres both pins on x = 0, so a stop's x is the exact place of its colour and needs no
    // offset when turned into a ratio.
    for (const auto& look : {background_, active_}) look->setX(-halve(look->getWidth()));
    active_->setVisible(isSelected());
    background_->setVisible(!isSelected());
    paintSwatch();
}

void GradientMapPointer::paintSwatch() {
    // A colour set before the draw is only kept; onDraw paints it.
    if (!swatch_) return;
    const double width = dp(SWATCH_WIDTH);
    swatch_->graphics().clear();
    swatch_->graphics().drawRect({-width / 2, dp(SWATCH_TOP), width, dp(SWATCH_HEIGHT)}, SolidPaint{color_});
}

void GradientMapPointer::onSelect() {
    if (!background_) return;
    active_->setVisible(isSelected());
    background_->setVisible(!isSelected());
}

void GradientMapPointer::onPress(const TouchEvent& touch) {
    raise(ui::InteractiveViewEvent::SELECT);
    IIGroupable::onPress(touch);
}

void GradientMapView::setColorsAndRatios(std::shared_ptr<GradientLists> lists) {
    lists_ = lists ? std::move(lists) : std::make_shared<GradientLists>();
    // A gradient without colours starts from the default one.
    if (lists_->colors.empty()) {
        // The default goes into the host's own lists, so the host sees it too. Ratios are replaced
        // along with the colours to keep the pairs matched.
        const document::Fill plain;
        lists_->colors = plain.colorsOriginal;
        lists_->ratios = plain.ratios;
    }
    alphas_.assign(lists_->colors.size(), 1);
    if (!isDrawn()) return;
    buildStops();
    redraw();
}

void GradientMapView::onDraw(bool propagate) {
    gradient_ = addChild(std::make_shared<Shape>());
    // Added before the stops, which therefore lie above it and get their presses first.
    touchArea_ = addChild(context::DrawSprite::drawRect({0, 0, widthOfBar(), double(boundsHeight())}));
    listen(*touchArea_, RELEASE, [this](const TouchEvent& touch) { barTapped(touch); });
    PanelView::onDraw(propagate);
    buildStops();
    redraw();
}

void GradientMapView::buildStops() {
    group_.clear();
    for (const auto& stop : stops_) removeView(*stop);
    stops_.clear();
    const auto& [colors, ratios] = *lists_;
    for (std::size_t i = 0; i < colors.size(); ++i) {
        // A colour without a ratio goes to the right end. On a bar 510 wide, ratio 51 gives x =
        // 510 * 51 / 255 = 102.
        const double ratio = i < ratios.size() ? ratios[i] : 255;
        addStop(colors[i], widthOfBar() * ratio / 255);
    }
}

// Neither selects the stop nor touches the lists: the caller must sort and redraw afterwards if
// the lists do not hold this colour yet.
std::shared_ptr<GradientMapPointer> GradientMapView::addStop(Color color, double x) {
    auto stop = addView(ui::make<GradientMapPointer>());
    stop->setColor(color);
    stop->setPosition(x, dp(STOP_TOP));
    listen(*stop, ui::InteractiveViewEvent::SELECT,
           [this](const std::shared_ptr<ui::SimpleButton>& button) { pressed(button->shared<GradientMapPointer>()); });
    group_.add(stop);
    stops_.push_back(stop);
    return stop;
}

void GradientMapView::update(const std::shared_ptr<GradientMapPointer>& pointer, Color color) {
    if (pointer) pointer->setColor(color);
    sortAndRedraw();
}

void GradientMapView::selectPointer(const std::shared_ptr<GradientMapPointer>& pointer) {
    if (!pointer) return;
    group_.quietSelect(pointer);
    dispatch(GradientMapEvent::SELECT, {pointer, pointer->color()});
    // On top of the others, as a display object only: it is a child view already.
    addChild(pointer);
}

std::shared_ptr<GradientMapPointer> GradientMapView::firstPointer() const {
    return stops_.empty() ? nullptr : stops_.front();
}

// Stops at the same x keep their order, so their colours do not swap between ticks. On a bar 300
// wide, a stop at x = 100 gets ratio 100 / 300 * 255 = 85; a bar without width gives 0 instead of
// dividing by zero.
void GradientMapView::sortAndRedraw() {
    auto& [colors, ratios] = *lists_;
    colors.clear();
    ratios.clear();
    alphas_.clear();
    std::ranges::stable_sort(stops_, {}, [](const auto& stop) { return stop->x(); });
    const double width = widthOfBar();
    for (const auto& stop : stops_) {
        colors.push_back(stop->color());
        ratios.push_back(width > 0 ? stop->x() / width * 255 : 0);
        alphas_.push_back(1);
    }
    redraw();
}

void GradientMapView::redraw() {
    if (!gradient_) return;
    std::vector<GradientStop> stops;
    const auto& [colors, ratios] = *lists_;
    for (std::size_t i = 0; i < std::min(colors.size(), ratios.size()); ++i) stops.push_back({colors[i], 1, ratios[i]});
    const Rect box{0, 0, widthOfBar(), double(boundsHeight())};
    gradient_->graphics().clear();
    gradient_->graphics().drawRect(box, GradientPaint{.type = GradientType::Linear, .stops = stops, .box = box});
    dispatch(GradientMapEvent::UPDATE, {});
}

void GradientMapView::pressed(const std::shared_ptr<GradientMapPointer>& stop) {
    group_.quietSelect(stop);
    // Drops what an earlier press left pending, so that one move or release is not handled twice.
    touch_.cancel();
    dragged_ = stop;
    stage().addEventListener(MOVE, touch_.pending([this](const TouchEvent& touch) { fingerMoved(touch); }));
    stage().addEventListener(RELEASE, touch_.pending([this] { released(); }));
    dispatch(GradientMapEvent::SELECT, {stop, stop->color()});
    // A listener of SELECT may have destroyed the bar by now.
    if (!isDestroyed()) addChild(stop);
}

void GradientMapView::fingerMoved(const TouchEvent& touch) {
    if (moved_ || !dragged_) return;
    const Point finger = globalToLocal(touch.stagePosition);
    // Only the sideways distance from the stop's own x counts, so a press that wobbles up or down
    // stays a plain selection.
    if (std::abs(finger.x - dragged_->x()) <= toInt(dp(DRAG_THRESHOLD))) return;
    moved_ = true;
    redrawTimer_.start(touch_.pending([this] { tick(); }));
    // The drag area has no height: the stop slides along the bar but never leaves its row. That is
    // why tick looks at the pointer, not the stop, to see whether the finger has gone far enough
    // to delete.
    startDrag(*dragged_, Rect{0, dragged_->y(), widthOfBar(), 0});
}

void GradientMapView::tick() {
    if (!dragged_) return;
    const double middle = dragged_->y() + dragged_->getHeight() / 2;
    const bool away = std::abs(pointer().y - middle) > toInt(dp(DELETE_DISTANCE));
    if (stops_.size() > 2 && away) {
        // Emptying dragged_ first makes a later tick return at once and keeps released from
        // stopping the drag again. moved_ stays true until the release, so lifting the finger over
        // the bar does not add a new stop.
        const auto gone = std::exchange(dragged_, nullptr);
        stopDrag(*gone);
        redrawTimer_.stop();
        std::erase(stops_, gone);
        group_.remove(gone);
        removeView(*gone);
        // Tells the host which stop is selected now, so that its next colour does not go to the
        // removed one.
        if (const auto& now = group_.selected()) {
            const auto stop = std::static_pointer_cast<GradientMapPointer>(now);
            dispatch(GradientMapEvent::SELECT, {stop, stop->color()});
        }
    }
    // Runs after a deletion as well, which takes the removed stop's colour and ratio out of the
    // lists.
    sortAndRedraw();
}

void GradientMapView::released() {
    touch_.cancel();
    if (dragged_) stopDrag(*dragged_);
    dragged_.reset();
    redrawTimer_.stop();
    // The bar's own release listener runs before the stage's: it has seen whether this touch was a drag.
    moved_ = false;
    // Catches the way the stop went since the last tick, before CHANGE_END tells the host that the
    // lists are final.
    if (!isDestroyed()) sortAndRedraw();
    dispatch(GradientMapEvent::CHANGE_END, {});
}

void GradientMapView::barTapped(const TouchEvent& touch) {
    // A gradient of more stops would not open again once saved.
    if (moved_ || dragged_ || stops_.size() >= document::PackageBounds::MAX_GRADIENT_STOPS) return;
    // A random value of 0.5 gives 8388607.5, which rounds up to 0x800000.
    const Color color = static_cast<Color>(roundHalfUp(runtime().random() * 0xFFFFFF));
    const double x = std::clamp(globalToLocal(touch.stagePosition).x, 0.0, widthOfBar());
    const auto stop = addStop(color, x);
    group_.quietSelect(stop);
    // At this point the lists do not hold the new stop yet; the sort below adds it and raises
    // UPDATE.
    dispatch(GradientMapEvent::SELECT, {stop, color});
    sortAndRedraw();
    dispatch(GradientMapEvent::CHANGE_END, {});
}

void GradientMapView::onDestroy() {
    // Pending touches and the timer end first, so no tick meets the emptied stops.
    touch_.end();
    redrawTimer_.stop();
    group_.clear();
    stops_.clear();
    dragged_.reset();
    PanelView::onDestroy();
}

}  // namespace varnelt::tools
