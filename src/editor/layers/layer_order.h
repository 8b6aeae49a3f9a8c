#pragma once

#include <algorithm>
#include <concepts>
#include <memory>
#include <vector>

#include "canvas/events/canvas_events.h"
#include "context/context.h"
#include "document/layers/layer_model.h"
#include "document/template.h"
#include "editor/view_models/view_model_map.h"
#include "mvc/actors.h"

namespace varnelt::editor {

/// What the layer list needs of a canvas layer view: its model, whether it shows, and a fresh thumbnail on every read,
/// which the view announces with `canvas::LayerEvent::UPDATE_SNAPSHOT` when a redraw has changed it.
template <class L>
concept LayerView = std::derived_from<L, Object> && requires(L& layer) {
    { layer.model() } -> std::convertible_to<std::shared_ptr<document::LayerModel>>;
    { layer.snapshot() } -> std::convertible_to<BitmapData>;
    { layer.hasNewSnapshot() } -> std::convertible_to<bool>;
    { layer.visible() } -> std::convertible_to<bool>;
};

/// The strip asks for a new set of rows.
inline constexpr mvc::Notification<> LAYERS_PANEL_REARRANGE{"LayersPanelViewRearrange"};
/// A row's view was replaced in place.
inline constexpr mvc::Notification<> LAYER_ORDER_VIEW_REARRANGE{"LayerOrderViewRearrange"};
// Declared, and neither sent nor heard.
inline constexpr mvc::Notification<> LAYER_ORDER_VIEW_DESELECT{"LayerOrderViewDeselect"};
inline constexpr mvc::Notification<> LAYER_ORDER_VIEW_SHOW{"LayerOrderViewShow"};
inline constexpr mvc::Notification<> LAYER_ORDER_VIEW_HIDE{"LayerOrderViewHide"};

/// One row of the layer list: a canvas view with the flags that the strip's row starts from, and its thumbnail.
template <LayerView L>
class LayerOrderListItem : public Object {
public:
    static constexpr Event<> UPDATE{"LayerOrderListItemUpdate"};

    explicit LayerOrderListItem(std::shared_ptr<L> layer) { bind(std::move(layer)); }

    const std::shared_ptr<L>& layer() const { return layer_; }
    /// Binds the item to another view. It raises nothing; `update` does.
    void setLayer(std::shared_ptr<L> layer) { bind(std::move(layer)); }
    const std::shared_ptr<document::LayerModel>& layerModel() const { return layerModel_; }
    /// Shared with the row that shows it. Taken from the view when it is first asked for after a change, so that the
    /// layers of a picture take no thumbnails while no list shows them.
    const BitmapData& snapshot() const {
        if (stale_ && layer_) snapshot_ = layer_->snapshot();
        stale_ = false;
        return snapshot_;
    }
    bool stageLocked() const { return stageLocked_; }

    /// Place in the z-order, 0 at the bottom.
    int order = 0;
    /// Only the top item has it.
    bool last = false;
    /// The view's visibility and the model's lock when the item was bound: where the row's toggles start.
    bool visible = true;
    bool locked = false;

    /// Takes a new thumbnail when the view has one, or when forced, and raises `UPDATE` in any case.
    void update(bool force = false) {
        if (layer_ && (force || layer_->hasNewSnapshot())) stale_ = true;
        dispatch(UPDATE);
    }

    /// Stops listening to the view and lets go of it, of its model and of the thumbnail. It may run twice.
    void destroy() {
        if (layer_) unlisten(*layer_);
        layer_.reset();
        layerModel_.reset();
        snapshot_ = {};
    }

private:
    void bind(std::shared_ptr<L> layer) {
        if (layer_) unlisten(*layer_);
        layer_ = std::move(layer);
        layerModel_ = layer_->model();
        locked = layerModel_ && layerModel_->locked;
        stageLocked_ = layerModel_ && layerModel_->stageLocked;
        listen(*layer_, canvas::LayerEvent::UPDATE_SNAPSHOT, [this] {
            stale_ = true;
            dispatch(UPDATE);
        });
        stale_ = true;
        visible = layer_->visible();
    }

    std::shared_ptr<L> layer_;
    std::shared_ptr<document::LayerModel> layerModel_;
    mutable BitmapData snapshot_;
    mutable bool stale_ = false;
    bool stageLocked_ = false;
};

/// What a layer list raises for its host about one row.
template <LayerView L>
struct LayerOrderEvent {
    using Type = Event<std::shared_ptr<LayerOrderListItem<L>>>;

    static constexpr Type DELETE{"LayerOrderEventDelete"};
    static constexpr Type SELECT{"LayerOrderEventSelect"};
    static constexpr Type MOVE_UP{"LayerOrderEventMOveUp"};
    static constexpr Type MOVE_DOWN{"LayerOrderEventMoveDown"};
    static constexpr Type LOCK_ON{"LayerOrderEventLockOn"};
    static constexpr Type LOCK_OFF{"LayerOrderEventLockOFf"};
    static constexpr Type VISIBLE_ON{"LayerOrderEventVisibleOn"};
    static constexpr Type VISIBLE_OFF{"LayerOrderEventVisibleOff"};
    static constexpr Type DOUBLE_TAP{"LayerOrderEventDoubleTap"};
};

/// The picture's layers as the strip shows them: one item per canvas view, bottom first, so that the item order is
/// the order in which the canvas stacks them and in which the document keeps its layers.
///
/// Whatever the operations do, the orders run 0 to n - 1 in sequence, and only the top item is `last`. A shift past
/// either end, and a look-up or a deletion of something that is not listed, change nothing.
template <LayerView L>
class LayerOrderProxyOf : public mvc::Proxy {
public:
    static constexpr std::string_view NAME = "LayerOrderProxy";
    using Item = LayerOrderListItem<L>;

