#include "tools/shadows/shadow_editor.h"

#include <algorithm>

#include "editor/panels/secondary_menu_mediator.h"
#include "editor/panels/secondary_menu_view.h"
#include "editor/view_models/view_model_map.h"
#include "mvc/actors.h"
#include "platform/core/arithmetic.h"
#include "tools/shadows/shadow_view_models.h"
#include "ui/buttons/labelled_buttons.h"
#include "ui/layout/line_layout.h"
#include "ui/view/text_view.h"
#include "ui/widgets/slider.h"

namespace varnelt::tools {

using editor::InteractiveViewID;
using editor::MenuPanelView;

const ShadowEditorKind STAMP_SHADOW{editor::STAMP_SHADOW_ANGLE_PANEL, STAMP_SHADOW_PANEL_CLOSE,
                                    InteractiveViewID::STAMPS_SHADOW_INTESITY,
                                    InteractiveViewID::STAMPS_SHADOW_POSITION, ShadowPad::STAMPS};
const ShadowEditorKind TEXT_SHADOW{editor::TEXT_SHADOW_ANGLE_PANEL, TEXT_SHADOW_PANEL_CLOSE,
                                   InteractiveViewID::TEXT_SHADOW_INTESITY, InteractiveViewID::TEXT_SHADOW_POSITION,
                                   ShadowPad::TEXTS};

void ShadowAnglePanel::onDraw(bool propagate) {
    intensity_ = addView(ui::make<ui::Slider>("SHADOW INTENSITY"));
    intensity_->assignModel(kind_.intensity);
    spread_ = addView(ui::make<ui::Slider>("SHADOW SPREAD"));
    blur_ = addView(ui::make<ui::Slider>("SHADOW BLUR"));
    caption_ = addView(ui::make<ui::TextView>("SHADOW ANGLE", ui::TextStyle{.size = double(toInt(dp(CAPTION_SIZE)))}));
    pad_ = addView(ui::make<ShadowPad>(kind_.pad));
    pad_->assignModel(kind_.position);
    PanelView::onDraw(propagate);
    caption_->rasterize();

    listen(*intensity_, ui::SliderEvent::STOP, [this](double value) {
        sendNotification(kind_.changes.alpha, value);
        pad_->setShadowAlpha(value);
    });
    listen(*spread_, ui::SliderEvent::STOP, [this](double value) {
        sendNotification(kind_.changes.spread, value);
        pad_->setSpread(value);
    });
    listen(*blur_, ui::SliderEvent::STOP, [this](double value) {
        sendNotification(kind_.changes.blur, value);
        pad_->setBlur(value);
    });
    listen(*pad_, ShadowPreviewEvent::POSITION, [this](const ShadowPreviewEvent::Body& offset) {
        sendNotification(kind_.changes.position, Point{offset.x, offset.y});
    });
}

void ShadowAnglePanel::onAdded() {
    PanelView::onAdded();
    layOut();
}

void ShadowAnglePanel::layOut() {
    const double width = boundsWidth();
    const double height = boundsHeight();
    // The pad is larger than the host's default panel: it shrinks to fit below its caption.
    const double captionHeight = context().isLandscape() ? caption_->width() : caption_->height();
    const double room = height - captionHeight - dp(CAPTION_GAP);
    pad_->setScale(std::min(1.0, room / pad_->side()));
    const double padSide = pad_->side() * pad_->scaleX();
    // The three sliders stand side by side, in the room that the pad leaves.
    if (!context().isLandscape()) {
        const double sliderWidth = std::max(1.0, double(toInt((width - padSide - dp(COLUMN_INSET) - 4 * dp(SLIDER_GAP)) / 3)));
        for (const auto& slider : {intensity_, spread_, blur_}) slider->setSliderWidth(sliderWidth);
        ui::HLayout sliders(width - padSide - dp(SLIDER_GAP));
        for (const auto& slider : {intensity_, spread_, blur_}) sliders.add(slider);
        sliders.layout();
        sliders.setPosition(dp(COLUMN_INSET), halve(height - intensity_->getHeight()));
        const double padX = width - padSide;
        caption_->setPosition(padX + halve(padSide - caption_->width()), 0);
        pad_->setPosition(padX, captionHeight + dp(CAPTION_GAP));
        return;
    }
    // Upright on the turned screen, the sliders stand across the panel.
    for (const auto& slider : {intensity_, spread_, blur_}) slider->setSliderWidth(height - 2 * dp(SLIDER_GAP));
    ui::HLayout sliders(width - padSide - caption_->width() - 3 * dp(LANDSCAPE_INSET));
    for (const auto& slider : {intensity_, spread_, blur_}) sliders.add(slider);
    sliders.layout();
    sliders.setPosition(dp(LANDSCAPE_INSET), dp(SLIDER_GAP));
    // Turned by a quarter, each lies to the left of its origin.
    caption_->setRotation(90);
    pad_->setRotation(90);
    caption_->setPosition(width, halve(height - caption_->height()));
    pad_->setPosition(width - caption_->width() - dp(CAPTION_GAP), halve(height - padSide));
}

void ShadowAnglePanel::onModelAvailable() {
    const auto values = model<ShadowViewModel>();
    if (!values) return;
    blur_->setPercent(values->blur);
    spread_->setPercent(values->spread);
    pad_->setOffset(values->position);
    pad_->setBlur(values->blur);
    pad_->setSpread(values->spread);
    pad_->setShadowAlpha(intensity_->percent());
}

void ShadowPanel::onDraw(bool propagate) {
    color_ = addView(ui::make<ui::RegularButton>("COLOR"));
    shadow_ = addView(ui::make<ui::RegularButton>("SHADOW"));
    close_ = addView(ui::make<ui::RegularButton>("CLOSE"));
    PanelView::onDraw(propagate);
    listen(*color_, ui::InteractiveViewEvent::CLICK, [this] { showPanel(COLOR); });
    listen(*shadow_, ui::InteractiveViewEvent::CLICK, [this] { showPanel(SHAODW); });
    listen(*close_, ui::InteractiveViewEvent::CLICK, [this] { sendNotification(kind_.close); });
}

void ShadowPanel::onAdded() {
    PanelView::onAdded();
    layOut();
    showPanel(SHAODW);
}

void ShadowPanel::changeOrientation() {
    PanelView::changeOrientation();
    if (isDrawn()) layOut();
}

void ShadowPanel::layOut() {
    const double y = -color_->getHeight() - dp(ABOVE);
    color_->setPosition(dp(BUTTON_INSET), y);
    shadow_->setPosition(dp(BUTTON_INSET), y);
    close_->setPosition(boundsWidth() - close_->getWidth() - dp(BUTTON_INSET), y);
    if (current_ != NONE) showPanel(current_);
}

void ShadowPanel::showPanel(int id) {
    if (view_) removeView(*view_);
    view_.reset();
    if (id != NONE) current_ = id;
    const bool landscape = context().isLandscape();
    if (id == COLOR) {
        color_->setVisible(false);
        shadow_->setVisible(true);
        // The colour view is the shared colour panel without patterns, which is not part of the editor yet.
    } else if (id == SHAODW) {
        color_->setVisible(true);
        shadow_->setVisible(false);
        const double width = landscape ? boundsWidth() : boundsWidth() - dp(NARROWER);
        auto angle = ui::make<ShadowAnglePanel>(width, boundsHeight(), kind_);
        angle->assignModel(kind_.position);
        view_ = angle;
    }
    if (!view_) return;
    if (!landscape) view_->setX(dp(VIEW_INSET));
    addView(view_);
}

namespace {

/// Shows a panel of the bottom panel host.
template <int Panel>
class SelectPanelCommand : public mvc::Command {
public:
    void execute() { sendNotification(editor::SecondaryMenuMediator::SELECT_PANEL, {Panel}); }
};

}  // namespace

void registerShadowEditors(mvc::Facade& facade) {
    editor::offerPanel<StampShadowPanel>(MenuPanelView::EDIT_STAMP_SHADOW);
    editor::offerPanel<TextShadowPanel>(MenuPanelView::EDIT_TEXT_SHADOW);
    offerShadowViewModels();
    facade.registerCommand<SelectPanelCommand<MenuPanelView::EDIT_STAMP_SHADOW>>(EDIT_STAMP_PANEL_SHADOW);
    facade.registerCommand<SelectPanelCommand<MenuPanelView::EDIT_STAMP>>(STAMP_SHADOW_PANEL_CLOSE);
    facade.registerCommand<SelectPanelCommand<MenuPanelView::EDIT_TEXT_SHADOW>>(EDIT_TEXT_PANEL_SHADOW);
    facade.registerCommand<SelectPanelCommand<MenuPanelView::EDIT_TEXT>>(TEXT_SHADOW_PANEL_CLOSE);
}

}  // namespace varnelt::tools
