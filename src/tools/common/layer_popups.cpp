/*
 * Pop-ups for the tint and the opacity of the selected layer. The base sizes itself to span the
 * screen and remembers, when drawn, which layer was selected; the subclasses add a colour map or a
 * slider and send its values as notifications. Each value is checked against the current selection
 * before it is sent, so a pop-up left open does not change another layer.
 */
#include "tools/common/layer_popups.h"

#include <algorithm>

#include "document/layers/frame_layer_model.h"
#include "document/layers/stamp_layer_model.h"
#include "document/template_proxy.h"
#include "editor/panels/secondary_menu_view.h"
#include "editor/properties/layer_properties.h"
#include "platform/core/arithmetic.h"
#include "tools/common/color_panels.h"
#include "ui/view/static_view.h"
#include "ui/widgets/slider.h"

namespace varnelt::tools {
namespace {

using editor::SecondaryMenuView;

/// dp.
constexpr double TINT_THICKNESS = 300;
constexpr double ALPHA_THICKNESS = 160;
constexpr double SLIDER_LENGTH = 500;

// A free function on the shared context, because the constructor needs the size before its base
// exists.
Size popupSize(double thickness) {
    const auto& context = context::Context::instance();
    if (context.isLandscape()) return {dp(thickness), double(context.stageHeight())};
    return {double(context.stageWidth()), dp(thickness)};
}

std::shared_ptr<document::TemplateProxy> store() {
    return context::Context::instance().facade().retrieveProxy<document::TemplateProxy>();
}

}  // namespace

LayerPopup::LayerPopup(double thickness)
    : ModalPanel(popupSize(thickness).width, popupSize(thickness).height),
      landscape_(context::Context::instance().isLandscape()) {}

void LayerPopup::onDraw(bool propagate) {
    // Held weakly, so an open pop-up does not keep a deleted layer alive.
    if (const auto documents = store()) layer_ = documents->selectedModel();
    // The strip lies under the pop-up itself, in both orientations.
    background_->sprite().graphics().clear();
    background_->sprite().graphics().drawRect({0, 0, double(boundsWidth()), double(boundsHeight())},
                                              SolidPaint{BACKGROUND, 1});
    ModalPanel::onDraw(propagate);
}

std::shared_ptr<document::LayerModel> LayerPopup::editedLayer() const {
    const auto layer = layer_.lock();
    const auto documents = store();
    // The layer must still exist and be the selected one. Selecting it again makes the pop-up work
    // again.
    return layer && documents && documents->selectedModel() == layer ? layer : nullptr;
}

StampColorPanel::StampColorPanel(std::optional<Color> tint) : LayerPopup(TINT_THICKNESS), tint_(tint) {}

void StampColorPanel::onDraw(bool propagate) {
    LayerPopup::onDraw(propagate);
    const double offset = 4 * SecondaryMenuView::menuOffset();
    // Across the screen the map is no wider than the panels; turned, it runs the whole length of the pop-up.
    const double mapWidth =
        landscape() ? getHeight() - offset : std::min(SecondaryMenuView::menuWidth(), getWidth() - offset);
    // The map is built unturned, so in landscape its width runs along the pop-up's height and the
    // two limits change places.
    const double mapHeight =
        landscape() ? std::min(SecondaryMenuView::menuWidth(), getWidth() - offset) : getHeight() - offset;
    colorPanel_ = addView(ui::make<SingleColorPanel>(mapWidth, mapHeight));
    listen(*colorPanel_, ColorViewEvent::COLOR_CHANGE, [this](const ColorChoice& choice) { picked(choice.color); });
    if (tint_) colorPanel_->setColor(*tint_);
    const double width = colorPanel_->getWidth();
    const double height = colorPanel_->getHeight();
    if (landscape()) {
        colorPanel_->setRotation(-90);
        // Turned by -90 degrees, the map extends upwards from its position, so y is its lower end.
        // A map 900 long in a pop-up 1000 high is put at 950 and covers 50 to 950.
        colorPanel_->setPosition(toInt(getWidth() - height) >> 1, getHeight() - (toInt(getHeight() - width) >> 1));
    } else {
        colorPanel_->setPosition(toInt(getWidth() - width) >> 1, toInt(getHeight() - height) >> 1);
    }
}

void StampColorPanel::picked(Color color) {
    if (editedLayer()) sendNotification(editor::STAMP_COLOR_PANEL_COLOR_CHANGE, {color});
}

LayerAlphaPanel::LayerAlphaPanel(Kind kind) : LayerPopup(ALPHA_THICKNESS), kind_(kind) {}

void LayerAlphaPanel::onDraw(bool propagate) {
    LayerPopup::onDraw(propagate);
    slider_ = addView(ui::make<ui::Slider>("LAYER OPACITY", "OPACITY", double(toInt(dp(SLIDER_LENGTH)))));
    // Shared by drag and release. The kind is checked as well as the selection, so a layer that
    // `edits` refuses gets no update.
    const auto send = [this](double value) {
        if (const auto layer = editedLayer(); layer && kind_.edits(*layer)) sendNotification(kind_.update, value);
    };
    listen(*slider_, ui::SliderEvent::UPDATE, send);
    listen(*slider_, ui::SliderEvent::STOP, send);
    // Without a matching layer the slider stays at its own starting value.
    if (const auto layer = editedLayer(); layer && kind_.edits(*layer)) slider_->setPercent(layer->alpha);
    const double height = kind_.byLayoutHeight ? slider_->getHeight() : slider_->height();
    slider_->setPosition(toInt(getWidth() - slider_->getWidth()) >> 1, toInt(getHeight() - height) >> 1);
}

// `edits` is a plain function pointer, so this lambda can capture nothing. The cast also accepts
// models derived from `StampLayerModel`.
StampAlphaPanel::StampAlphaPanel()
    : LayerAlphaPanel({editor::STAMP_ALPHA_PANEL_UPDATE, [](const document::LayerModel& layer) {
                           return dynamic_cast<const document::StampLayerModel*>(&layer) != nullptr;
                       }}) {}

// The final `true` sets `byLayoutHeight`, so this slider is centred by `getHeight()`.
FrameAlphaPanel::FrameAlphaPanel()
    : LayerAlphaPanel({editor::FRAME_ALPHA_PANEL_UPDATE,
                       [](const document::LayerModel& layer) {
                           return dynamic_cast<const document::FrameLayerModel*>(&layer) != nullptr;
                       },
                       true}) {}

}  // namespace varnelt::tools