    LayerOrderProxyOf() : Proxy(NAME) {}

    /// A view that the canvas announced enters at the top, except a frame view when there is a frame item already:
    /// that item takes it, in its place.
    void addLayer(const std::shared_ptr<L>& layer) {
        layers_.push_back(layer);
        if (const auto frame = isFrame(*layer) ? frameItem() : nullptr) {
            frame->setLayer(layer);
            frame->update();
        } else {
            const auto item = std::make_shared<Item>(layer);
            item->update();
            items_.push_back(item);
        }
        renumber();
        sendNotification(LAYERS_PANEL_REARRANGE);
    }
    void removeLayer(const std::shared_ptr<L>&) { sendNotification(LAYERS_PANEL_REARRANGE); }

    /// Forgets the item and its view; its row lets go of it at the next rearrange. Nothing is sent.
    void deleteItem(const std::shared_ptr<Item>& item) {
        const auto found = std::ranges::find(items_, item);
        if (!item || found == items_.end()) return;
        items_.erase(found);
        std::erase(layers_, item->layer());
        renumber();
    }
    void deleteItemByLayerModel(const document::LayerModel& model) { deleteItem(getItemByLayerModel(model)); }

    std::shared_ptr<Item> getItemByLayer(const L& layer) const {
        const auto found =
            std::ranges::find_if(items_, [&](const auto& item) { return item->layer().get() == &layer; });
        return found == items_.end() ? nullptr : *found;
    }
    std::shared_ptr<Item> getItemByLayerModel(const document::LayerModel& model) const {
        const auto found =
            std::ranges::find_if(items_, [&](const auto& item) { return item->layerModel().get() == &model; });
        return found == items_.end() ? nullptr : *found;
    }

    void shiftUp(const std::shared_ptr<Item>& item) { swapWith(item, +1); }
    void shiftDown(const std::shared_ptr<Item>& item) { swapWith(item, -1); }

    /// The item of the old view takes the new one in the same place, with a fresh thumbnail.
    void replaceLayer(const L& oldLayer, const std::shared_ptr<L>& newLayer) {
        const auto item = getItemByLayer(oldLayer);
        if (!item) return;
        // The old view is destroyed right after; the list of views keeps the live one.
        std::ranges::replace_if(
            layers_, [&](const auto& layer) { return layer.get() == &oldLayer; }, newLayer);
        item->setLayer(newLayer);
        item->update(true);
        sendNotification(LAYER_ORDER_VIEW_REARRANGE);
    }

    /// Every announced view, in order of arrival.
    const std::vector<std::shared_ptr<L>>& layers() const { return layers_; }
    /// Bottom first.
    const std::vector<std::shared_ptr<Item>>& items() const { return items_; }
    /// A new list of the items' models, bottom first.
    document::Layers layerModels() const {
        document::Layers models;
        for (const auto& item : items_) models.push_back(item->layerModel());
        return models;
    }

private:
    static bool isFrame(const L& layer) {
        const auto model = layer.model();
        return model && model->type() == document::LayerModelType::FRAME;
    }
    std::shared_ptr<Item> frameItem() const {
        const auto found =
            std::ranges::find_if(items_, [](const auto& item) { return item->layer() && isFrame(*item->layer()); });
        return found == items_.end() ? nullptr : *found;
    }

    void swapWith(const std::shared_ptr<Item>& item, int step) {
        const auto found = std::ranges::find(items_, item);
        if (!item || found == items_.end()) return;
        const auto index = found - items_.begin();
        const auto other = index + step;
        if (other < 0 || other >= std::ssize(items_)) return;
        std::swap(items_[index], items_[other]);
        renumber();
    }

    void renumber() {
        for (std::size_t index = 0; index < items_.size(); ++index) {
            items_[index]->order = int(index);
            items_[index]->last = index + 1 == items_.size();
        }
    }

    void onRemove() override {
        layers_.clear();
        for (const auto& item : items_) item->destroy();
        items_.clear();
    }

    std::vector<std::shared_ptr<L>> layers_;
    std::vector<std::shared_ptr<Item>> items_;
};

/// The live lists of the layer order, for the layer lists: they see every later change without asking again. Once
/// the layer order is gone both read as empty.
template <LayerView L>
class LayerOrderListModel : public context::ViewModel {
public:
    using Proxy = LayerOrderProxyOf<L>;

    LayerOrderListModel(context::ViewModelKey key, std::weak_ptr<Proxy> proxy)
        : ViewModel(key), proxy_(std::move(proxy)) {}

    const std::vector<std::shared_ptr<L>>& layers() const {
        const auto proxy = proxy_.lock();
        return proxy ? proxy->layers() : none<std::shared_ptr<L>>();
    }
    const std::vector<std::shared_ptr<typename Proxy::Item>>& items() const {
        const auto proxy = proxy_.lock();
        return proxy ? proxy->items() : none<std::shared_ptr<typename Proxy::Item>>();
    }

private:
    template <class T>
    static const std::vector<T>& none() {
        static const std::vector<T> empty;
        return empty;
    }

    std::weak_ptr<Proxy> proxy_;
};

/// The builder of "LayerOrderList".
template <LayerView L>
class LayerOrderList : public ViewModelBuilder {
public:
    std::shared_ptr<context::ViewModel> build() override {
        return std::make_shared<LayerOrderListModel<L>>(
            key(), context().facade().template retrieveProxy<LayerOrderProxyOf<L>>());
    }
};

}  // namespace varnelt::editor
