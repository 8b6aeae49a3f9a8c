/*
 * Both pictures are children from the first draw on, and a change of state only swaps which one is
 * visible. The bounds follow the normal picture, whichever is showing.
 */
#include "ui/buttons/simple_image_button.h"

#include "ui/view/image_view.h"

namespace varnelt::ui {

SimpleImageButton::SimpleImageButton(std::string_view iconID, std::string_view iconSelectedID)
    : icon_(make<ImageView>(iconID)), iconSelected_(make<ImageView>(iconSelectedID)) {}

void SimpleImageButton::onDraw(bool propagate) {
    addView(icon_);
    addView(iconSelected_);
    TwoStateButton::onDraw(propagate);
    setBounds(icon_->getWidth(), icon_->getHeight());
}

void SimpleImageButton::showActive(bool active) {
    icon_->setVisible(!active);
    iconSelected_->setVisible(active);
}

}  // namespace varnelt::ui
