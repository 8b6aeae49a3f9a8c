#include "ui/buttons/arrow_button.h"

#include "platform/core/arithmetic.h"
#include "ui/view/image_view.h"
#include "ui/view/text_view.h"

namespace varnelt::ui {

void ArrowButton::onDraw(bool propagate) {
    arrow_ = addView(make<ImageView>("step-menu-arrow"));
    if (!label_.empty()) {
        labelView_ = addView(make<TextView>(label_, TextStyle{.size = dp(LABEL_SIZE)}));
        labelView_->rasterize();
    }
    SimpleButton::onDraw(propagate);

    const double arrowWidth = arrow_->width();
    const double arrowHeight = arrow_->height();
    double labelX = 0;
    if (left_) {
        labelX = arrowWidth + dp(LABEL_GAP);
    } else {
        // Mirrored about its own middle, so that it points forward from where it stands.
        const double arrowX = labelView_ ? labelView_->width() + dp(LABEL_GAP) : 0;
        arrow_->setScaleX(-1);
        arrow_->setX(arrowX + arrowWidth);
    }
    if (labelView_) labelView_->setPosition(toInt(labelX), halve(arrowHeight - labelView_->height()));
    const double width = labelView_ ? arrowWidth + dp(LABEL_GAP) + labelView_->width() : arrowWidth;
    setBounds(width, arrowHeight);
    fitDummy();
}

}  // namespace varnelt::ui
