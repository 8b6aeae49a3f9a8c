/*
 * Applies touch gestures to a container's matrix in one of two ways, chosen as the gesture begins.
 * One that begins on a corner handle sets `stretch_` and pulls the sides at that corner while the
 * opposite corner stays put; any other pans, scales and rotates. `decorate` has to come before
 * `setGestureTarget` and `setHandleContainer`, since it creates the gesture and supplies the
 * container that the handles are placed around.
 */
#include "canvas/decorators/transform_gesture_decorator.h"

#include <algorithm>

#include "context/context.h"
#include "context/drawing/draw.h"
#include "context/resources/resources.h"

namespace varnelt::canvas {
namespace {

/// The side of the transparent touch zone of each handle, the "nonuniformdummy". It is drawn, so nothing keeps it.
constexpr double NONUNIFORM_ZONE_SIZE = 76;
/// On screen; a smaller container would vanish under its handles.
constexpr double SMALLEST_WITH_HANDLES = 57;

// In the units of the container's parent.
constexpr double LARGEST_PINCHED_SIDE = 4000;
// For a side pulled by a handle. At zero its matrix axis would have no length, and the next step
// divides by that length.
constexpr double SMALLEST_STRETCHED_SIDE = 4;

/// Its origin is the corner. It is made for the top left one, with the touch zone reaching outward, and then mirrored.
std::shared_ptr<Sprite> makeHandle(Point corner) {
    const BitmapData image = context::Resources::instance().getBitmapData("editor/scale-anchor");
    const Point half{image.width() / 2.0, image.height() / 2.0};
    const double zone = std::trunc(dp(NONUNIFORM_ZONE_SIZE));

    auto handle = std::make_shared<Sprite>();
    const auto look = handle->addChild(std::make_shared<Sprite>());
    // The zone ends level with the picture's inner edges: with a picture of 40 and a zone of 150,
    // it runs from -130 to 20.
    look->addChild(context::DrawShape::drawRect({half.x - zone, half.y - zone, zone, zone}));
    look->addChild(std::make_shared<Bitmap>(image, true))->setPosition(half * -1);
    // Corner 0 gives a scale of 1 and corner 1 gives -1, which mirrors about the origin. The inner
    // sprite carries it because `setHandleContainer` overwrites the scale of the outer one.
    look->setScale(1 - 2 * corner.x, 1 - 2 * corner.y);
    return handle;
}

// Takes a corner as 0 or 1 on each axis. 0 means the container's origin, not the left or top of
// its bounds.
Point cornerOf(const Sprite& container, Point corner) {
    const Rect bounds = container.localBounds();
    return {corner.x * bounds.right(), corner.y * bounds.bottom()};
}

}  // namespace

TransformGestureDecorator::TransformGestureDecorator(Handles handles) {
    if (handles == Handles::None) return;
    // Where touch zones overlap, the first in this order wins.
    for (const Point at : {Point{0, 0}, Point{0, 1}, Point{1, 0}, Point{1, 1}})
        corners_.push_back({at, makeHandle(at)});
}

void TransformGestureDecorator::decorate(Sprite& container) {
    setDecorated(container);
    gesture_ = std::make_shared<TransformGesture>(container);
    listen(*gesture_, TransformGesture::BEGAN, [this](const TransformStep& step) { onGestureBegin(step); });
    listen(*gesture_, TransformGesture::CHANGED, [this](const TransformStep& step) { onGesture(step); });
    listen(*gesture_, TransformGesture::ENDED, [this] { dispatch(DecoratorEvent::DECORATE_END, {}); });
}

void TransformGestureDecorator::enable() {
    if (gesture_) gesture_->setEnabled(true);
}

void TransformGestureDecorator::disable() {
    if (gesture_) gesture_->setEnabled(false);
}

void TransformGestureDecorator::destroy() {
    IGestureDecorator::destroy();
    gesture_.reset();
    for (const Corner& corner : corners_) corner.handle->removeFromParent();
}

void TransformGestureDecorator::setGestureTarget(InteractiveObject& target) {
    if (gesture_) gesture_->setTarget(target);
}

void TransformGestureDecorator::setHandleContainer(Sprite& container) {
    for (const Corner& corner : corners_) {
        // Undoes the container's scale on the stage: at 0.5 the handle is scaled by 2. It is
        // computed only here, not when the handles move.
        container.addChild(corner.handle)->setScale(1 / container.globalMatrix().scaleX());
    }
    moveHandles();
}

void TransformGestureDecorator::moveHandles() {
    const auto container = decorated();
    if (!container) return;
    const Matrix toStage = container->globalMatrix();
    const Point reach = cornerOf(*container, {1, 1});
    // Both sides are measured on the stage, and the shorter one decides.
    const bool fits = std::min(reach.x * toStage.scaleX(), reach.y * toStage.scaleY()) >= dp(SMALLEST_WITH_HANDLES);
    for (const auto& [at, handle] : corners_) {
        // Handles that were not put in a container have no space to be placed in.
        if (!handle->parent()) continue;
        handle->setVisible(fits);
        handle->setPosition(container->matrixTo(*handle->parent()).map(cornerOf(*container, at)));
        handle->setRotation(container->rotation());
    }
}

void TransformGestureDecorator::onGestureBegin(const TransformStep& step) {
    // A stretch left from the last gesture would turn this one into a stretch as well.
    stretch_.reset();
    const auto container = decorated();
    if (!container) return;
    if (const Sprite* parent = container->parent()) {
        // Where the finger came down: by now it may have left the handle that it grabbed.
        const Point tapOrigin = parent->globalToLocal(step.center);
        // Hidden handles cannot be grabbed, so a container too small for them is panned instead.
        const auto grabbed = std::ranges::find_if(corners_, [&](const Corner& corner) {
            const Sprite& handle = *corner.handle;
            return handle.parent() && handle.visible() && handle.boundsIn(*parent).contains(tapOrigin);
        });
        const Rect bounds = container->localBounds();
        const Matrix& matrix = container->matrix();
        if (grabbed != corners_.end()) {
            // The size is in the parent's units, like the travel it is added to later: 200 locally
            // at a scale of 1.5 is 300.
            stretch_ = {grabbed->at, tapOrigin, {bounds.width * matrix.scaleX(), bounds.height * matrix.scaleY()}};
        }
    }
    dispatch(DecoratorEvent::DECORATE_BEGIN, {});
}

void TransformGestureDecorator::onGesture(const TransformStep& step) {
    const auto container = decorated();
    if (!container || !container->parent()) return;
    // A stretch is worked out from the values kept at its start, while the other way adds this
    // step to the current matrix.
    container->setMatrix(stretch_ ? stretched(*container, *stretch_) : transformed(*container, step));
    moveHandles();
    dispatch(DecoratorEvent::TRANSFORM, {});
}

Matrix TransformGestureDecorator::transformed(const Sprite& container, const TransformStep& step) const {
    const Matrix fromStage = container.parent()->globalMatrix().inverted();
    // Mapped as a vector, because a pan is a distance and must not pick up the parent's position.
    const Point pan = fromStage.mapVector(step.pan);
    Matrix matrix = container.matrix();
    matrix.translate(pan.x, pan.y);

    // What is too large already may still shrink.
    const double longestSide = std::max(container.width(), container.height());
    // At 3000, a step of 1.5 would reach 4500 and is refused, while 5000 may still take 0.9. A
    // refused step loses its rotation too, but keeps the pan.
    if (step.scale < 1 || longestSide * step.scale < LARGEST_PINCHED_SIDE) {
        const Point pivot = fromStage.map(step.center);
        // The pivot goes to the origin for the scale and rotation and then back, so the point at
        // the gesture's centre stays where it is.
        matrix.translate(-pivot.x, -pivot.y).scale(step.scale).rotate(hasRotation_ ? step.rotation : 0);
        matrix.translate(pivot.x, pivot.y);
    }
    return matrix;
}

Matrix TransformGestureDecorator::stretched(const Sprite& container, const Stretch& stretch) {
    const Matrix& before = container.matrix();
    const Rect bounds = container.localBounds();
    const Point travel = container.parent()->pointer() - stretch.tapOrigin;
    // How much one axis of the matrix must grow for its side to follow the finger.
    const auto growth = [&](Point axis, double corner, double sideAtStart, double localSide) {
        // The travel is projected on the container's own axis, so rotation does not matter. The
        // sign makes outward positive: at the left corner, -30 adds 30 to a side of 300.
        const double outward = (2 * corner - 1) * (travel.x * axis.x + travel.y * axis.y) / axis.length();
        // Dividing by the side as it is now gives the factor still needed: from 320 to 330 it is
        // 1.03125. Aiming at a total each time keeps steps from adding up errors.
        return std::max(sideAtStart + outward, SMALLEST_STRETCHED_SIDE) / (localSide * axis.length());
    };

    // Scaling comes before the old matrix, so it acts along the container's own axes and does not
    // skew a rotated one.
    Matrix matrix =
        Matrix{}
            .scale(growth({before.a, before.b}, stretch.corner.x, stretch.sizeAtStart.width, bounds.width),
                   growth({before.c, before.d}, stretch.corner.y, stretch.sizeAtStart.height, bounds.height))
            .concat(before);
    // The opposite corner: {0, 1} gives {1, 0}. Scaling moves it unless it is the local origin, so
    // the matrix is shifted back by that drift.
    const Point fixed = cornerOf(container, Point{1, 1} - stretch.corner);
    const Point drift = matrix.map(fixed) - before.map(fixed);
    return matrix.translate(-drift.x, -drift.y);
}

}  // namespace varnelt::canvas
