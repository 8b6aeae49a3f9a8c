#pragma once

#include <deque>
#include <memory>
#include <vector>

#include "platform/display/sprite.h"
#include "ui/list/list_renderer.h"

namespace varnelt::ui {

/// A block of cells in rows, which loads its cells a few at a time. It is no view: it puts the cells' containers
/// straight into its parent, the list, and the list moves it by whole pixels.
class ListPage : public Object {
public:
    enum LoadState { STATE_UNLOADED = 0, STATE_LOADED = 1, STATE_LOADING = 2 };
    enum LoadDirection {
        LOAD_DOWN = 0,  ///< The cells load from the first on.
        LOAD_UP = 1,    ///< From the last on, for a page that comes in from the top.
    };

    struct Shape {
        int columnGap = 0;  ///< Pixels between the cells of a row.
        int rowGap = 0;     ///< Pixels between rows.
        int limit = 50;     ///< Most cells that the page holds.
        int perRow = 3;
        int simultaniousLoad = 3;  ///< Most cells that load at once.
    };

    explicit ListPage(const Shape& shape);

    /// Where the cells' containers go.
    void setParent(const std::shared_ptr<Sprite>& parent) { parent_ = parent; }
    Sprite* parent() const { return parent_.lock().get(); }

    /// Places the cell after the last one, hidden, and adopts it. False when the page is full; the cell is then left
    /// alone.
    bool add(const std::shared_ptr<ListRenderer>& cell);
    /// Stops hearing the cell and takes its container off the list. The cell stays among `items()`: the list discards
    /// the page afterwards.
    void remove(const std::shared_ptr<ListRenderer>& cell, bool destroy = false);

    /// Presses and selects the cell and, unless `silent`, raises `ListRendererEvent::PRESS` with it.
    void select(const std::shared_ptr<ListRenderer>& cell, bool silent = false);
    void deselect(const std::shared_ptr<ListRenderer>& cell);
    void deselectAll();

    bool hasItem(const std::shared_ptr<ListRenderer>& cell) const;
    const std::vector<std::shared_ptr<ListRenderer>>& items() const { return items_; }
    const std::vector<std::shared_ptr<ListRenderer>>& selectedItems() const { return selectedItems_; }
    /// The bottom of the last cell.
    double height() const { return height_; }
    int itemsNeeded() const { return limit_ - static_cast<int>(items_.size()); }

    /// Whether the page lies inside the list's loading window. Its cells show exactly while it does.
    bool onScreen() const { return onScreen_; }
    void setOnScreen(bool onScreen);

    /// Starts loading, unless the page is loading or loaded already.
    virtual void load(LoadDirection direction = LOAD_DOWN);
    /// Unloads every cell, which ends the loads under way.
    virtual void unload();
    int loadState() const { return loadState_; }

    int x() const { return x_; }
    int y() const { return y_; }
    /// Whole pixels: the fraction is cut. The cells follow.
    virtual void moveY(double value);
    void moveX(double value);

    /// The top of the page while the list is scrolled to its top.
    int baseY() const { return baseY_; }
    void setBaseY(int baseY) { baseY_ = baseY; }
    int index() const { return index_; }
    void setIndex(int index) { index_ = index; }

    void refresh();
    /// Unloads and destroys every cell.
    virtual void destroy();

protected:
    double height_ = 0;
    int y_ = 0;
    int loadState_ = STATE_UNLOADED;

private:
    void startLoads();
    void cellAnswered(const ListRenderer* cell);

    Shape shape_;
    int limit_;
    std::vector<std::shared_ptr<ListRenderer>> items_;
    std::deque<std::shared_ptr<ListRenderer>> loadingPool_;
    /// The cells whose load has started and not yet been answered.
    std::vector<std::shared_ptr<ListRenderer>> inLoading_;
    std::vector<std::shared_ptr<ListRenderer>> selectedItems_;
    std::weak_ptr<Sprite> parent_;
    int lastRowCount_ = 0;
    int loadDirection_ = LOAD_DOWN;
    int x_ = 0;
    int baseY_ = 0;
    int index_ = 0;
    bool onScreen_ = false;
    bool starting_ = false;
};

}  // namespace varnelt::ui
