#include "editor/menu/step_buttons.h"

#include <algorithm>
#include <string_view>

#include "context/context.h"
#include "editor/menu/main_menu_view.h"
#include "platform/core/arithmetic.h"
#include "ui/view/image_view.h"
#include "ui/view/text_view.h"

namespace varnelt::editor {
namespace {

/// In landscape a label is as wide as this part of the bar, and the picture's lower edge or the label's is this far
/// down.
constexpr double NARROW_LABEL_SHARE = 0.7;
constexpr double LANDSCAPE_EDGE = 100;
/// The widest word that a step of the bar says. Turned, every label is set in the size at which this one fits, so
/// that CANCEL and DONE read alike; only a wider word than this is made smaller still.
constexpr std::string_view WIDEST_STEP_LABEL = "CANCEL";

/// The type size at which `label` is `wanted` wide.
double sizeFor(std::string_view label, double wanted) {
    const auto measured = ui::make<ui::TextView>(std::string(label), ui::TextStyle{.size = dp(StepButton::LABEL_SIZE)});
    return dp(StepButton::LABEL_SIZE) * wanted / std::max(1.0, measured->field().width());
}

}  // namespace

StepButton::StepButton(std::string icon, std::string label, bool left, int notification, bool arrow)
    : left_(left), arrow_(arrow) {
    setLabel(label);
    setAssignedData(MenuButtonData{notification, std::move(label), std::move(icon)});
}

void StepButton::onDraw(bool propagate) {
    image_ = addView(ui::make<ui::ImageView>(data().icon));
    image_->setSmoothing(true);
    if (!data().label.empty()) {
        label_ = addView(ui::make<ui::TextView>(data().label, ui::TextStyle{.size = dp(LABEL_SIZE)}));
    }
    ui::SimpleButton::onDraw(propagate);
    layOut();
}

void StepButton::layOut() {
    if (!image_) return;
    const double imageWidth = image_->getWidth();
    const double imageHeight = image_->getHeight();
    // Mirrored about its middle, an arrow points forward from where it stands.
    const bool mirrored = arrow_ && !left_;
    image_->setScaleX(mirrored ? -1 : 1);
    const auto placeImage = [&](double x, double y) { image_->setPosition(mirrored ? x + imageWidth : x, y); };

    const bool landscape = context::Context::instance().isLandscape();
    if (label_) label_->setVisible(!landscape);
    if (narrowLabel_) narrowLabel_->setVisible(landscape);

    double width = imageWidth;
    double height = imageHeight;
    if (!label_) {
        // A forward arrow without a label stands where the label would end.
        placeImage(mirrored && !landscape ? imageWidth + dp(LABEL_GAP) : 0, 0);
    } else if (!landscape) {
        const double labelY = halve(imageHeight - label_->getHeight());
        if (left_) {
            placeImage(0, 0);
            label_->setPosition(toInt(imageWidth + dp(LABEL_GAP)), labelY);
            width = label_->x() + label_->getWidth();
        } else {
            label_->setPosition(0, labelY);
            placeImage(toInt(label_->getWidth() + dp(LABEL_GAP)), 0);
            width = label_->getWidth() + dp(LABEL_GAP) + imageWidth;
        }
    } else {
        if (!narrowLabel_) {
            // Set in type of the size wanted, so that it stays sharp.
            const double room = NARROW_LABEL_SHARE * MainMenuView::menuHeight();
            const double size = std::min(sizeFor(WIDEST_STEP_LABEL, room), sizeFor(data().label, room));
            narrowLabel_ = addView(ui::make<ui::TextView>(data().label, ui::TextStyle{.size = size}));
        }
        const double labelWidth = narrowLabel_->width();
        const double labelHeight = narrowLabel_->height();
        const double imageX = halve(labelWidth - imageWidth);
        if (left_) {
            narrowLabel_->setPosition(0, 0);
            placeImage(imageX, dp(LANDSCAPE_EDGE) - imageHeight);
            height = dp(LANDSCAPE_EDGE);
        } else {
            placeImage(imageX, 0);
            narrowLabel_->setPosition(0, dp(LANDSCAPE_EDGE) - labelHeight);
            height = dp(LANDSCAPE_EDGE);
        }
        width = std::max(labelWidth, imageWidth);
    }
    setBounds(width, height);
    fitDummy();
}

MainMenuExtraButton::MainMenuExtraButton(std::string icon, int notification) : icon_(icon) {
    setAssignedData(MenuButtonData{notification, {}, std::move(icon)});
}

void MainMenuExtraButton::onDraw(bool propagate) {
    const auto icon = addView(ui::make<ui::ImageView>(icon_));
    icon->setSmoothing(true);
    ui::SimpleButton::onDraw(propagate);
    setBounds(dp(WIDTH), dp(HEIGHT));
    icon->setPosition(halve(boundsWidth() - icon->getWidth()), halve(boundsHeight() - icon->getHeight()));
    fitDummy();
}

}  // namespace varnelt::editor
