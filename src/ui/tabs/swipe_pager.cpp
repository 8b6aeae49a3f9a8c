/*
 * Moves a clip over a row of pages: `scroll_` is the clip's left edge, and the page at index i
 * stands at i * `pitch()`. A press follows the pointer frame by frame until the stage's release,
 * while a wheel turn moves the same `scroll_` and ends in the same `release()` after its pause.
 * `release()` chooses the page, tells `onReleased` and glides there. `content_` is null until the
 * draw, and `scrollTo` does not test for that, so its callers must.
 */
#include "ui/tabs/swipe_pager.h"

#include <algorithm>

#include "context/drawing/draw.h"
#include "platform/display/stage.h"
#include "platform/input/touch.h"
#include "platform/time/tween.h"

namespace varnelt::ui {

void SwipePager::onDraw(bool propagate) {
    // Takes the presses between and beside the pages too.
    addChildAt(context::DrawSprite::drawRect({0, 0, panelWidth(), panelHeight()}), 0);
    content_ = addView(make<View>());
    content_->draw();
    for (const auto& page : pages_) content_->addView(page);
    layPages();
    scrollTo(currentIndex_ * pitch());
    listen(*this, PRESS, [this] { press(); });
    listen(*this, WHEEL, [this](const WheelEvent& wheel) { wheelTurned(wheel); });
    PanelView::onDraw(propagate);
}

void SwipePager::addPage(const std::shared_ptr<View>& page) {
    pages_.push_back(page);
    // Before the draw a page just waits in the list, which `onDraw` then adds as a whole.
    if (!content_) return;
    content_->addView(page);
    layPages();
}

void SwipePager::removePage(int index) {
    if (index < 0 || index >= pageCount()) return;
    const auto page = pages_[index];
    pages_.erase(pages_.begin() + index);
    if (content_) content_->removeView(*page);
    // The inner max keeps the clamp's range valid once the last page is gone: with no pages it is
    // 0 to 0.
    currentIndex_ = std::clamp(currentIndex_, 0, std::max(0, pageCount() - 1));
    layPages();
}

void SwipePager::jumpToNext() {
    if (currentIndex_ >= pageCount() - 1) return;
    const int previous = currentIndex_++;
    onReleased(previous, Swipe::LEFT);
    glideToCurrent();
}

void SwipePager::glideToCurrent() {
    if (content_) {
        Tween::number(*this, SNAP_TIME, scroll_, currentIndex_ * pitch(), pending([this](double x) { scrollTo(x); }));
    }
    // Raised as the glide starts, not when it arrives, and before the draw as well.
    dispatch(CURRENT);
}

void SwipePager::jumpTo(int index) {
    currentIndex_ = std::clamp(index, 0, std::max(0, pageCount() - 1));
    // A glide still running would go on writing its own positions over this one.
    Tween::cancel(*this);
    if (content_) scrollTo(currentIndex_ * pitch());
}

void SwipePager::layPages() {
    for (int index = 0; index < pageCount(); ++index) pages_[index]->setX(index * pitch());
}

void SwipePager::scrollTo(double position) {
    scroll_ = position;
    content_->setScrollRect(Rect{scroll_, 0, panelWidth(), panelHeight()});
}

void SwipePager::press() {
    Tween::cancel(*this);
    gesture_.cancel();
    lastX_ = speedReference_ = pointer().x;
    // From rest: a speed left over from the last drag would let a tap turn the page.
    speed_ = 0;
    countdown_ = FRAMES_PER_SPEED_SAMPLE;
    ticks_.start(gesture_.pending([this] { follow(); }));
    stage().addEventListener(RELEASE, gesture_.pending([this] { release(); }));
}

void SwipePager::follow() {
    const double x = pointer().x;
    // The clip goes against the finger: from x 100 to x 90 `scroll_` grows by 10, and the pages
    // move left.
    scrollTo(scroll_ + lastX_ - x);
    if (--countdown_ == 0) {
        speed_ = speedReference_ - x;
        speedReference_ = x;
        countdown_ = FRAMES_PER_SPEED_SAMPLE;
    }
    lastX_ = x;
}

void SwipePager::wheelTurned(const WheelEvent& wheel) {
    if (wheel_.resting()) Tween::cancel(*this);
    const double step = wheel_.turn(wheel, gesture_.pending([this] {
        speed_ = wheel_.speed(pitch());
        release();
    }));
    scrollTo(scroll_ + step);
}

void SwipePager::release() {
    wheel_.stop();
    ticks_.stop();
    gesture_.cancel();
    const int previous = currentIndex_;
    // Projects the stop from position and speed. With a pitch and width of 400, page 1, `scroll_`
    // 450 and speed 60, the offset is 400 - 510 = -110, beyond -100, so page 2 is next.
    const double offset = pitch() * currentIndex_ - (scroll_ + speed_);
    Swipe swipe = Swipe::NONE;
    if (offset < -panelWidth() / 4) {
        swipe = Swipe::LEFT;
        ++currentIndex_;
    } else if (offset > panelWidth() / 4) {
        swipe = Swipe::RIGHT;
        --currentIndex_;
    }
    // Past either end the index falls back, yet `onReleased` still hears LEFT or RIGHT, with
    // `previous` equal to the current index.
    currentIndex_ = std::clamp(currentIndex_, 0, std::max(0, pageCount() - 1));
    onReleased(previous, swipe);
    glideToCurrent();
}

}  // namespace varnelt::ui
