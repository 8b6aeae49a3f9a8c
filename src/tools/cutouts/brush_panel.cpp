/*
 * Lets the user set the brush that erases or restores parts of a cutout: its mode, size, feather
 * and colour. While a slider is dragged only the preview follows; on release a notification goes
 * to a command, which writes the value into the cutout's drawing model and then tells the canvas.
 * When drawn, the panel reads its starting values back from that model. `registerBrush` connects
 * the commands and offers the panels, and has to run before the notifications can have an effect.
 */
#include "tools/cutouts/brush_panel.h"

#include <algorithm>
#include <cmath>

#include "canvas/events/canvas_notifications.h"
#include "canvas/layers/cutout_layer.h"
#include "context/analytics.h"
#include "context/context.h"
#include "document/layers/stamp_layer_model.h"
#include "mvc/actors.h"
#include "platform/core/arithmetic.h"
#include "platform/display/bitmap.h"
#include "platform/display/sprite.h"
#include "tools/common/color_panels.h"
#include "tools/cutouts/cutout_steps.h"
#include "ui/buttons/icon_buttons.h"
#include "ui/buttons/labelled_buttons.h"
#include "ui/view/image_view.h"
#include "ui/widgets/slider.h"

namespace varnelt::tools {
namespace {

using canvas::CanvasNotification;

// dp.
constexpr double PREVIEW_SIDE = 130;
constexpr double SMALL_PREVIEW_SIDE = 116;
constexpr double SMALLEST_RADIUS = 5;
constexpr double RADIUS_RANGE = 35;
constexpr double MOST_BLUR = 30;
constexpr double BUTTON_GAP = 10;
constexpr double SLIDER_ROOM = 80;
constexpr double SLIDER_INSET = 40;
constexpr double LANDSCAPE_EDGE = 10;
constexpr double POPUP_OFFSET = 15;
constexpr double CLOSE_RISE = 30;
constexpr double CLOSE_INSET = 10;

// Points into the current cutout's model, and is null when there is none. The commands look it up
// each time they run and do nothing without it.
document::DrawingModel* brushOf(mvc::Facade& facade) {
    const auto cutout = currentCutout(facade);
    return cutout ? &cutout->cutoutModel()->drawingModel : nullptr;
}

// Serves both mode notifications; `sentAs` tells which one started it, and anything but the erase
// one reveals.
class CutoutDrawingModeCommand : public mvc::Command {
public:
    void execute() {
        sendNotification(sentAs(CUTOUT_PANEL_ERASE) ? CanvasNotification::CUTOUT_EDIT_ERASE
                                                    : CanvasNotification::CUTOUT_EDIT_REVEAL);
    }
};

class CutoutBrushSizeCommand : public mvc::Command {
public:
    void execute(double fraction) {
        auto* brush = brushOf(facade());
        if (!brush) return;
        brush->setSizePercent(fraction);
        // Carries no value, so the model has to be written first.
        sendNotification(CanvasNotification::CUTOUT_BRUSH_UPDATE);
    }
};

class CutoutBrushFeatherCommand : public mvc::Command {
public:
    void execute(double fraction) {
        auto* brush = brushOf(facade());
        if (!brush) return;
        brush->setFeatherPercent(fraction);
        sendNotification(CanvasNotification::CUTOUT_FEATHER_UPDATE);
    }
};

class CutoutBrushColorCommand : public mvc::Command {
public:
    void execute(const BrushColor& choice) {
        auto* brush = brushOf(facade());
        if (!brush) return;
        brush->color = choice.color;
        // A new colour is announced with the same notification as a new size.
        sendNotification(CanvasNotification::CUTOUT_BRUSH_UPDATE);
    }
};

double previewSide() {
    return dp(context::Context::instance().smallPhone() ? SMALL_PREVIEW_SIDE : PREVIEW_SIDE);
}

}  // namespace

void BrushPreviewView::onDraw(bool propagate) {
    const double side = previewSide();
    background_ = addView(ui::make<ui::ImageView>("editor/stamp-background"));
    background_->setFillWidth(true);
    background_->setFillHeight(true);
    background_->setBounds(side, side);
    // Added after the background so that it lies on top, and made before `applyBlur`, which does
    // nothing without it.
    shown_ = std::make_shared<Bitmap>(BitmapData{}, true);
    addChild(shown_);
    SimpleButton::onDraw(propagate);
    radius_ = roundHalfUp(dp(SMALLEST_RADIUS));
    drawCircle();
    applyBlur();
}

void BrushPreviewView::setSize(double fraction) {
    // The radius runs from 5 dp at fraction 0 to 40 dp at 1. At one pixel per dp, 0.5 gives 22.5,
    // which becomes 23.
    radius_ = roundHalfUp(dp(SMALLEST_RADIUS) + dp(RADIUS_RANGE) * fraction);
    drawCircle();
    applyBlur();
}

void BrushPreviewView::setFeather(double fraction) {
    // The circle need not be redrawn: `applyBlur` starts from the sharp `circle_` each time, so
    // changes of feather do not pile up.
    blur_.blurX = blur_.blurY = dp(MOST_BLUR) * fraction;
    applyBlur();
}

void BrushPreviewView::setColor(Color color) {
    color_ = color;
    // Both bitmaps are tinted in place: `brush_` for what is shown now, `circle_` for the next
    // blur. `color_` serves the next redraw.
    circle_.colorTransform(ColorTransform::tint(color));
    brush_.colorTransform(ColorTransform::tint(color));
}

void BrushPreviewView::drawCircle() {
    circle_.dispose();
    // At least one pixel, so that a radius of 0 does not ask for an empty bitmap.
    const int side = std::max(1, 2 * radius_);
    circle_ = BitmapData::transparent(side, side).orEmpty();
    Shape disc;
    disc.graphics().drawCircle({side / 2.0, side / 2.0}, radius_, SolidPaint{color_, 1});
    circle_.draw(disc);
}

void BrushPreviewView::applyBlur() {
    if (!shown_) return;
    // Blurring spreads beyond the circle, so the target is enlarged and the circle shifted into
    // it. If a 40-pixel square grows by 10 on each side, `reach` starts at -10 and is 60 wide, and
    // the circle is drawn at 10.
    const Rect reach = blur_.grow(circle_.rect());
    brush_.dispose();
    brush_ = BitmapData::transparent(std::max(1.0, reach.width), std::max(1.0, reach.height)).orEmpty();
    brush_.applyFilter(circle_, circle_.rect(), {-reach.x, -reach.y}, blur_);
    shown_->setBitmapData(brush_);
    const double side = previewSide();
    // Centred by the blurred size, so the circle stays in the middle as the feather grows.
    shown_->setPosition(halve(side - brush_.width()), halve(side - brush_.height()));
}

void BrushPreviewView::onDestroy() {
    circle_.dispose();
    brush_.dispose();
    SimpleButton::onDestroy();
}

void CutoutPanel::onDraw(bool propagate) {
    setName("CutoutPanel");
    container_ = addView(ui::make<ui::View>());
    restore_ = container_->addView(ui::make<ui::SmallIconButton>("RESTORE", ""));
    erase_ = container_->addView(ui::make<ui::SmallIconButton>("ERASE", ""));
    group_.add(restore_);
    group_.add(erase_);
    listen(group_, ui::InteractiveGroupEvent::SELECT, [this](const ui::InteractiveGroup::Member& chosen) {
        sendNotification(chosen == erase_ ? CUTOUT_PANEL_ERASE : CUTOUT_PANEL_REVEAL);
    });

    preview_ = container_->addView(ui::make<BrushPreviewView>());
    listen(*preview_, ui::InteractiveViewEvent::CLICK, [this] { openColors(); });

    // The 80 dp are two insets of 40: one between the buttons and the sliders, one between the
    // sliders and the preview.
    const double length = panelWidth() - (previewSide() + restore_->getWidth() + dp(SLIDER_ROOM));
    feather_ = container_->addView(ui::make<ui::Slider>("FEATHER", "FEATHER", length));
    size_ = container_->addView(ui::make<ui::Slider>("BRUSH SIZE", "SIZE", length));
    for (const auto& slider : {feather_, size_}) slider->setLabelAlign(ui::Slider::LabelAlign::Right);
    // Dragging changes only the preview; the model and the canvas get the value once, at `STOP`.
    listen(*feather_, ui::SliderEvent::UPDATE, [this](double value) { preview_->setFeather(value); });
    listen(*size_, ui::SliderEvent::UPDATE, [this](double value) { preview_->setSize(value); });
    listen(*feather_, ui::SliderEvent::STOP,
           [this](double value) { sendNotification(CUTOUT_PANEL_BRUSH_FEATHER, value); });
    listen(*size_, ui::SliderEvent::STOP, [this](double value) { sendNotification(CUTOUT_PANEL_BRUSH_SIZE, value); });
    PanelView::onDraw(propagate);

    // What the brush of the cutout on the canvas is now; a size before the first colour.
    if (const auto* brush = brushOf(context().facade())) {
        // The preview's own `onDraw` resets the radius to the smallest, so the brush's values have
        // to be set after it.
        size_->setPercent(brush->sizePercent());
        feather_->setPercent(brush->featherPercent());
        preview_->setSize(brush->sizePercent());
        preview_->setFeather(brush->featherPercent());
        preview_->setColor(brush->color);
    }
}

void CutoutPanel::onAdded() {
    PanelView::onAdded();
    layOut();
    // Erase is marked again each time the panel is added, whatever was chosen before.
    selectErase();
}

void CutoutPanel::selectErase() {
    group_.quietSelect(erase_);
}

void CutoutPanel::layOut() {
    const double width = panelWidth();
    const double height = panelHeight();
    const double gap = dp(BUTTON_GAP);
    const double side = previewSide();
    const double buttons = restore_->getHeight() + gap + erase_->getHeight();
    if (context().isLandscape()) {
        // Turned upright: the panel's length runs down the container's y, its height across its x.
        container_->setRotation(90);
        preview_->setPosition(halve(height - side), 0);
        // The buttons are stacked against the far end. With a width of 600, buttons 60 high and a
        // gap of 10, restore starts at 470 and erase at 540.
        restore_->setPosition(halve(height - restore_->getWidth()), toInt(width - buttons));
        erase_->setPosition(halve(height - erase_->getWidth()), toInt(width - erase_->getHeight()));
        const double start = toInt(side + dp(SLIDER_INSET));
        feather_->setPosition(toInt(dp(LANDSCAPE_EDGE)), start);
        // The right edge of this slider lies 10 dp past the panel's height, while the feather
        // slider starts 10 dp inside the opposite edge.
        size_->setPosition(toInt(height + dp(LANDSCAPE_EDGE) - size_->getWidth()), start);
        return;
    }
    container_->setRotation(0);
    restore_->setPosition(0, halve(height - buttons));
    // Reads the y just given to `restore_`, so that button has to be placed first.
    erase_->setPosition(0, toInt(restore_->y() + restore_->getHeight() + gap));
    preview_->setPosition(toInt(width - side), halve(height - side));
    const double left = toInt(restore_->getWidth() + dp(SLIDER_INSET));
    feather_->setPosition(left, 0);
    size_->setPosition(left, toInt(height - size_->height()));
}

void CutoutPanel::openColors() {
    context::TA::event("editor", "cutout button", "edit color");
    // One picker at a time; the tap is still reported when it is already open.
    if (colors_) return;
    const auto* brush = brushOf(context().facade());
    colors_ = container_->addView(ui::make<CutoutColorPanel>(brush ? brush->color : 0x56F0FF));
    listen(*colors_, editor::ModalPanel::CLOSE, [this] { closeColors(); });
    const auto& context = this->context();
    const double offset = dp(POPUP_OFFSET);
    if (context.isLandscape()) {
        // The picker's far edge ends 15 dp past the panel. Along the other axis it starts half the
        // difference between screen and panel earlier.
        colors_->setPosition(offset - (colors_->getWidth() - panelHeight()),
                             -double(toInt(context.stageHeight() - panelWidth()) >> 1));
    } else {
        colors_->setPosition(-double(toInt(context.stageWidth() - panelWidth()) >> 1),
                             offset - (colors_->getHeight() - panelHeight()));
    }
}

void CutoutPanel::closeColors() {
    if (!colors_) return;
    unlisten(*colors_);
    // `colors_` is emptied here, which lets `openColors` make a new picker.
    container_->removeView(*std::exchange(colors_, nullptr));
    // The preview takes its colour from the model when the picker closes, not at each pick.
    if (const auto* brush = brushOf(context().facade())) preview_->setColor(brush->color);
}

void CutoutEditColor::onDraw(bool propagate) {
    colors_ = addView(ui::make<SingleColorPanel>(panelWidth(), panelHeight()));
    // Sends notifications of its own, which none of the commands in `registerBrush` answer.
    listen(*colors_, ColorViewEvent::COLOR_CHANGE,
           [this](const ColorChoice& choice) { sendNotification(CUTOUT_EDIT_COLOR_CHANGE, {choice.color}); });
    close_ = addView(ui::make<ui::RegularButton>("CLOSE"));
    listen(*close_, ui::InteractiveViewEvent::CLICK, [this] { sendNotification(CUTOUT_EDIT_COLOR_CLOSE); });
    PanelView::onDraw(propagate);
}

void CutoutEditColor::onAdded() {
    PanelView::onAdded();
    const double left = context().isLandscape() ? dp(CLOSE_INSET) : panelWidth() - close_->getWidth() - dp(CLOSE_INSET);
    // The button stands above the panel, hence the negative y: 40 high with a rise of 30, it
    // starts at -70 and ends 30 above the top edge.
    close_->setPosition(toInt(left), -toInt(dp(CLOSE_RISE)) - close_->getHeight());
}

void registerBrush(mvc::Facade& facade) {
    // The same command is registered under both names, since it tells them apart when it runs.
    facade.registerCommand<CutoutDrawingModeCommand>(CUTOUT_PANEL_ERASE);
    facade.registerCommand<CutoutDrawingModeCommand>(CUTOUT_PANEL_REVEAL);
    facade.registerCommand<CutoutBrushSizeCommand>(CUTOUT_PANEL_BRUSH_SIZE);
    facade.registerCommand<CutoutBrushFeatherCommand>(CUTOUT_PANEL_BRUSH_FEATHER);
    facade.registerCommand<CutoutBrushColorCommand>(CUTOUT_COLOR_PANEL_COLOR_CHANGE);
    editor::offerPanel<CutoutPanel>(editor::MenuPanelView::CUTOUT);
    editor::offerPanel<CutoutEditColor>(editor::MenuPanelView::CUTOUT_EDIT_COLOR);
}

}  // namespace varnelt::tools
