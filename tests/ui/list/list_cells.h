#pragma once

#include <memory>

#include "context/context.h"
#include "platform/core/bytes.h"
#include "platform/image/codecs.h"
#include "support/driver.h"
#include "ui/list/online_vertical_list.h"
#include "ui/list/simple_list.h"
#include "ui/list/thumbnail_renderer.h"

// Items, cells and lists that the list tests share.
namespace varnelt::ui::fixture {

struct Tag {
    int id = 0;
    bool toDelete = false;
    /// Its cell's loads wait for `TagCell::answer`.
    bool slow = false;
};

inline ListModel tags(int count, int firstId = 0) {
    std::vector<std::shared_ptr<Tag>> items;
    for (int i = 0; i < count; ++i) items.push_back(std::make_shared<Tag>(Tag{.id = firstId + i}));
    return listModelOf(items);
}

/// A grey square that notes what the list does to it.
class TagCell : public ListRenderer {
public:
    TagCell(ListItem item, int index, int width, int height) : ListRenderer(index, width, height), item_(item) {
        const auto face = displayObject()->addChild(std::make_shared<Shape>());
        face->graphics().drawRect({2, 2, width - 4.0, height - 4.0}, SolidPaint{0x808080});
    }

    const Tag& tag() const { return *item_.as<Tag>(); }
    ListItem getData() const override { return item_; }
    bool toDelete() const override { return tag().toDelete; }
    void press() override { pressed = true; }
    void release() override { pressed = false; }
    void answer() { finishLoad(); }

    bool pressed = false;
    int loads = 0;
    int unloads = 0;

protected:
    void onLoad() override {
        ++loads;
        if (!tag().slow) finishLoad();
    }
    void onUnload() override { ++unloads; }

private:
    ListItem item_;
};

/// Decodes its item's bytes on a worker.
class PictureCell : public ThumbnailRenderer {
public:
    PictureCell(ListItem item, int index, int width, int height)
        : ThumbnailRenderer(std::move(item), index, width, height, {.backdrop = "gallery/asset-background"}) {}

protected:
    void loadPicture(Callback<Result<BitmapData>> done) override { decodeImage(*getData().as<Bytes>(), done); }
};

/// A grid of square cells, with the finger's numbers in reach.
class Grid : public VerticalList {
public:
    Grid(Renderer renderer, double width, double height, int perRow, int side, int gap = 0)
        : VerticalList(std::move(renderer), width, height) {
        setCells(perRow, side, side, gap);
    }

    using TouchSimpleList::speed;
    using VerticalList::refreshState;

    std::shared_ptr<TagCell> cell(int page, int index) const {
        return std::static_pointer_cast<TagCell>(pages().at(page)->items().at(index));
    }
};

class OnlineGrid : public OnlineVerticalList {
public:
    OnlineGrid(double width, double height, int perPage, int side)
        : OnlineVerticalList(renderer<TagCell>(), width, height, perPage) {
        setCells(3, side, side, 0);
    }
};

/// A row of fixed size that answers its loads when told, or fails them.
class TagRow : public SimpleListRenderer {
public:
    static constexpr double SIZE = 60;

    TagRow(ListItem item, int index, double) : SimpleListRenderer(std::move(item), index, SIZE, SIZE) {}

    void load() override { ++loads; }
    void answer() { dispatch(COMPLETE); }
    void fail() { dispatch(ERROR); }
    void press() override { pressed = true; }
    void release() override { pressed = false; }

    int loads = 0;
    bool pressed = false;

protected:
    void onDraw(Sprite& container) override {
        const auto face = container.addChild(std::make_shared<Shape>());
        face->graphics().drawRect({2, 2, SIZE - 4, SIZE - 4}, SolidPaint{0x589130});
    }
};

/// Scrolls the list that lies in `area` of the stage up by `distance`, or down when it is negative, without a fling:
/// the finger first drifts past the drag limit, and then moves in steps too short to fling.
inline void scrollBy(test::Driver& driver, double distance, const Rect& area = {0, 100, 720, 1000}) {
    constexpr double DRIFT = 16;
    constexpr double STEP = 3;
    const double direction = distance > 0 ? -1 : 1;
    Point finger{area.center().x, distance > 0 ? area.bottom() - 10 : area.y + 10};
    driver.press(finger);
    finger = finger + Point{0, DRIFT * direction};
    driver.move(finger);
    for (double left = std::abs(distance); left > 0; left -= STEP) {
        finger = finger + Point{0, std::min(left, STEP) * direction};
        driver.move(finger);
    }
    driver.release();
}

}  // namespace varnelt::ui::fixture
