/*
 * Draws shared pixels, either whole or cut into nine slices whose corners keep their size. Both
 * classes copy the size out of the pixels when they receive them, so measuring does not go back to
 * the pixels, and painting draws nothing without them. A new size goes through invalidateBounds, a
 * new filter setting only through invalidatePicture.
 */
#include "platform/display/bitmap.h"

#include <algorithm>
#include <array>

#include "platform/display/painter.h"

namespace varnelt::inline platform {

Bitmap::Bitmap(BitmapData pixels, bool smoothing)
    : pixels_(std::move(pixels)), rect_(pixels_.rect()), smoothing_(smoothing) {}

void Bitmap::setBitmapData(BitmapData pixels) {
    pixels_ = std::move(pixels);
    rect_ = pixels_.rect();
    invalidateBounds();
}

void Bitmap::setSmoothing(bool smoothing) {
    if (std::exchange(smoothing_, smoothing) != smoothing) invalidatePicture();
}

void Bitmap::paint(Painter& painter) const {
    if (pixels_) painter.drawBitmap(pixels_, rect_, rect_, smoothing_);
}

std::optional<Rect> Bitmap::measure() const {
    if (rect_.empty()) return std::nullopt;
    return rect_;
}

NineSliceBitmap::NineSliceBitmap(BitmapData pixels, const Rect& grid)
    : pixels_(std::move(pixels)), grid_(grid.intersected(pixels_.rect())), size_(pixels_.size()) {}

void NineSliceBitmap::setWidth(double width) {
    // The floor is the two fixed borders together: pixels 30 wide with a grid 10 wide stop at 20,
    // so 5 becomes 20 and 50.7 becomes 50.
    if (std::isfinite(width)) size_.width = std::max(std::trunc(width), pixels_.width() - grid_.width);
    invalidateBounds();
}

void NineSliceBitmap::setHeight(double height) {
    if (std::isfinite(height)) size_.height = std::max(std::trunc(height), pixels_.height() - grid_.height);
    invalidateBounds();
}

void NineSliceBitmap::paint(Painter& painter) const {
    if (!pixels_) return;
    using Cuts = std::array<double, 4>;
    const Size own = pixels_.size();
    const Cuts sourceX{0, grid_.x, grid_.right(), own.width};
    const Cuts sourceY{0, grid_.y, grid_.bottom(), own.height};
    // The last two cuts keep their distance from the far edge. With a grid from 10 to 20 in 30
    // pixels, a width of 50 gives cuts 0, 10, 40, 50.
    const Cuts targetX{0, grid_.x, grid_.right() + size_.width - own.width, size_.width};
    const Cuts targetY{0, grid_.y, grid_.bottom() + size_.height - own.height, size_.height};
    for (int row = 0; row < 3; ++row) {
        for (int column = 0; column < 3; ++column) {
            const auto slice = [&](const Cuts& x, const Cuts& y) {
                return Rect::spanning({x[column], y[row]}, {x[column + 1], y[row + 1]});
            };
            const Rect source = slice(sourceX, sourceY);
            const Rect target = slice(targetX, targetY);
            if (!source.empty() && !target.empty()) painter.drawBitmap(pixels_, source, target, true);
        }
    }
}

}  // namespace varnelt::inline platform
