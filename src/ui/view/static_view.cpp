/*
 * Flattens a view into a single bitmap. `rasterize` and `setFilters` both lead to `flatten`, which
 * paints the view into new pixels, filters them and has `onRasterize` swap the content for the
 * result. A `rasterize` before the draw is just noted, and `onDraw` calls it again.
 */
#include "ui/view/static_view.h"

namespace varnelt::ui {
namespace {

/// The first words that can be read inside `container`.
std::string labelInside(const Sprite& container) {
    for (const auto& child : container.displayChildren()) {
        if (!child->visible()) continue;
        std::string label = child->label();
        const auto* sprite = dynamic_cast<const Sprite*>(child.get());
        // A child's own label goes before anything inside it.
        if (label.empty() && sprite) label = labelInside(*sprite);
        if (!label.empty()) return label;
    }
    return {};
}

}  // namespace

void StaticView::rasterize(bool highQuality) {
    highQualityRaster_ = highQuality;
    rasterizeOnDraw_ = !isDrawn();
    if (isDrawn()) flatten({}, highQuality);
}

void StaticView::setFilters(const std::vector<Filter>& filters) {
    flatten(filters);
}

void StaticView::flatten(const std::vector<Filter>& filters, bool highQuality) {
    Rect area{0, 0, getWidth(), getHeight()};
    for (const Filter& filter : filters) area = std::visit([&](const auto& each) { return each.grow(area); }, filter);

    BitmapData pixels = BitmapData::transparent(area.width, area.height).orEmpty();
    // Growing can move the area's corner below zero. If it becomes (-5, -5), the content is
    // painted 5 further in, and placing the bitmap at (-5, -5) puts it back where it was.
    pixels.draw(*this, {.matrix = Matrix{}.translate(-area.x, -area.y), .bestQuality = highQuality});
    for (const Filter& filter : filters) {
        std::visit([&](const auto& each) { pixels.applyFilter(pixels, pixels.rect(), {}, each); }, filter);
    }

    // Not earlier: on a second flattening the old picture is part of what was just drawn.
    if (filteredBitmap_) filteredBitmap_->bitmapData().dispose();
    filteredBitmap_ = std::make_shared<Bitmap>(pixels, smoothing_);
    filteredBitmap_->setPosition(area.topLeft());
    // Read before `onRasterize` removes the children that hold the words.
    filteredBitmap_->setLabel(labelInside(*this));
    onRasterize();
}

void StaticView::onRasterize() {
    removeAllViews();
    removeChildren();
    addChild(filteredBitmap_);
}

void StaticView::clear() {
    if (filteredBitmap_) filteredBitmap_->removeFromParent();
}

void StaticView::setSmoothing(bool smoothing) {
    smoothing_ = smoothing;
    if (filteredBitmap_) filteredBitmap_->setSmoothing(smoothing);
}

void StaticView::onDraw(bool propagate) {
    View::onDraw(propagate);
    if (rasterizeOnDraw_) rasterize(highQualityRaster_);
}

void StaticView::onDestroy() {
    if (filteredBitmap_) filteredBitmap_->bitmapData().dispose();
    View::onDestroy();
}

void SpriteView::afterBuild() {
    addChild(sprite_);
    if (boundsWidth() != MEASURED) sprite_->setWidth(boundsWidth());
    if (boundsHeight() != MEASURED) sprite_->setHeight(boundsHeight());
    setBounds(getWidth(), getHeight());
}

void SpriteView::centerPivot() {
    // Works wherever the figure is drawn: one that spans 0 to 40 has its centre at 20 and moves by
    // -20.
    sprite_->setPosition(sprite_->position() - sprite_->boundsInParent().center());
}

}  // namespace varnelt::ui
