/*
 * Two shadow editors, one for stamps and one for texts, are built here from the same two panel
 * classes, told apart by a `ShadowEditorKind`. The outer panel owns the buttons and swaps a colour
 * view or an angle view into its content. The angle view turns slider stops and pad moves into
 * notifications, and passes slider values on to its pad so that the preview follows. Opening and
 * closing go through commands which ask the panel host for another panel, so the editors never
 * remove themselves.
 */
#include "tools/shadows/shadow_editor.h"

#include <algorithm>

#include "editor/panels/secondary_menu_mediator.h"
#include "editor/panels/secondary_menu_view.h"
#include "editor/view_models/view_model_map.h"
#include "mvc/actors.h"
#include "platform/core/arithmetic.h"
#include "tools/common/color_panels.h"
#include "tools/shadows/shadow_view_models.h"
#include "ui/buttons/labelled_buttons.h"
#include "ui/layout/line_layout.h"
#include "ui/view/text_view.h"
#include "ui/widgets/slider.h"

namespace varnelt::tools {

using editor::InteractiveViewID;
using editor::MenuPanelView;

namespace {

// Each instantiation is a plain function with the signature of the kind's `colorView` and
// `angleView`, so a kind can name a view class without its panel knowing the type.
template <class V>
std::shared_ptr<ui::View> makeView(double width, double height) {
    return ui::make<V>(width, height);
}

}  // namespace

// The panels keep a reference to their kind, so both kinds must live as long as any panel; at
// namespace scope they do. The values follow the order of the struct's fields.
const ShadowEditorKind STAMP_SHADOW{editor::STAMP_SHADOW_ANGLE_PANEL,
                                    STAMP_SHADOW_PANEL_CLOSE,
                                    InteractiveViewID::STAMPS_SHADOW_INTESITY,
                                    InteractiveViewID::STAMPS_SHADOW_POSITION,
                                    ShadowPad::STAMPS,
                                    makeView<StampShadowColorPanel>,
                                    makeView<StampShadowAnglePanel>};
const ShadowEditorKind TEXT_SHADOW{
    editor::TEXT_SHADOW_ANGLE_PANEL,         TEXT_SHADOW_PANEL_CLOSE, InteractiveViewID::TEXT_SHADOW_INTESITY,
    InteractiveViewID::TEXT_SHADOW_POSITION, ShadowPad::TEXTS,        makeView<TextShadowColorPanel>,
    makeView<TextShadowAnglePanel>};

void ShadowAnglePanel::onDraw(bool propagate) {
    intensity_ = addView(ui::make<ui::Slider>("SHADOW INTENSITY"));
    // Intensity has a model key of its own. Spread and blur have none: `onModelAvailable` fills
    // them from this panel's model.
    intensity_->assignModel(kind_.intensity);
    spread_ = addView(ui::make<ui::Slider>("SHADOW SPREAD"));
    blur_ = addView(ui::make<ui::Slider>("SHADOW BLUR"));
    caption_ = addView(ui::make<ui::TextView>("SHADOW ANGLE", ui::TextStyle{.size = double(toInt(dp(CAPTION_SIZE)))}));
    pad_ = addView(ui::make<ShadowPad>(kind_.pad));
    pad_->assignModel(kind_.position);
    PanelView::onDraw(propagate);
    caption_->rasterize();

    // Each slider first tells the layer's side, then the pad, which would otherwise keep its old
    // preview until a model arrives. The pad's setters raise nothing, so this starts no loop.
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
    // The pad has already moved its shadow when it raises this, so the offset is only passed on.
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
    const double gap = dp(SLIDER_GAP);
    const auto sliders = {intensity_, spread_, blur_};
    if (!context().isLandscape()) {
        // The pad is larger than the host's default panel: it shrinks to fit below its caption, keeping a pixel
        // however low the panel.
        const double room = height - caption_->height() - dp(CAPTION_GAP);
        // The scale never enlarges the pad. With a side of 200, a room of 150 gives 0.75, and a
        // negative room gives 1/200, one pixel. `std::clamp` needs its lower bound to be no higher
        // than 1, hence a side of at least one pixel.
        pad_->setScale(std::clamp(room / pad_->side(), 1 / pad_->side(), 1.0));
        const double padSide = pad_->side() * pad_->scaleX();
        // The three sliders stand side by side, in the room that the pad leaves.
        const double sliderWidth = toInt((width - padSide - dp(COLUMN_INSET) - 4 * gap) / 3);
        for (const auto& slider : sliders) slider->setSliderWidth(std::max(1.0, sliderWidth));
        ui::HLayout row(width - padSide - gap);
        for (const auto& slider : sliders) row.add(slider);
        row.layout();
        row.setPosition(dp(COLUMN_INSET), halve(height - intensity_->getHeight()));
        const double padX = width - padSide;
        // Centred over the pad as scaled, not over its full side.
        caption_->setPosition(padX + halve(padSide - caption_->width()), 0);
        pad_->setPosition(padX, caption_->height() + dp(CAPTION_GAP));
        return;
    }
    // On the turned screen the view is a tall strip: the sliders stand upright side by side, the pad below them.
    for (const auto& slider : sliders)
        slider->setSliderWidth(std::max(1.0, std::min(dp(LANDSCAPE_SLIDER), height / 2)));
    ui::HLayout row(width, false, true);
    for (const auto& slider : sliders) row.add(slider);
    row.layout();
    row.setY(gap);
    // Where the caption starts. It reads the slider's height, so the slider lengths must be set
    // before; a gap of 20 and a height of 200 give 240.
    const double below = gap + intensity_->getHeight() + gap;
    caption_->setPosition(halve(width - caption_->width()), below);
    // The pad is square, so the tighter direction decides. A width of 320 with gaps of 4 allows
    // 312, but a height of 480 less 240, a caption of 20 and a gap of 20 allows 200.
    const double room = std::min(width - 2 * dp(CAPTION_GAP), height - below - caption_->height() - gap);
    pad_->setScale(std::clamp(room / pad_->side(), 1 / pad_->side(), 1.0));
    const double padSide = pad_->side() * pad_->scaleX();
    pad_->setPosition(halve(width - padSide), below + caption_->height() + dp(CAPTION_GAP));
}

void ShadowAnglePanel::onModelAvailable() {
    const auto values = model<ShadowViewModel>();
    if (!values) return;
    blur_->setPercent(values->blur);
    spread_->setPercent(values->spread);
    pad_->setOffset(values->position);
    pad_->setBlur(values->blur);
    pad_->setSpread(values->spread);
    // The builders leave the model's own alpha unset, so the pad takes its opacity from the
    // intensity slider, as it stands at this moment.
    pad_->setShadowAlpha(intensity_->percent());
}

void ShadowPanel::onDraw(bool propagate) {
    // Buttons and views share one parent, so a single rotation in `layOut` turns them all.
    content_ = addView(ui::make<ui::View>());
    color_ = content_->addView(ui::make<ui::RegularButton>("COLOR"));
    shadow_ = content_->addView(ui::make<ui::RegularButton>("SHADOW"));
    close_ = content_->addView(ui::make<ui::RegularButton>("CLOSE"));
    PanelView::onDraw(propagate);
    listen(*color_, ui::InteractiveViewEvent::CLICK, [this] { showPanel(COLOR); });
    listen(*shadow_, ui::InteractiveViewEvent::CLICK, [this] { showPanel(SHAODW); });
    listen(*close_, ui::InteractiveViewEvent::CLICK, [this] { sendNotification(kind_.close); });
}

void ShadowPanel::onAdded() {
    PanelView::onAdded();
    layOut();
    // On the first adding `current_` is still `NONE`, so `layOut` places just the buttons and this
    // call builds the first view.
    showPanel(SHAODW);
}

void ShadowPanel::changeOrientation() {
    PanelView::changeOrientation();
    // `layOut` uses the buttons that `onDraw` makes, so a turn before drawing has to be ignored;
    // `onAdded` lays out later.
    if (isDrawn()) layOut();
}

ShadowPanel::Frame ShadowPanel::frame() const {
    if (!context().isLandscape()) return {double(boundsWidth()), double(boundsHeight())};
    // Width and height change places: bounds of 800 by 200 become a frame of 200 by 800.
    return {double(boundsHeight()), double(boundsWidth())};
}

void ShadowPanel::layOut() {
    const Frame upright = frame();
    if (!context().isLandscape()) {
        content_->setRotation(0);
        // Negative, so the buttons lie above the panel's top: a button 40 high with a distance of
        // 30 stands at -70. The two toggle buttons share one place because `showPanel` hides one
        // of them.
        const double y = -color_->getHeight() - dp(ABOVE);
        color_->setPosition(dp(BUTTON_INSET), y);
        shadow_->setPosition(dp(BUTTON_INSET), y);
        close_->setPosition(upright.width - close_->getWidth() - dp(BUTTON_INSET), y);
    } else {
        // The host lies along the right edge of the screen: the content stands upright in it, laid out from the far
        // end, and the buttons wait beside it, the toggle at the top and CLOSE at the bottom.
        content_->setRotation(90);
        const double x = -color_->getWidth() - dp(ABOVE);
        color_->setPosition(x, dp(BUTTON_INSET));
        shadow_->setPosition(x, dp(BUTTON_INSET));
        close_->setPosition(x, upright.height - close_->getHeight() - dp(BUTTON_INSET));
    }
    // A view gets its size when it is built, so a changed frame needs a new one.
    if (current_ != NONE) showPanel(current_);
}

void ShadowPanel::showPanel(int id) {
    if (view_) content_->removeView(*view_);
    view_.reset();
    // `NONE` empties the panel but leaves `current_` alone, so the next `layOut` brings the last
    // view back.
    if (id != NONE) current_ = id;
    const bool landscape = context().isLandscape();
    const Frame upright = frame();
    if (id == COLOR) {
        color_->setVisible(false);
        shadow_->setVisible(true);
        view_ = kind_.colorView(upright.width, upright.height);
    } else if (id == SHAODW) {
        color_->setVisible(true);
        shadow_->setVisible(false);
        // In portrait a frame of 800 gives a view of 740, which starts at 20 and so leaves 40 free
        // on the right.
        const double width = landscape ? upright.width : upright.width - dp(NARROWER);
        auto angle = kind_.angleView(width, upright.height);
        // This model brings blur, spread and offset; the intensity slider and the pad are given
        // theirs inside the view.
        angle->assignModel(kind_.position);
        view_ = angle;
    }
    if (!view_) return;
    if (!landscape) view_->setX(dp(VIEW_INSET));
    content_->addView(view_);
}

namespace {

/// Shows a panel of the bottom panel host.
template <int Panel>
class SelectPanelCommand : public mvc::Command {
public:
    void execute() { sendNotification(editor::SecondaryMenuMediator::SELECT_PANEL, {Panel}); }
};

class StampEditShadowCommand final : public SelectPanelCommand<MenuPanelView::EDIT_STAMP_SHADOW> {};
class StampShadowCloseCommand final : public SelectPanelCommand<MenuPanelView::EDIT_STAMP> {};
class TextEditShadowCommand final : public SelectPanelCommand<MenuPanelView::EDIT_TEXT_SHADOW> {};
class TextShadowCloseCommand final : public SelectPanelCommand<MenuPanelView::EDIT_TEXT> {};

}  // namespace

// A further kind of editor needs all of its parts here: the offered panel, its view models, and a
// command each for opening and closing.
void registerShadowEditors(mvc::Facade& facade) {
    editor::offerPanel<StampShadowPanel>(MenuPanelView::EDIT_STAMP_SHADOW);
    editor::offerPanel<TextShadowPanel>(MenuPanelView::EDIT_TEXT_SHADOW);
    offerShadowViewModels();
    facade.registerCommand<StampEditShadowCommand>(EDIT_STAMP_PANEL_SHADOW);
    facade.registerCommand<StampShadowCloseCommand>(STAMP_SHADOW_PANEL_CLOSE);
    facade.registerCommand<TextEditShadowCommand>(EDIT_TEXT_PANEL_SHADOW);
    facade.registerCommand<TextShadowCloseCommand>(TEXT_SHADOW_PANEL_CLOSE);
}

}  // namespace varnelt::tools
