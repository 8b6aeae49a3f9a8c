/*
 * Lays out a picture and an optional label side by side and takes its bounds from the pair.
 */
#include "ui/buttons/arrow_button.h"

#include "platform/core/arithmetic.h"
#include "ui/view/image_view.h"
#include "ui/view/text_view.h"

namespace varnelt::ui {

void BarButton::onDraw(bool propagate) {
    const auto picture = addView(make<ImageView>(picture_));
    std::shared_ptr<TextView> label;
    if (!label_.empty()) {
        label = addView(make<TextView>(label_, TextStyle{.size = dp(LABEL_SIZE)}));
        label->rasterize();
    }
    SimpleButton::onDraw(propagate);

    const double pictureWidth = picture->width();
    const double pictureHeight = picture->height();
    // The gap counts only with a label; without one the picture starts at 0 in either order.
    const double labelWidth = label ? label->width() + dp(LABEL_GAP) : 0;
    const double pictureX = pictureFirst_ ? 0 : labelWidth;
    if (mirrored_) {
        picture->setScaleX(-1);
        // A scale of -1 flips the picture to the left of its origin, so the origin moves right by
        // its width: 40 wide at 0, it gets x = 40 and covers 0 to 40.
        picture->setX(pictureX + pictureWidth);
    } else {
        picture->setX(pictureX);
    }
    if (label)
        label->setPosition(pictureFirst_ ? toInt(pictureWidth + dp(LABEL_GAP)) : 0,
                           halve(pictureHeight - label->height()));
    setBounds(pictureWidth + labelWidth, pictureHeight);
    fitDummy();
}

}  // namespace varnelt::ui
