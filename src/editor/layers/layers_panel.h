#pragma once

#include <memory>
#include <optional>
#include <unordered_set>
#include <vector>

#include "canvas/layers/layer.h"
#include "editor/layers/layer_order.h"
#include "mvc/actors.h"
#include "platform/input/touch.h"
#include "ui/buttons/simple_button.h"
#include "ui/list/touch_simple_list.h"
#include "ui/view/view.h"

namespace varnelt::ui {
class ImageView;
class SimpleImageButton;
}  // namespace varnelt::ui

namespace varnelt::editor {

using LayerOrderProxy = LayerOrderProxyOf<canvas::Layer>;
using LayerItem = LayerOrderListItem<canvas::Layer>;
using LayerItemEvent = LayerOrderEvent<canvas::Layer>;

// What the strip sends for a row. The double tap and the delete carry `LayerItemRequest`.
struct LayerItemRequest {
    std::shared_ptr<LayerItem> listItem;
    /// The panel's DELETE asked already.
    bool fromMenu = false;
};
inline constexpr mvc::Notification<std::shared_ptr<LayerItem>> LAYERS_SELECT_FROM_ORDER{
    "LayersPanelViewSelectLayerFromOrder"};
inline constexpr mvc::Notification<std::shared_ptr<LayerItem>> LAYERS_MOVE_UP{"LayersPanelViewMoveUp"};
inline constexpr mvc::Notification<std::shared_ptr<LayerItem>> LAYERS_MOVE_DOWN{"LayersPanelViewMoveDown"};
inline constexpr mvc::Notification<std::shared_ptr<LayerItem>> LAYERS_LOCK_ON{"LayersPanelViewLoackOn"};
inline constexpr mvc::Notification<std::shared_ptr<LayerItem>> LAYERS_LOCK_OFF{"LayersPanelViewLockOff"};
inline constexpr mvc::Notification<std::shared_ptr<LayerItem>> LAYERS_VISIBLE_ON{"LayersPanelViewVisibleON"};
inline constexpr mvc::Notification<std::shared_ptr<LayerItem>> LAYERS_VISIBLE_OFF{"LayersPanelViewVisisbleOFf"};
inline constexpr mvc::Notification<LayerItemRequest> LAYERS_DOUBLE_TAP{"LayersPanelViewDoubleTap"};
inline constexpr mvc::Notification<LayerItemRequest> LAYERS_DELETE{"LayersPanelViewDelete"};

/// The names under which a layer list passes its rows' actions on.
struct LayerListActions {
    using ItemNotification = mvc::Notification<std::shared_ptr<LayerItem>>;
    ItemNotification select;
    ItemNotification moveUp;
    ItemNotification moveDown;
    ItemNotification lockOn;
    ItemNotification lockOff;
    ItemNotification visibleOn;
    ItemNotification visibleOff;
    mvc::Notification<LayerItemRequest> doubleTap;
    mvc::Notification<LayerItemRequest> remove;
};
inline constexpr LayerListActions LAYERS_PANEL_ACTIONS{LAYERS_SELECT_FROM_ORDER, LAYERS_MOVE_UP,    LAYERS_MOVE_DOWN,
                                                       LAYERS_LOCK_ON,           LAYERS_LOCK_OFF,   LAYERS_VISIBLE_ON,
                                                       LAYERS_VISIBLE_OFF,       LAYERS_DOUBLE_TAP, LAYERS_DELETE};

/// How a list of layer rows looks and behaves: the strip's, or the right panel's, which is the strip's twin.
struct LayerListStyle {
    double rowWidth;   ///< dp
    double rowHeight;  ///< dp
    double rowGap;     ///< dp between two rows.
    double thumbnail;  ///< dp of the square thumbnail's side.
    /// The right panel's rows: the thumbnail at the right, bare and never mirrored, with a close button on its corner,
    /// the toggles at the left and an active marker in place of the frame. Every tap on the thumbnail selects.
    bool compact;
    /// A rearrange brings the list back within its window.
    bool holdsOnRearrange;
    /// The strip's own finger: a dead zone for the first small move, and no stroke from a toggle. Other lists follow
    /// the touch lists' shared rules.
    bool stripStrokes;
};

/// One row of the strip: the layer's thumbnail, its lock and visibility toggles, and while highlighted a frame with
/// arrows that move the layer up or down. It raises its own events with its item, which the list turns into
/// `LayerItemEvent`s.
class LayerRenderer : public ui::PanelView {
public:
    using Type = Event<std::shared_ptr<LayerItem>>;
    static constexpr Type SELECT{"LayerRendererSelect"};
    static constexpr Type DOUBLE_TAP{"LayerRendererDoubleTap"};
    static constexpr Type MOVE_UP{"LayerRendererMoveUp"};
    static constexpr Type MOVE_DOWN{"LayerRendererMoveDown"};
    static constexpr Type LOCK_ON{"LayerRendererLoackOn"};
    static constexpr Type LOCK_OFF{"LayerRendererLockOff"};
    static constexpr Type VISIBLE_ON{"LayerRendererVisibleON"};
    static constexpr Type VISIBLE_OFF{"LayerRendererVisisbleOFf"};
    /// From the close button of a compact row.
    static constexpr Type DELETE{"LayerRendererDelete"};

