#include "editor/masks/face_panel.h"

#include "context/context.h"
#include "document/layers/mask_layer_model.h"
#include "document/template_proxy.h"
#include "platform/core/arithmetic.h"
#include "ui/buttons/simple_image_button.h"
#include "ui/view/text_view.h"

namespace varnelt::editor {
namespace {

constexpr double HINT_SIZE = 22;   ///< dp
constexpr double HINT_MARGIN = 6;  ///< dp
constexpr const char* PORTRAIT_HINT = "PRESS AND HOLD THE IMAGE\nON THE CANVAS TO EDIT";
constexpr const char* LANDSCAPE_HINT = "DOUBLE-TAP MASK\nTO ADD IMAGE\nUSE CORNER ANCHORS\nTO SIZE/ROTATE";

}  // namespace

void FacePanel::onDraw(bool propagate) {
    setName("FacePanel");
    content_ = addView(ui::make<ui::View>());
    flip_ = content_->addView(ui::make<ui::SimpleImageButton>("editor/flip-x-button", "editor/flip-x-button-a"));
    listen(*flip_, ui::InteractiveViewEvent::CLICK, [this] { sendNotification(FLIP_X); });
    PanelView::onDraw(propagate);
    flip_->setActive(flipActive_);
}

void FacePanel::onAdded() {
    PanelView::onAdded();
    layOut();
}

void FacePanel::onlyNew(bool value) {
    flipActive_ = !value;
    if (flip_) flip_->setActive(flipActive_);
}

void FacePanel::layOut() {
    if (!content_) return;
    const bool landscape = context::Context::instance().isLandscape();
    // In landscape the content stands in the turned frame, so its width is the panel's height.
    const double width = landscape ? panelHeight() : panelWidth();
    const double height = landscape ? panelWidth() : panelHeight();
    // Turned, it stands upright from the far end of the area, as the other panels do.
    content_->setRotation(landscape ? 90 : 0);

    if (hint_) content_->removeView(*hint_);
    hint_ = content_->addView(
        ui::make<ui::TextView>(landscape ? LANDSCAPE_HINT : PORTRAIT_HINT,
                               ui::TextStyle{.size = dp(HINT_SIZE), .color = 0xFFFFFF, .bold = false, .center = true}));
    // The turned panel is narrow: a hint wider than it is made smaller rather than cut.
    const double room = width - 2 * dp(HINT_MARGIN);
    if (hint_->width() > room && room > 0) hint_->setScale(room / hint_->width());
    hint_->setPosition(halve(width - hint_->width()), halve(height - hint_->height()));
    flip_->setPosition(toInt(width - flip_->width()), toInt(height - flip_->height()));
}

std::shared_ptr<context::ViewModel> ImportFace::build() {
    auto model = std::make_shared<ImportFaceModel>(key());
    if (const auto& store = templateProxy()) {
        model->count = store->maskCounter();
        if (const auto mask = store->selected<document::MaskLayerModel>()) model->selected = mask->id;
    }
    return model;
}

void registerFacePanel() {
    offerPanel<FacePanel>(MenuPanelView::FACE);
    offerViewModelBuilder<ImportFace>(InteractiveViewID::IMPORT_FACE);
}

}  // namespace varnelt::editor
