/*
 * Shows a bitmap as a view, settling its size, bounds and centring at the draw.
 */
#include "ui/view/image_view.h"

#include "context/resources/resources.h"

namespace varnelt::ui {

ImageView::ImageView() : ImageView(BitmapData::opaque(1, 1).orEmpty()) {}

ImageView::ImageView(std::string_view name) : ImageView(context().resources().getBitmapData(name)) {}

ImageView::ImageView(BitmapData pixels) : ImageView(std::make_shared<Bitmap>(std::move(pixels))) {}

void ImageView::onDraw(bool propagate) {
    const bool hasWidth = boundsWidth() != MEASURED;
    const bool hasHeight = boundsHeight() != MEASURED;
    if (hasWidth && fillWidth_) bitmap_->setWidth(boundsWidth());
    if (hasHeight && fillHeight_) bitmap_->setHeight(boundsHeight());
    // Follows the stretching, so that an unset bound takes the size the bitmap has by then. With a
    // width bound of 100 and no height bound, the bounds become 100 by the bitmap's height.
    setBounds(hasWidth ? boundsWidth() : bitmap_->width(), hasHeight ? boundsHeight() : bitmap_->height());

    // Added before the base's draw, which may flatten the view and needs the picture in it.
    addChild(bitmap_);
    StaticView::onDraw(propagate);
    if (centerPivot_) centerPivot();
}

void ImageView::centerPivot() {
    centerPivot_ = true;
    if (isDrawn()) bitmap_->setPosition(-bitmap_->width() / 2, -bitmap_->height() / 2);
}

void ImageView::centerHorizontal() {
    bitmap_->setX(-bitmap_->width() / 2);
}

void ImageView::setSmoothing(bool smoothing) {
    StaticView::setSmoothing(smoothing);
    bitmap_->setSmoothing(smoothing);
}

}  // namespace varnelt::ui
