#pragma once

#include <memory>
#include <vector>

#include "platform/time/timer.h"
#include "ui/tabs/wheel_swipe.h"
#include "ui/view/view.h"

namespace varnelt::ui {

/// A page of a pager, or of a tabbed screen: it fills itself when loaded, lets its content go when disposed and
/// builds it again when refreshed. A page may be loaded or disposed again while it already is, and copes.
class TabView : public PanelView {
public:
    using PanelView::PanelView;

    void load() { onLoad(); }
    void dispose() { onDispose(); }
    void refresh() { onRefresh(); }
    /// For owners that hide a page without disposing it. Pages have nothing to stop by default.
    void stopLoading() {}

    /// Set by a pager once a press on it has travelled far enough to be a drag, until its snap is over.
    bool moved = false;
    bool disposed = false;

protected:
    virtual void onLoad() {}
    virtual void onDispose() {}
    virtual void onRefresh() {}
};

/// Pages side by side, between which the user swipes. A release snaps to the nearest page, with the finger's last
/// movement added, and only the page on screen and its two neighbours stay loaded. A drag that starts mostly upright
/// is left to the page. Either mouse wheel swipes as a finger would, and a pause of the wheel releases; a column on a
/// page keeps the vertical wheel. Subclasses add their pages in `onDraw`, before this class's, and then show one.
///
///     void HelpPager::onDraw(bool propagate) {
///         for (const auto& name : PAGES) addTab(make<HelpPage>(name, panelWidth(), panelHeight()));
///         MultiTabView::onDraw(propagate);
///         showTab(0);
///     }
class MultiTabView : public PanelView {
public:
    using PanelView::PanelView;

    int currentIndex() const { return currentIndex_; }

protected:
    void onDraw(bool propagate) override;

    /// Puts a page after the others.
    void addTab(const std::shared_ptr<TabView>& tab);
    /// Loads pages `id` - 1 to `id` + 1 and disposes all others; with `moveRect` it also scrolls to page `id` at once.
    void showTab(int id, bool moveRect = false);
    /// At the end of every release that the pager handled.
    virtual void onRelease() {}

    const std::vector<std::shared_ptr<TabView>>& pages() const { return pages_; }
    /// Added to every page's x.
    double offsetX = 0;

private:
    void ensureContainer();
    void listenForPresses();
    void scrollTo(double x);

    void press();
    void track();
    void release();
    void wheelTurned(const WheelEvent& wheel);

    std::vector<std::shared_ptr<TabView>> pages_;
    int currentIndex_ = 0;
    std::shared_ptr<View> container_;
    double scrollX_ = 0;
    bool listening_ = false;

    Point previous_;
    Point first_;
    double speedReference_ = 0;
    double speed_ = 0;
    bool moved_ = false;

    FrameTicker ticks_;
    Scope gesture_{scope()};
    WheelSwipe wheel_;
};

}  // namespace varnelt::ui
