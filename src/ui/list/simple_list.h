#pragma once

#include <functional>
#include <memory>
#include <set>
#include <vector>

#include "ui/list/touch_simple_list.h"

namespace varnelt::ui {

class ISimpleListRenderer;

struct SimpleListRendererEvent {
    using Type = Event<std::shared_ptr<ISimpleListRenderer>>;

    /// The finger touched the row, which the event carries.
    static constexpr Type PRESS{"SimpleListRendererEvent.Press"};
    /// Nothing raises it.
    static constexpr Type RELEASE{"SimpleListRendererEvent.Release"};
};

struct VerticalSimpleListEvent {
    using Type = Event<std::shared_ptr<ISimpleListRenderer>>;

    static constexpr Type SELECT{"VerticalSimpleListEvent.Select"};
    static constexpr Type PRESS{"VerticalSimpleListEvent.Press"};
};

/// A row of a simple list. It raises `SimpleListRendererEvent::PRESS` when touched, and answers `load()` with one
/// `COMPLETE`, or with `ERROR` when it fails. Positions are along both axes; a list uses its own.
class ISimpleListRenderer : public ListEntry {
public:
    /// Makes the row's container at its current place, with its content.
    virtual void draw() = 0;
    virtual void refresh() = 0;
    virtual double getHeight() const = 0;
    virtual double getWidth() const = 0;
    virtual int getIndex() const = 0;
    /// Null until it is drawn.
    virtual std::shared_ptr<DisplayObject> getViewObject() const = 0;
    virtual void destroy() = 0;
    /// Its place at rest.
    virtual void setY(double y) = 0;
    virtual void setX(double x) = 0;
    virtual void moveY(double distance) = 0;
    virtual void moveX(double distance) = 0;
    virtual void setSelect(bool selected) = 0;
    /// Where it is now.
    virtual double getY() const = 0;
    virtual double getX() const = 0;
    virtual bool getIsDrawn() const = 0;
    /// Puts the row at its place at rest, moved by `offset`.
    virtual void offsetBaseY(double offset) = 0;
    virtual void offsetBaseX(double offset) = 0;
    virtual void load() = 0;
    virtual void stopLoading() = 0;
};

/// What most rows have in common: a container that takes their touches, a place at rest and a selection. A row class
/// draws its content in `onDraw` and loads it in `load`; the base has nothing to load.
class SimpleListRenderer : public ISimpleListRenderer {
public:
    SimpleListRenderer(ListItem item, int index, double width, double height);

    void draw() override;
    void refresh() override {}
    double getHeight() const override { return height_; }
    double getWidth() const override { return width_; }
    int getIndex() const override { return index_; }
    std::shared_ptr<DisplayObject> getViewObject() const override { return container_; }
    void destroy() override;
    void setY(double y) override { place_.y = y, follow(); }
    void setX(double x) override { place_.x = x, follow(); }
    void moveY(double distance) override { current_.y += distance, show(); }
    void moveX(double distance) override { current_.x += distance, show(); }
    void setSelect(bool selected) override { selected_ = selected; }
    double getY() const override { return current_.y; }
    double getX() const override { return current_.x; }
    bool getIsDrawn() const override { return container_ != nullptr; }
    void offsetBaseY(double offset) override { current_ = {current_.x, place_.y + offset}, show(); }
    void offsetBaseX(double offset) override { current_ = {place_.x + offset, current_.y}, show(); }
    void press() override {}
    void release() override {}
    bool selected() const override { return selected_; }
    ListItem getData() const override { return item_; }
    /// Answers at once.
    void load() override { dispatch(COMPLETE); }
    void stopLoading() override {}

protected:
    /// Draws the content into the new container.
    virtual void onDraw(Sprite&) {}
    Sprite* container() const { return container_.get(); }

private:
    void follow() { current_ = place_, show(); }
    void show() const {
        if (container_) container_->setPosition(current_);
    }

    ListItem item_;
    int index_;
    double width_;
    double height_;
    Point place_;
    Point current_;
    std::shared_ptr<Sprite> container_;
    bool selected_ = false;
};

/// The lighter touch list: a row for every item, all at once, but only the rows in view (and one beyond) drawn, and
/// the first screenful loaded one row after another. No pages, no pull, no remembered position.
/// `VerticalSimpleList2` and `HorizontalSimpleList` are this list along either axis.
class SimpleList : public TouchSimpleList {
public:
    /// Makes the row of one item: (item, index, the list's width).
    using Renderer = std::function<std::shared_ptr<ISimpleListRenderer>(const ListItem&, int, double)>;