    static constexpr double WIDTH = 195;
    static constexpr double HEIGHT = 130;
    /// Two taps on the thumbnail closer than this are a double tap.
    static constexpr Duration DOUBLE_TAP_TIME = std::chrono::milliseconds(400);
    static constexpr LayerListStyle STRIP{WIDTH, HEIGHT, 10, 130, false, true, true};

    explicit LayerRenderer(std::shared_ptr<LayerItem> item, const LayerListStyle& style = STRIP);

    const std::shared_ptr<LayerItem>& dataItem() const { return item_; }
    void select();
    void deselect();
    bool highlighted() const { return highlighted_; }
    /// Shows the arrows that fit the item's place, on a highlighted row.
    void updatePosition();
    void setBitmapScaleX(double value);

    const std::shared_ptr<ui::SimpleImageButton>& lockToggle() const { return lock_; }
    const std::shared_ptr<ui::SimpleImageButton>& visibilityToggle() const { return visibility_; }
    const std::shared_ptr<ui::View>& upArrow() const { return up_; }
    const std::shared_ptr<ui::View>& downArrow() const { return down_; }

protected:
    void onDraw(bool propagate) override;
    void onDestroy() override;

private:
    void showThumbnail();
    void thumbnailTapped();
    void raise(const Type& type) { dispatch(type, item_); }

    void drawToggles(double x);

    std::shared_ptr<LayerItem> item_;
    LayerListStyle style_;
    std::shared_ptr<Bitmap> thumbnail_;
    std::shared_ptr<ui::SimpleImageButton> lock_;
    std::shared_ptr<ui::SimpleImageButton> visibility_;
    /// On compact rows only.
    std::shared_ptr<ui::SimpleImageButton> close_;
    std::shared_ptr<ui::ImageView> highlight_;
    /// Plain pictures rather than buttons: a stroke that starts on them scrolls the list.
    std::shared_ptr<ui::View> up_;
    std::shared_ptr<ui::View> down_;
    /// None until the first tap, so that the first tap is never a double tap.
    std::optional<Duration> lastTap_;
    bool highlighted_ = false;
};

/// The strip's scrolling column of rows, top layer first, bound to the live layer order.
class LayerOrderListView : public ui::TouchSimpleList {
public:
    /// Pixels by which the window starts before the rows, above and to the left, so that the highlight's frame shows.
    /// It is as much wider than the list on the right, beyond its own edge.
    static constexpr double WINDOW_MARGIN = 5;
    /// dp: the first move of a stroke that is shorter moves nothing.
    static constexpr double DEAD_ZONE = 6;

    LayerOrderListView(double width, double height, const LayerListStyle& style = LayerRenderer::STRIP);

    void rearrange();
    /// From now on the rows' actions go out under these names.
    void sendActions(const LayerListActions& actions);
    /// None only removes the highlight.
    void select(const std::shared_ptr<LayerItem>& item);
    void selectLayerModel(const std::shared_ptr<document::LayerModel>& model);
    void setRenderersScaleX(double value);
    void setBounds(double width, double height) override;

    const std::vector<std::shared_ptr<LayerRenderer>>& rows() const { return rows_; }
    double listHeight() const { return listHeight_; }

protected:
    void onDraw(bool propagate) override;
    bool keepsHoldersStill() const override;
    void onModelAvailable() override;
    void onDestroy() override;

    bool followsTouches() const override { return listHeight_ > getHeight(); }
    void entryTapped(const std::shared_ptr<ui::ListEntry>&) override {}
    void dragBy(double delta) override;
    void flingBy(int step) override;
    void unselect(ui::ListEntry&) override {}

private:
    const std::vector<std::shared_ptr<LayerItem>>& items() const;
    void selectRow(const std::shared_ptr<LayerRenderer>& row);
    void dropRowsOfGoneItems(const std::vector<std::shared_ptr<LayerItem>>& current);
    /// Moves the content to `y`, kept within the window; says whether it had to be held back.
    bool scrollTo(double y);

