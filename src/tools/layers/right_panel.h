#pragma once

#include <memory>
#include <string_view>

#include "editor/layers/layers_panel.h"
#include "mvc/notification.h"
#include "ui/view/view.h"

namespace varnelt::ui {
class SimpleImageButton;
}

namespace varnelt::tools {

// What the right panel reports. Nothing in the editor hears the nine actions of its list.
using LayerItemNotification = mvc::Notification<std::shared_ptr<editor::LayerItem>>;
inline constexpr LayerItemNotification LAYER_ORDER_VISIBLE_OFF{"LayerOrderViewVisisbleOFf"};
inline constexpr LayerItemNotification LAYER_ORDER_VISIBLE_ON{"LayerOrderViewVisibleON"};
inline constexpr LayerItemNotification LAYER_ORDER_LOCK_OFF{"LayerOrderViewLockOff"};
inline constexpr LayerItemNotification LAYER_ORDER_LOCK_ON{"LayerOrderViewLoackOn"};
inline constexpr LayerItemNotification LAYER_ORDER_MOVE_UP{"LayerOrderViewMoveUp"};
inline constexpr LayerItemNotification LAYER_ORDER_MOVE_DOWN{"LayerOrderViewMoveDown"};
inline constexpr LayerItemNotification LAYER_ORDER_SELECT_FROM_ORDER{"LayerOrderViewSelectLayerFromOrder"};
inline constexpr mvc::Notification<editor::LayerItemRequest> LAYER_ORDER_DELETE{"LayerOrderViewDelete"};
inline constexpr mvc::Notification<editor::LayerItemRequest> LAYER_ORDER_DOUBLE_TAP{"LayerOrderViewDoubleTap"};
inline constexpr editor::LayerListActions LAYER_ORDER_ACTIONS{
    LAYER_ORDER_SELECT_FROM_ORDER, LAYER_ORDER_MOVE_UP,    LAYER_ORDER_MOVE_DOWN,
    LAYER_ORDER_LOCK_ON,           LAYER_ORDER_LOCK_OFF,   LAYER_ORDER_VISIBLE_ON,
    LAYER_ORDER_VISIBLE_OFF,       LAYER_ORDER_DOUBLE_TAP, LAYER_ORDER_DELETE};

/// How far the panel stands right of its home, in pixels.
struct RightPanelOffset {
    double x = 0;
};
inline constexpr mvc::Notification<RightPanelOffset> RIGHT_PANEL_UPDATE_POSITION{"RightPanelViewUpdatePosition"};
struct FitCanvasState {
    bool state = false;
};
inline constexpr mvc::Notification<FitCanvasState> FIT_CANVAS{"FitCanvasViewFitCanvas"};
// Declared, and neither sent nor heard.
inline constexpr mvc::Notification<> RIGHT_PANEL_HIDE{"RightPanelViewHIDE"};
inline constexpr mvc::Notification<> RIGHT_PANEL_SHOW{"RightPanelViewShow"};

/// The fit-canvas toggle on its own coloured strip. A tap turns it over and says which way.
class FitCanvasView : public ui::PanelView {
public:
    /// The layout entry that it is named by, whose "color" this stands for.
    static constexpr std::string_view VIEW_ID = "rightpanel.fit-canvas";
    static constexpr Color COLOR = 0x2A2A2A;

    using PanelView::PanelView;

    bool on() const { return on_; }
    const std::shared_ptr<ui::SimpleImageButton>& toggle() const { return toggle_; }

protected:
    void onDraw(bool propagate) override;

private:
    std::shared_ptr<ui::SimpleImageButton> toggle_;
    bool on_ = false;
};

/// "Layer Order" over the list of the layers, top layer first. It turns the list's actions into the `LayerOrderView`
/// notifications.
class LayerOrderView : public ui::PanelView {
public:
    // The layout entries that the panel, its label, its list and the list's rows are named by.
    static constexpr std::string_view VIEW_ID = "rightpanel.layerorder";
    static constexpr std::string_view LABEL_ID = "rightpanel.layerorder.label";
    static constexpr std::string_view LIST_ID = "rightpanel.layerorder.list";
    static constexpr std::string_view RENDERER_ID = "rightpanel.layerorder.list.renderer";
    static constexpr double LABEL_HEIGHT = 44;  ///< dp
    static constexpr double LABEL_SIZE = 20;    ///< dp
    /// The rows: the thumbnail's side is their height and their "preview_size", and `rowGap` the list's
    /// "item_offset".
    static constexpr editor::LayerListStyle ROWS{195, 100, 8, 100, true, false, false};

    using PanelView::PanelView;

    void rearrange() { list_->rearrange(); }
    void selectLayer(const std::shared_ptr<editor::LayerItem>& item) { list_->select(item); }
    void deselect() { list_->select(nullptr); }
    void selectLayerModel(const std::shared_ptr<document::LayerModel>& model) { list_->selectLayerModel(model); }

    editor::LayerOrderListView& list() const { return *list_; }

protected:
    void onDraw(bool propagate) override;

private:
    std::shared_ptr<editor::LayerOrderListView> list_;
};

/// A second layer list, docked at the right edge: the fit-canvas toggle above the layer order, and a handle that
/// slides the panel out until 15 % of it shows, and back. No screen of the editor builds it. Every step of a slide
/// says how far the panel stands from home; the end of one has the canvas refit itself.
class RightPanelView : public ui::PanelView {
public:
    static constexpr double FIT_HEIGHT = 72;  ///< dp
    static constexpr Duration ARRIVAL = std::chrono::milliseconds(800);
    static constexpr Duration SLIDE = std::chrono::milliseconds(500);
    static constexpr double COLLAPSED = 0.85;  ///< Of its width, out of sight.

    using PanelView::PanelView;

    void layerOrderReaarrange() { order_->rearrange(); }
    void selectLayer(const std::shared_ptr<editor::LayerItem>& item) { order_->selectLayer(item); }
    void selectLayerModel(const std::shared_ptr<document::LayerModel>& model) { order_->selectLayerModel(model); }
    void deselect() { order_->deselect(); }
    void layerOrderVisibile(bool visible) { order_->setVisible(visible); }

    bool collapsed() const { return collapsed_; }
    double home() const { return home_; }
    FitCanvasView& fitCanvas() const { return *fit_; }
    LayerOrderView& layerOrder() const { return *order_; }
    const std::shared_ptr<ui::SimpleButton>& handle() const { return handle_; }

protected:
    void onDraw(bool propagate) override;
    void onAdded() override;
    void onDestroy() override;

private:
    void slide(double to, Duration time, bool reports);
    void handleTapped();

    std::shared_ptr<FitCanvasView> fit_;
    std::shared_ptr<LayerOrderView> order_;
    std::shared_ptr<ui::SimpleButton> handle_;
    double home_ = 0;
    bool collapsed_ = false;
};

/// The commands of the panel's movement and of its fit-canvas toggle. The canvas has no right offset and no fit state,
/// so they change nothing on it.
void registerRightPanel(mvc::Facade& facade);

}  // namespace varnelt::tools