    template <class Row>
    static Renderer renderer() {
        return [](const ListItem& item, int index, double listWidth) {
            return std::make_shared<Row>(item, index, listWidth);
        };
    }

    /// Starts loading the rows that were drawn first, one after another.
    void load();
    /// Presses and selects a row from code, without an event.
    void selectItem(const std::shared_ptr<ISimpleListRenderer>& row);
    void deselectAll();
    /// Draws every row anew, with the selection that the model's items say.
    void refresh();
    /// Drops the rows whose item has left the model. The others stay where they are.
    void removeDeleted();

    const std::vector<std::shared_ptr<ISimpleListRenderer>>& getItems() const { return items_; }
    /// Of all rows along the axis.
    double extent() const { return extent_; }
    double offset() const { return offset_; }
    bool isScrollable() const { return isScrollable_; }

protected:
    SimpleList(Axis axis, Renderer renderer, double width, double height);

    /// The base makes `Renderer(item, index, the list's width)`.
    virtual std::shared_ptr<ISimpleListRenderer> makeRow(const ListItem& item, int index);
    /// Whether the row at `position` in `getItems()` has lost its item.
    virtual bool isDeleted(const ISimpleListRenderer& row, std::size_t position) const = 0;
    /// Whether `item` selects its row again at a `refresh`. None does, by default.
    virtual bool itemSelected(const ListItem&) const { return false; }

    /// How far the rows reach along the axis, and how many of them are drawn at first.
    struct Layout {
        double extent = 0;
        std::size_t drawnAtFirst = 0;
    };
    /// Places the new rows. The base puts them in one line, each as long as the first.
    virtual Layout layOut(const std::vector<std::shared_ptr<ISimpleListRenderer>>& rows);

    void onSetData() override;
    void onDraw(bool propagate) override;
    void onDestroy() override;

    bool followsTouches() const override { return isScrollable_; }
    void entryTapped(const std::shared_ptr<ListEntry>& entry) override;
    void dragBy(double delta) override;
    void flingBy(int step) override;
    void unselect(ListEntry& entry) override;

private:
    double along(const ISimpleListRenderer& row) const;
    double lengthOf(const ISimpleListRenderer& row) const;
    double length() const { return axis_ == Axis::Vertical ? getHeight() : getWidth(); }
    void scrollTo(double offset);
    void moveItems(double offset);
    void drawRow(const std::shared_ptr<ISimpleListRenderer>& row);
    void startLoad(const std::shared_ptr<ISimpleListRenderer>& row);
    void continueChain();
    void answered(ISimpleListRenderer* row, bool failed);
    /// By value: it erases the row from `items_`.
    void drop(std::shared_ptr<ISimpleListRenderer> row);
    bool queued(const ISimpleListRenderer* row) const;

    Axis axis_;
    Renderer renderer_;
    std::vector<std::shared_ptr<ISimpleListRenderer>> items_;
    double extent_ = 0;
    std::size_t maxRenderedItems_ = 0;
    double offset_ = 0;
    bool isScrollable_ = false;
    std::shared_ptr<Sprite> background_;

    // Loading. The chain takes the rows that were drawn first, one at a time and in order; a row that comes into view
    // later starts at once.

    /// Rows that wait for the chain.
    std::vector<std::shared_ptr<ISimpleListRenderer>> loadingItems_;
    /// The chain's row under way.
    ISimpleListRenderer* chainRow_ = nullptr;
    std::set<const ISimpleListRenderer*> running_;
    std::set<const ISimpleListRenderer*> loaded_;
};

/// A column of rows, such as the font list.
class VerticalSimpleList2 : public SimpleList {
public:
    VerticalSimpleList2(Renderer renderer, double width, double height)
        : SimpleList(Axis::Vertical, std::move(renderer), width, height) {}

    double getListHeight() const { return extent(); }

protected:
    /// Its item is no longer in the model.
    bool isDeleted(const ISimpleListRenderer& row, std::size_t position) const override;
};

/// A strip of tiles, such as the template chooser's.
class HorizontalSimpleList : public SimpleList {
public:
    HorizontalSimpleList(Renderer renderer, double width, double height)
        : SimpleList(Axis::Horizontal, std::move(renderer), width, height) {}

    double getlistWidth() const { return extent(); }

protected:
    /// The model holds another item at its place.
    bool isDeleted(const ISimpleListRenderer& row, std::size_t position) const override;
};

}  // namespace varnelt::ui
