#pragma once

#include <memory>

#include "platform/display/sprite.h"
#include "platform/time/timer.h"
#include "ui/list/list_item.h"

namespace varnelt::ui {

class ListRenderer;
class Spinner;

struct ListRendererEvent {
    using Type = Event<std::shared_ptr<ListRenderer>>;

    /// The finger touched the cell.
    static constexpr Type PRESS{"ListRendererEvent.Press"};
    /// Nothing raises it.
    static constexpr Type RELEASE{"ListRendererEvent.Release"};
};

/// The base of every cell of a paged list. The list places, shows, hides, loads, unloads, presses, releases, selects
/// and destroys cells; a cell class draws its item into `displayObject()`.
///
/// Every `load()` is answered by exactly one `COMPLETE`: when the content is there, when it cannot be had, and when the
/// load is stopped or the content unloaded first. A page counts on that to hand the load on to the next cell. A cell
/// whose content is there already answers within the call.
class ListRenderer : public ListEntry {
public:
    enum LoadingState { STATE_UNLOADED = 0, STATE_LOADING = 1, STATE_LOADED = 2 };

    ListRenderer(int index, double width, double height);
    ~ListRenderer() override;

    /// The item's place in the model when the cell was made.
    int index() const { return index_; }
    double width() const { return width_; }
    double height() const { return height_; }

    /// What the list shows: everything inside it takes the cell's touches.
    const std::shared_ptr<Sprite>& displayObject() const { return container_; }

    /// Its place inside its page, set by the page.
    double baseX() const { return baseX_; }
    double baseY() const { return baseY_; }
    void setBase(double x, double y) { baseX_ = x, baseY_ = y; }
    /// The container follows.
    double x() const { return container_->x(); }
    double y() const { return container_->y(); }
    void setX(double x) { container_->setX(x); }
    void setY(double y) { container_->setY(y); }
    void moveX(double offset) { setX(baseX_ + offset); }
    void moveY(double offset) { setY(baseY_ + offset); }
    void setVisible(bool visible) { container_->setVisible(visible); }

    bool selected() const override { return selected_; }
    /// The base stores the state; a cell class may show it.
    virtual void select(bool selected) { selected_ = selected; }
    void press() override {}
    void release() override {}
    /// None in the base.
    ListItem getData() const override { return {}; }
    /// Whether the item is marked to go at the list's next `removeDeleted`. Cells of items that can be deleted say so.
    virtual bool toDelete() const { return false; }

    void load();
    /// Abandons a load that is under way, which then answers at once.
    void stopLoading();
    /// Stops a load under way, and lets go of the content. A later `load` brings it back.
    void unload();
    int loadingState() const { return loadingState_; }

    /// Draws the cell anew from its item. The base does nothing.
    virtual void refresh() {}
    virtual void dispose() {}
    /// Takes the cell off the list and releases it. A load under way ends without an answer. It may run twice.
    virtual void destroy();
    bool isDestroyed() const { return destroyed_; }

protected:
    /// Starts the load, which `finishLoad` ends. The base has nothing to load.
    virtual void onLoad() { finishLoad(); }
    /// The load under way is abandoned: nothing of it may arrive any more.
    virtual void onStopLoading() {}
    /// Lets go of the content.
    virtual void onUnload() {}
    /// Answers the load under way, in success or in failure. Does nothing when there is none.
    void finishLoad();

    /// Shows a turning spinner in the middle of the cell, unless the load ends within the first 100 ms.
    void setLoading(bool loading);

private:
    void showSpinner();

    int index_;
    double width_;
    double height_;
    double baseX_ = 0;
    double baseY_ = 0;
    std::shared_ptr<Sprite> container_ = std::make_shared<Sprite>();
    std::shared_ptr<Spinner> spinner_;
    Timer spinnerDelay_;
    int loadingState_ = STATE_UNLOADED;
    bool selected_ = false;
    bool destroyed_ = false;
};

}  // namespace varnelt::ui
