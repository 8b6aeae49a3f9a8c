/*
 * Keeps the placement, look, mask and cached bounds of one node in the display tree, and converts
 * coordinates between nodes. Scale and rotation are stored beside the matrix: setScale and
 * setRotation compose the matrix from them, and setMatrix reads them back out of it. Changes of
 * placement mark the bounds of every ancestor stale, and bounds are measured again only when asked
 * for. Every visible change ends in invalidatePicture, which climbs to the stage and raises its
 * change count.
 */
#include "platform/display/display_object.h"

#include <algorithm>
#include <cmath>

#include "platform/core/arithmetic.h"
#include "platform/display/sprite.h"
#include "platform/display/stage.h"

namespace varnelt::inline platform {
namespace {

/// The scale, with its sign kept, that makes `extent` measure `wanted`.
double scaleToFit(double scale, double extent, double wanted) {
    // Empty content cannot be stretched to a size, so its scale stays. Otherwise the old scale
    // gives only the sign: extent 50, wanted 100 and scale -1 give -2.
    if (extent <= 0) return scale;
    return (scale < 0 ? -1 : 1) * std::max(wanted, 0.0) / extent;
}

}  // namespace

DisplayObject::~DisplayObject() {
    if (mask_) mask_->masked_ = nullptr;
}

void DisplayObject::removeFromParent() {
    if (parent_) parent_->removeChild(*this);
}

void DisplayObject::setPosition(double x, double y) {
    const Point before = position();
    if (std::isfinite(x)) matrix_.tx = x;
    if (std::isfinite(y)) matrix_.ty = y;
    if (position() != before) placementChanged();
}

void DisplayObject::setScale(double scaleX, double scaleY) {
    if (std::isfinite(scaleX)) scaleX_ = scaleX;
    if (std::isfinite(scaleY)) scaleY_ = scaleY;
    composeMatrix();
}

void DisplayObject::setRotation(double degrees) {
    if (!std::isfinite(degrees)) return;
    // Values within the range stay exactly as given; others wrap, so 270 becomes -90.
    rotation_ = std::abs(degrees) <= 180 ? degrees : std::remainder(degrees, 360);
    composeMatrix();
}

void DisplayObject::composeMatrix() {
    // Built from scale, rotation and position alone, so a skew that came in through setMatrix is
    // gone after the next setScale or setRotation.
    const Matrix composed = Matrix{}.scale(scaleX_, scaleY_).rotate(toRadians(rotation_)).translate(x(), y());
    if (std::exchange(matrix_, composed) != composed) placementChanged();
}

void DisplayObject::setMatrix(const Matrix& matrix) {
    // A single NaN or infinity among the six makes the whole sum non-finite, so one test covers
    // them all.
    if (!std::isfinite(matrix.a + matrix.b + matrix.c + matrix.d + matrix.tx + matrix.ty)) return;
    scaleX_ = matrix.scaleX();
    scaleY_ = matrix.determinant() < 0 ? -matrix.scaleY() : matrix.scaleY();
    rotation_ = toDegrees(matrix.rotation());
    if (std::exchange(matrix_, matrix) != matrix) placementChanged();
}

double DisplayObject::width() const {
    return boundsInParent().width;
}

double DisplayObject::height() const {
    return boundsInParent().height;
}

// An object that lies on its side gets its width from its own y axis, and its height from its x axis.

void DisplayObject::setWidth(double width) {
    const Rect bounds = localBounds();
    // The exact comparison works for quarter turns set in degrees, since setRotation keeps 90 as
    // it is and wraps 270 to exactly -90.
    if (std::abs(rotation_) == 90) return setScaleY(scaleToFit(scaleY_, bounds.height, width));
    setScaleX(scaleToFit(scaleX_, bounds.width, width));
}

void DisplayObject::setHeight(double height) {
    const Rect bounds = localBounds();
    if (std::abs(rotation_) == 90) return setScaleX(scaleToFit(scaleX_, bounds.width, height));
    setScaleY(scaleToFit(scaleY_, bounds.height, height));
}

void DisplayObject::setSize(double width, double height) {
    setWidth(width);
    setHeight(height);
}

void DisplayObject::setAlpha(double alpha) {
    if (!std::isfinite(alpha)) return;
    const double clamped = std::clamp(alpha, 0.0, 1.0);
    if (std::exchange(alpha_, clamped) != clamped) invalidatePicture();
}

void DisplayObject::setVisible(bool visible) {
    if (std::exchange(visible_, visible) != visible) invalidatePicture();
}

void DisplayObject::setColorTransform(const ColorTransform& transform) {
    if (std::exchange(colorTransform_, transform) != transform) invalidatePicture();
}

void DisplayObject::setTint(std::optional<Color> color) {
    setColorTransform(color ? ColorTransform::tint(*color) : ColorTransform{});
}

void DisplayObject::setScrollRect(std::optional<Rect> rect) {
    if (rect && !std::isfinite(rect->right() + rect->bottom())) return;
    if (std::exchange(scrollRect_, rect) != rect) placementChanged();
}

void DisplayObject::setMask(std::shared_ptr<DisplayObject> mask) {
    // A mask serves one object at a time, so it is first taken from the one it serves. That may be
    // this very object, when the same mask is set again; the by-value argument then keeps the mask
    // alive while mask_ is emptied.
    if (mask && mask->masked_) mask->masked_->setMask(nullptr);
    if (mask_) mask_->masked_ = nullptr;
    mask_ = std::move(mask);
    if (mask_) mask_->masked_ = this;
    invalidatePicture();
}

Matrix DisplayObject::maskMatrix() const {
    if (!mask_) return {};
    // A mask without a parent shares this object's parent space, so its way leads there and back
    // down into this content. With the object at x 10 and the mask at 30, both unscaled, the mask
    // starts at 20.
    return mask_->parent_ ? mask_->matrixTo(*this) : mask_->contentMatrix().then(contentMatrix().inverted());
}

Matrix DisplayObject::contentMatrix() const {
    return scrollRect_ ? Matrix{}.translate(-scrollRect_->x, -scrollRect_->y).concat(matrix_) : matrix_;
}

Matrix DisplayObject::globalMatrix() const {
    Matrix matrix;
    for (const DisplayObject* object = this; object; object = object->parent_) matrix.concat(object->contentMatrix());
    return matrix;
}

Matrix DisplayObject::matrixTo(const DisplayObject& space) const {
    // The way to an ancestor needs no inverse, and so stays exact.
    Matrix matrix;
    for (const DisplayObject* object = this; object; object = object->parent_) {
        if (object == &space) return matrix;
        matrix.concat(object->contentMatrix());
    }
    // Having left the topmost ancestor without meeting the space, the path goes down again through
    // the inverse. This is meaningful only when both objects hang under the same topmost ancestor.
    return matrix.concat(space.globalMatrix().inverted());
}

const std::optional<Rect>& DisplayObject::cachedBounds() const {
    // A scroll rectangle stands in for the measured bounds without touching the cache, which is
    // still good when the rectangle is removed.
    if (scrollRect_) return scrollRect_;
    if (!boundsValid_) bounds_ = measure();
    boundsValid_ = true;
    return bounds_;
}

Rect DisplayObject::localBounds() const {
    return cachedBounds().value_or(Rect{});
}

Rect DisplayObject::boundsIn(const DisplayObject& space) const {
    return matrixTo(space).map(localBounds());
}

Rect DisplayObject::boundsInParent() const {
    return contentMatrix().map(localBounds());
}

Point DisplayObject::pointer() const {
    return globalToLocal(stage().pointerPosition());
}

bool DisplayObject::contentContains(Point point) const {
    return localBounds().contains(point);
}

void DisplayObject::placementChanged() {
    // This object's own bounds are in its own coordinates and stay valid when it moves; only those
    // of its ancestors contain its placement.
    for (DisplayObject* object = parent_; object; object = object->parent_) object->boundsValid_ = false;
    invalidatePicture();
}

void DisplayObject::invalidateBounds() {
    boundsValid_ = false;
    placementChanged();
}

void DisplayObject::invalidatePicture() {
    DisplayObject* object = this;
    // A mask without a parent climbs to the object it masks. A hidden object further up ends the
    // walk, since nothing below it shows, unless it is a mask, which counts even when hidden. This
    // object's own visibility is not tested, so hiding it still counts as a change.
    while (DisplayObject* above = object->parent_ ? object->parent_ : object->masked_) {
        if (!above->visible_ && !above->isMask()) return;
        object = above;
    }
    if (object->onStage_) ++static_cast<Stage*>(object)->changes_;
}

std::shared_ptr<Account> InteractiveObject::inputAccount() const {
    for (const InteractiveObject* object = this; object; object = object->parent()) {
        if (object->inputAccount_) return object->inputAccount_;
    }
    return nullptr;
}

}  // namespace varnelt::inline platform
