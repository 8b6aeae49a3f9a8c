/*
 * Sets pages side by side in one container and swipes between them by sliding the container's
 * clipping rectangle. A press starts track() on a ticker: a sideways drag moves the rectangle,
 * while an upright one is dropped so that the page can scroll. Letting go, or a pause of the
 * wheel, ends in release(), which picks a page, loads it with its neighbours and tweens to it.
 * Finger, wheel and snap share scrollX_, so a new gesture cancels the running snap first.
 */
#include "ui/tabs/multi_tab_view.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "context/drawing/draw.h"
#include "platform/core/arithmetic.h"
#include "platform/core/trace.h"
#include "platform/input/touch.h"
#include "platform/time/tween.h"

namespace varnelt::ui {
namespace {

/// How far a press travels before it is a drag.
constexpr double DRAG_THRESHOLD = 10;
constexpr Duration SNAP_TIME = 0.3s;

}  // namespace

void MultiTabView::onDraw(bool propagate) {
    addChildAt(context::DrawSprite::drawRect({0, 0, panelWidth(), panelHeight()}), 0);
    ensureContainer();
    // Clipped from the start, so that no neighbour shows beside the pager before the first swipe.
    scrollTo(scrollX_);
    if (pages_.size() > 1) listenForPresses();
    PanelView::onDraw(propagate);
}

void MultiTabView::ensureContainer() {
    if (container_) return;
    container_ = addView(make<View>());
    container_->draw();
}

void MultiTabView::addTab(const std::shared_ptr<TabView>& tab) {
    ensureContainer();
    // Uses the count before the push: with pages 400 wide and no offset, the third stands at 800.
    tab->setX(offsetX + double(pages_.size()) * panelWidth());
    pages_.push_back(tab);
    container_->addView(tab);
    if (pages_.size() > 1) listenForPresses();
}

void MultiTabView::listenForPresses() {
    if (std::exchange(listening_, true)) return;
    listen(*this, PRESS, [this] { press(); });
    listen(*this, WHEEL, [this](const WheelEvent& wheel) { wheelTurned(wheel); });
}

void MultiTabView::wheelTurned(const WheelEvent& wheel) {
    // Only the first turn of a run clears the old snap and gesture. Later turns must leave
    // gesture_ alone, as it holds the callback that releases when the wheel pauses.
    if (wheel_.resting()) {
        Tween::cancel(*this);
        gesture_.cancel();
        ticks_.stop();
    }
    const double step = wheel_.turn(wheel, gesture_.pending([this] {
        speed_ = wheel_.speed(panelWidth());
        release();
    }));
    scrollTo(scrollX_ + step);
}

void MultiTabView::showTab(int id, bool moveRect) {
    for (int index = 0; index < int(pages_.size()); ++index) {
        const auto& page = pages_[index];
        std::abs(index - id) <= 1 ? page->load() : page->dispose();
    }
    if (!moveRect) return;
    if (!isDrawn()) return trace("There is no tab with id " + std::to_string(id));
    scrollTo(id * panelWidth());
}

void MultiTabView::scrollTo(double x) {
    scrollX_ = x;
    container_->setScrollRect(Rect{scrollX_, 0, panelWidth(), panelHeight()});
}

void MultiTabView::press() {
    moved_ = false;
    speed_ = 0;
    previous_ = first_ = pointer();
    speedReference_ = first_.x;
    Tween::cancel(*this);
    gesture_.cancel();
    ticks_.start(gesture_.pending([this] { track(); }));
    stage().addEventListener(RELEASE, gesture_.pending([this] { release(); }));
}

void MultiTabView::track() {
    const Point touch = pointer();
    const double dx = previous_.x - touch.x;
    const double dy = previous_.y - touch.y;
    previous_ = touch;

    if (!moved_) {
        const double threshold = dp(DRAG_THRESHOLD);
        if (std::abs(touch.x - first_.x) < threshold && std::abs(touch.y - first_.y) < threshold) return;
        moved_ = true;
        const auto swiped = currentIndex_ < int(pages_.size()) ? pages_[currentIndex_] : nullptr;
        if (swiped) swiped->moved = true;
        // The axis is judged once, by the latest step and not the whole travel: 3 across and 5 up
        // leaves the touch to the page.
        if (std::abs(dy) > std::abs(dx)) {
            // Mostly upright: the page's own list scrolls.
            ticks_.stop();
            gesture_.cancel();
            return;
        }
        if (swiped) swiped->disable();
    }
    // On the first step past the threshold the reference is still the press, so the speed covers
    // the whole travel; after that it covers one tick.
    speed_ = speedReference_ - touch.x;
    speedReference_ = touch.x;
    scrollTo(scrollX_ + dx);
}

void MultiTabView::release() {
    wheel_.stop();
    ticks_.stop();
    gesture_.cancel();
    const int last = std::max(0, int(pages_.size()) - 1);
    // With pages 400 wide, a scroll of 130 and a speed of 80 give 0.525, which rounds to page 1;
    // the scroll alone would give 0. The clamp brings a drag past either end back to a page.
    currentIndex_ = std::clamp(roundHalfUp((scrollX_ + speed_) / panelWidth()), 0, last);
    showTab(currentIndex_);

    const auto settled = [this] {
        if (currentIndex_ >= int(pages_.size())) return;
        pages_[currentIndex_]->enable();
        pages_[currentIndex_]->moved = false;
    };
    Tween::number(*this, SNAP_TIME, scrollX_, currentIndex_ * panelWidth(), pending([this](double x) { scrollTo(x); }),
                  {.onComplete = pending(settled)});
    onRelease();
}

}  // namespace varnelt::ui
