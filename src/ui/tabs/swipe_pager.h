#pragma once

#include <memory>
#include <vector>

#include "platform/time/timer.h"
#include "ui/tabs/wheel_swipe.h"
#include "ui/view/view.h"

namespace varnelt::ui {

/// Which way a release turned the pages, if it crossed the threshold at all.
enum class Swipe { NONE, LEFT, RIGHT };

/// Full pages side by side at a fixed pitch, one of which shows through a clip of the pager's width. The pages follow
/// the finger; on release they turn by one when the drag, with the finger's speed of the last few frames, went beyond
/// a quarter of the width, and otherwise spring back. A tap turns nothing: the speed starts from rest at every press.
/// Either mouse wheel moves the pages as a finger would, and a pause of the wheel releases them.
///
///     class HelpView : public SwipePager {
///         void onDraw(bool propagate) override { for (...) addPage(make<HelpPage>(...));
///         SwipePager::onDraw(propagate); } void onReleased(int previous, Swipe swipe) override {
///         dots_->select(currentIndex()); }
///     };
class SwipePager : public PanelView {
public:
    /// Raised after every release, whether or not the page changed.
    static constexpr Event<> CURRENT{"PreviewSliderCurrent"};
    static constexpr Duration SNAP_TIME = std::chrono::milliseconds(300);

    /// `gap` is the space between pages, in pixels.
    SwipePager(double width, double height, double gap = 0) : PanelView(width, height), gap_(gap) {}

    int currentIndex() const { return currentIndex_; }
    int pageCount() const { return int(pages_.size()); }
    double pitch() const { return panelWidth() + gap_; }
    /// Where the clip's left edge stands.
    double scrollPosition() const { return scroll_; }

    /// Puts a page after the others.
    void addPage(const std::shared_ptr<View>& page);
    /// Turns one page on, as a swipe to the left would.
    void jumpToNext();

protected:
    void onDraw(bool propagate) override;

    /// Takes a page out and closes the gap. The current page becomes the one that takes its place; nothing moves
    /// until `glideToCurrent`.
    void removePage(int index);
    const std::vector<std::shared_ptr<View>>& pages() const { return pages_; }
    /// Shows page `index` at once.
    void jumpTo(int index);
    /// Glides to the current page and raises `CURRENT`.
    void glideToCurrent();

    /// After a release has set the current page, before the pages glide into place.
    virtual void onReleased(int /*previous*/, Swipe /*swipe*/) {}

private:
    void press();
    void follow();
    void release();
    void wheelTurned(const WheelEvent& wheel);
    void scrollTo(double position);
    void layPages();

    static constexpr int FRAMES_PER_SPEED_SAMPLE = 3;

    double gap_;
    std::vector<std::shared_ptr<View>> pages_;
    std::shared_ptr<View> content_;
    int currentIndex_ = 0;
    double scroll_ = 0;
    double lastX_ = 0;
    double speedReference_ = 0;
    double speed_ = 0;
    int countdown_ = FRAMES_PER_SPEED_SAMPLE;
    FrameTicker ticks_;
    Scope gesture_{scope()};
    WheelSwipe wheel_;
};

}  // namespace varnelt::ui
