#pragma once

#include <memory>
#include <vector>

#include "platform/input/touch.h"
#include "platform/time/timer.h"
#include "ui/list/list_item.h"
#include "ui/view/view.h"

namespace varnelt::ui {

/// The base of every touch list. It holds the list model, and it has the finger's part that all of them share: it tells
/// a tap from a drag, shows a held entry pressed, follows a drag along the list's axis and flings on the release.
///
///     press --> (move timer: pressed look after 5 ticks; beyond the drag limit a drag) --> release --> fling
///
/// A list reaches the stage's moves and releases only while a touch that began on it lasts. The mouse wheel over it
/// moves the content as a finger's drag would: a column by the vertical wheel, a strip by either.
class TouchSimpleList : public View {
public:
    /// The most often a held entry gets its pressed look: once every this many ticks.
    static constexpr int TAP_DELAY_LIMIT = 5;
    /// A finger step shorter than this, in pixels, cancels the fling.
    static constexpr double SLOW_STEP = 4;

    void setData(ListModel items);
    void updateData(ListModel items);
    const ListModel& listModel() const { return listModel_; }

    /// Whether the last touch became a drag. Hosts read it to ignore a release that ended one.
    bool moved() const { return moved_; }
    /// Stops scrolling, and forgets the touch under way. Hosts call it when they disable the list.
    void cancelScroll();
    /// How many entries stay selected after a tap. With 0 a tap acts as a button.
    void setSelectCountLimit(unsigned limit) { selectCountLimit_ = limit; }

protected:
    enum class Axis { Vertical, Horizontal };

    struct Rules {
        Axis axis = Axis::Vertical;
        /// A drift across the axis also ends the tap, though it starts no drag.
        bool crossDriftEndsTap = false;
        /// A press during a fling keeps the fling's speed in its travel.
        bool pressKeepsMomentum = false;
    };

    explicit TouchSimpleList(const Rules& rules);

    virtual void onSetData() {}
    virtual void onUpdateData() {}
    /// Whether the list marks its rows on being added, so that nothing holding it scrolls under a finger on them.
    virtual bool keepsHoldersStill() const { return true; }
    void onAdded() override;
    void onDestroy() override;

    // The finger's part asks these of the list.

    /// Whether touches are followed at all: the timers run, and releases may fling.
    virtual bool followsTouches() const = 0;
    /// Whether a release starts a fling. Asked only when touches are followed.
    virtual bool flingsOnRelease() const { return true; }
    /// A tap ended on an entry that was not selected when it was pressed. The list may be destroyed on return.
    virtual void entryTapped(const std::shared_ptr<ListEntry>& entry) = 0;
    /// The finger moved the content by `delta` pixels along the axis.
    virtual void dragBy(double delta) = 0;
    /// The fling moves it by `step` whole pixels. It may stop the fling.
    virtual void flingBy(int step) = 0;
    /// The wheel moves the content by `delta` pixels along the axis; by default as a finger's drag does.
    virtual void wheelBy(double delta) { dragBy(delta); }

    /// A touch began on an entry, whose press the list has announced already, or on its background.
    void startTouch(const std::shared_ptr<ListEntry>& entry);
    void stopFling();
    /// Positive: the content moves towards the end of the axis.
    double speed() const { return speed_; }
    /// The finger's travel in its current direction: positive when it last moved towards the end of the axis.
    double travel() const { return travel_; }
    /// A finger's step of `delta` adds to `travel` while the direction holds; a turn starts it anew, timed from `now`.
    static void addToTravel(double& travel, Duration& start, double delta, Duration now);

    // The selection, oldest first.

    /// Adds the entry and deselects the oldest entries beyond the limit.
    void addToSelection(const std::shared_ptr<ListEntry>& entry);
    /// Takes an entry off the list's selection.
    virtual void unselect(ListEntry& entry) = 0;
    std::vector<std::shared_ptr<ListEntry>>& selectedItems() { return selectedItems_; }
    /// Forgets the entries that `gone` says have left the list.
    template <class Predicate>
    void forgetEntries(Predicate gone) {
        std::erase_if(selectedItems_, gone);
        if (itemPressed_ && gone(itemPressed_)) itemPressed_.reset();
        if (touched_ && gone(touched_)) touched_.reset();
    }

    /// The entry of the last press, by a finger or by `selectItem`.
    std::shared_ptr<ListEntry> itemPressed_;
    /// In pixels: a touch that drifts further is no tap.
    double dragLimit_;

private:
    double along(Point point) const { return rules_.axis == Axis::Vertical ? point.y : point.x; }
    double across(Point point) const { return rules_.axis == Axis::Vertical ? point.x : point.y; }
    void wheelTurned(const WheelEvent& wheel);
    void moveTick();
    void dragStep();
    void endTouch();
    void flingTick();
    void driftedOffEntry();

    Rules rules_;
    ListModel listModel_;
    std::vector<std::shared_ptr<ListEntry>> selectedItems_;
    unsigned selectCountLimit_ = 0;

    /// The entry under the finger during this touch; none for a touch on the background.
    std::shared_ptr<ListEntry> touched_;
    double speed_ = 0;
    double travel_ = 0;
    Duration travelStart_{};
    Point origin_;
    double previous_ = 0;
    int tapDelayCounter_ = 0;
    bool deselectItem_ = true;
    bool isTouching_ = false;
    bool moved_ = false;
    Timer moveTimer_{FRAME_PERIOD};
    Timer flingTimer_{FRAME_PERIOD};
    /// The stage's release and moves, while a touch lasts.
    Scope touch_{scope()};
};

}  // namespace varnelt::ui
