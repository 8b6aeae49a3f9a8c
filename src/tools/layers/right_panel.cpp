/*
 * Draws a side panel that enters from the right: a fit toggle on top, the layer order list below
 * it, and a handle that slides the whole panel out and in. The children are made in `onDraw`;
 * `onAdded` then notes the resting place `home_` and starts the first slide. From there each tap
 * on the handle tweens the panel between `home_` and a place further right, and notifications
 * report how far from home it stands.
 */
#include "tools/layers/right_panel.h"

#include "canvas/events/canvas_notifications.h"
#include "context/drawing/draw.h"
#include "mvc/actors.h"
#include "platform/core/arithmetic.h"
#include "platform/display/bitmap.h"
#include "platform/time/tween.h"
#include "ui/buttons/simple_image_button.h"
#include "ui/view/image_view.h"
#include "ui/view/text_view.h"

namespace varnelt::tools {
namespace {

/// The handle's two looks: pushing in while the panel is out, pulling out while it is in.
class PanelHandle : public ui::SimpleButton {
public:
    // Exactly one picture shows at a time. Both are created in `onDraw`, so this must not be
    // called before the handle is drawn.
    void showCollapsed(bool collapsed) {
        contract_->setVisible(!collapsed);
        expand_->setVisible(collapsed);
    }

protected:
    void onDraw(bool propagate) override {
        contract_ = addView(ui::make<ui::ImageView>("editor/panel_handle_contract"));
        expand_ = addView(ui::make<ui::ImageView>("editor/panel_handle_expand"));
        SimpleButton::onDraw(propagate);
        showCollapsed(false);
        fitDummy();
    }

private:
    std::shared_ptr<ui::ImageView> contract_;
    std::shared_ptr<ui::ImageView> expand_;
};

}  // namespace

void FitCanvasView::onDraw(bool propagate) {
    addChild(context::DrawSprite::drawRect({0, 0, double(boundsWidth()), double(boundsHeight())}, COLOR, 1));
    toggle_ = addView(ui::make<ui::SimpleImageButton>("editor/fit-canvas", "editor/fit-canvas-a"));
    PanelView::onDraw(propagate);
    toggle_->setPosition(halve(boundsWidth() - toggle_->getWidth()), halve(boundsHeight() - toggle_->getHeight()));
    listen(*toggle_, ui::InteractiveViewEvent::CLICK, [this] {
        // Flipped before it is used, so the button's look and the notification both carry the new
        // state.
        on_ = !on_;
        toggle_->select(on_);
        sendNotification(FIT_CANVAS, {on_});
    });
}

void LayerOrderView::onDraw(bool propagate) {
    // If the black bitmap cannot be made, an empty one takes its place and the panel is still
    // built.
    addChild(std::make_shared<Bitmap>(BitmapData::opaque(boundsWidth(), boundsHeight(), 0x000000).orEmpty()));
    const auto label = addView(ui::make<ui::TextView>("Layer Order", ui::TextStyle{.size = dp(LABEL_SIZE)}));
    const double top = dp(LABEL_HEIGHT);
    list_ = addView(ui::make<editor::LayerOrderListView>(boundsWidth(), boundsHeight() - top, ROWS));
    PanelView::onDraw(propagate);
    label->rasterize();
    label->setPosition(halve(boundsWidth() - label->getWidth()), halve(top - label->getHeight()));
    // The offset comes from the width of a row, not from that of the list, which spans the panel:
    // with 300 across and rows of 260, the list starts at 20.
    list_->setPosition(halve(boundsWidth() - dp(ROWS.rowWidth)), top);

    list_->sendActions(LAYER_ORDER_ACTIONS);
}

void RightPanelView::onDraw(bool propagate) {
    const double fitHeight = dp(FIT_HEIGHT);
    fit_ = addView(ui::make<FitCanvasView>(boundsWidth(), fitHeight));
    order_ = addView(ui::make<LayerOrderView>(boundsWidth(), boundsHeight() - fitHeight));
    order_->setY(fitHeight);
    handle_ = addView(ui::make<PanelHandle>());
    PanelView::onDraw(propagate);
    listen(*handle_, ui::InteractiveViewEvent::CLICK, [this] { handleTapped(); });
}

void RightPanelView::onAdded() {
    PanelView::onAdded();
    // The place that the parent gave the panel before adding it becomes home. It has to be read
    // before the panel is moved out by its own width for the arrival.
    home_ = x();
    // Mirrored, the handle stands out from the panel's left edge.
    handle_->setScaleX(-1);
    handle_->setY(halve(boundsHeight() - handle_->getHeight()));
    order_->rearrange();
    setX(home_ + boundsWidth());
    // The arrival reports nothing; only slides that a tap starts send notifications.
    slide(home_, ARRIVAL, false);
}

void RightPanelView::handleTapped() {
    collapsed_ = !collapsed_;
    // The cast holds because `onDraw` fills `handle_` with a `PanelHandle`.
    static_cast<PanelHandle&>(*handle_).showCollapsed(collapsed_);
    // The target is reckoned from `home_` and not from the current x, so a tap in the middle of a
    // slide adds no drift. `COLLAPSED` is a share of the width: at 0.5, a panel 200 wide would
    // rest 100 to the right of home.
    slide(collapsed_ ? home_ + COLLAPSED * boundsWidth() : home_, SLIDE, true);
}

void RightPanelView::slide(double to, Duration time, bool reports) {
    TweenOptions options{.ease = Ease::QuadInOut};
    if (reports) {
        // The offset is 0 at home and grows as the panel moves right. It goes out at each step,
        // while the canvas is invalidated once, at the end.
        options.onStep = pending([this] { sendNotification(RIGHT_PANEL_UPDATE_POSITION, {x() - home_}); });
        options.onComplete = pending([this] { sendNotification(canvas::CanvasNotification::INVALIDATE_CANVAS); });
    }
    Tween::to(*this, time, {.x = to}, std::move(options));
}

void RightPanelView::onDestroy() {
    // Cancelled before the base takes the view down, so that no tween goes on moving it.
    Tween::cancel(*this);
    PanelView::onDestroy();
}

namespace {

/// The canvas has no right offset to take the panel's movement.
class LayerOrderUpdatePositionCommand : public mvc::Command {
public:
    void execute(const RightPanelOffset&) {}
};

/// The canvas has no fit state to take the toggle's.
class FitCanvasCommand : public mvc::Command {
public:
    void execute(const FitCanvasState&) {}
};

}  // namespace

void registerRightPanel(mvc::Facade& facade) {
    facade.registerCommand<LayerOrderUpdatePositionCommand>(RIGHT_PANEL_UPDATE_POSITION);
    facade.registerCommand<FitCanvasCommand>(FIT_CANVAS);
}

}  // namespace varnelt::tools