    // The strip's own finger.
    bool pressedUnscrollable(const TouchEvent& touch) const;
    void pressStrip(const TouchEvent& touch);
    void moveStrip();
    void releaseStrip();
    void flingStrip();
    void stopStripFling();

    LayerListStyle style_;
    std::shared_ptr<ui::View> container_;
    std::vector<std::shared_ptr<LayerRenderer>> rows_;
    /// The items that have a row. A row holds its item, so no other item can come at the same address meanwhile.
    std::unordered_set<const LayerItem*> shown_;
    std::shared_ptr<LayerRenderer> current_;
    double listHeight_ = 0;
    Scope stroke_{scope()};
    /// Of the strip's stroke, in the list's coordinates, and its fling in pixels a tick.
    bool moving_ = false;
    double previousY_ = 0;
    double strokeTravel_ = 0;
    double flingSpeed_ = 0;
    Duration strokeStart_{};
    Timer fling_{FRAME_PERIOD};
};

/// The strip of layer rows beside the canvas, 205 dp wide and as high as the screen. It slides open and closed;
/// while open, a tap beside it closes it. Other pieces hide and show it as a whole through its visibility.
class LayersPanelView : public ui::PanelView {
public:
    static constexpr double WIDTH = 205;
    static constexpr Duration SLIDE_TIME = std::chrono::milliseconds(400);

    LayersPanelView();

    /// The strip of the open editor; null while none is open.
    static std::shared_ptr<LayersPanelView> instance();

    void rearrange() { list_->rearrange(); }
    void selectLayer(const std::shared_ptr<LayerItem>& item) { list_->select(item); }
    void deselect() { list_->select(nullptr); }
    void selectLayerModel(const std::shared_ptr<document::LayerModel>& model) { list_->selectLayerModel(model); }
    void show();
    void hide();
    void toggle();
    bool expanded() const { return expanded_; }
    void changeOrientation() override;
    /// In portrait the strip ends at `bottom`, the editor's y of the bottom panel's top, so that the panel shows
    /// whole and takes touches while the strip is open. Landscape puts the two on opposite sides.
    void endAt(double bottom);

    LayerOrderListView& list() const { return *list_; }
    const std::shared_ptr<ui::SimpleImageButton>& helpButton() const { return help_; }

protected:
    /// It becomes the `instance`.
    void onBuild() override;
    void onDraw(bool propagate) override;
    void onAdded() override;
    void onDestroy() override;

private:
    void layOut();
    /// Sizes the strip, its list and its cover to `height`.
    void fitTo(double height);
    double openPosition() const;
    double closedPosition() const;
    void slideTo(double position);

    std::shared_ptr<LayerOrderListView> list_;
    std::shared_ptr<Bitmap> background_;
    std::shared_ptr<ui::SimpleImageButton> help_;
    std::shared_ptr<Sprite> cover_;
    bool expanded_ = false;
    std::optional<double> bottom_;
};

/// The strip on the bus. Its removal destroys the strip.
class LayersPanelMediator : public mvc::ViewMediator<LayersPanelView> {
public:
    static constexpr std::string_view NAME = "LayersPanelMediator";

    static constexpr mvc::Notification<> REARRANGE = LAYERS_PANEL_REARRANGE;
    static constexpr mvc::Notification<std::shared_ptr<LayerItem>> SELECT_LAYER{"LayersPanelViewSelectLayer"};
    struct ModelChoice {
        std::shared_ptr<document::LayerModel> model;
    };
    static constexpr mvc::Notification<ModelChoice> SELECT_LAYER_MODEL{"LayersPanelViewSelectLayerModel"};
    static constexpr mvc::Notification<> DESELECT{"LayersPanelViewDeselect"};
    static constexpr mvc::Notification<> TOGGLE{"LayersPanelMediatorTOggle"};
    static constexpr mvc::Notification<> SHOW{"LayersPanelMediatorShow"};
    static constexpr mvc::Notification<> HIDE{"LayersPanelMediatorHide"};

    explicit LayersPanelMediator(std::shared_ptr<LayersPanelView> view) : ViewMediator(NAME, std::move(view)) {}

private:
    void onRegister() override;
    void onRemove() override { view().close(); }
};

}  // namespace varnelt::editor
