/*
 * Lets the user drag and resize a crop window over a shaded canvas and writes the result to the
 * crop model. `init` comes first and takes the canvas size and zoom used for later conversions;
 * `onDraw` then builds the shade and attaches the handles. From there the decorators move the
 * rectangle, and their events lead to `takeWindow`, which repaints the shade and updates the
 * model. The rectangle is in drawn pixels and the model in template pixels, so values crossing
 * between them are scaled by the zoom.
 */
#include "canvas/layers/crop_layer.h"

#include "canvas/canvas/canvas.h"
#include "canvas/decorators/constraint_decorators.h"
#include "canvas/decorators/dashed_rectangle.h"
#include "canvas/decorators/drag_decorator.h"
#include "context/drawing/draw.h"
#include "document/layers/crop_layer_model.h"
#include "platform/core/arithmetic.h"

namespace varnelt::canvas {

CropLayer::CropLayer(std::shared_ptr<document::CropLayerModel> model) : model_(std::move(model)) {}

void CropLayer::onBuild() {
    rectangle_ = context::DrawSprite::drawRect();
    border_ = std::make_shared<DashedRectangle>();
    drag_ = std::make_shared<DragDecorator>();
    // The drag's events reach this view through the constraint decorator that wraps it.
    drag_->decorate(*rectangle_);
}

std::shared_ptr<document::LayerModel> CropLayer::model() const {
    return model_;
}

void CropLayer::init(const std::shared_ptr<Canvas>& canvas) {
    setCanvas(canvas, canvas->canvasWidth(), canvas->canvasHeight());
    canvasSize_ = {canvas->canvasWidth(), canvas->canvasHeight()};
    zoom_ = canvas->zoom();
    // A window loaded from a package keeps its stored place; any other is centred first.
    if (model_->fromXML) {
        placeWindow();
    } else {
        centerWindow();
    }
}

void CropLayer::centerWindow() {
    // In whole template pixels, and without a ratio that could come out a hair short and lose one.
    model_->centerWindow(canvasSize_);
    placeWindow();
}

void CropLayer::placeWindow() {
    rectangle_->setSize(model_->width * zoom_, model_->height * zoom_);
    rectangle_->setPosition(model_->offsetX * zoom_, model_->offsetY * zoom_);
}

double CropLayer::offsetX() const {
    // Read from the live rectangle, so it may carry a fraction that the model does not: 101 pixels
    // at a zoom of 2 is 50.5.
    return rectangle_->x() / zoom_;
}

double CropLayer::offsetY() const {
    return rectangle_->y() / zoom_;
}

void CropLayer::paintShade() {
    BitmapData shade = shade_->bitmapData();
    shade.fillRect(shade.rect(), SHADE);
    // Filling with zero replaces the shade's pixels instead of blending over them, which opens the
    // window. The rectangle and the shade share a parent, so its bounds serve as they are.
    shade.fillRect(rectangle_->boundsInParent(), 0);
    border_->setPosition(rectangle_->position());
    border_->setSize(rectangle_->width(), rectangle_->height());
}

void CropLayer::onDraw() {
    if (shade_) {
        // Each draw makes a new shade, so the old one's pixels are released first.
        shade_->bitmapData().dispose();
        shade_->removeFromParent();
    }
    // A side is at least one pixel, even when a small zoom would bring it to zero.
    auto shade = BitmapData::transparent(std::max(1, toInt(canvasSize_.width * zoom_)),
                                         std::max(1, toInt(canvasSize_.height * zoom_)));
    shade_ = std::make_shared<Bitmap>(shade ? *shade : BitmapData{});
    if (model_->center) {
        centerWindow();
    } else {
        placeWindow();
    }
    // The shade goes to the bottom and the rectangle to the top, above the border, where it can
    // take the touches.
    addChildAt(shade_, 0);
    addChild(border_);
    addChild(rectangle_);
    const Size area = shade_->bitmapData().size();
    drag_->setConstraints(area);
    const auto constraint = useConstraint(model_->lockedAspect);
    // The limits are set before the update, so the handles are laid out with the new area.
    constraint->setConstraints(area);
    constraint->update();
    paintShade();
}

void CropLayer::setUniform() {
    useConstraint(true);
}

void CropLayer::setNonUniform() {
    useConstraint(false);
    dispatch(CropLayerEvent::UPDATE_SIZE, Size{double(model_->width), double(model_->height)});
}

std::shared_ptr<IDecorator> CropLayer::useConstraint(bool uniform) {
    auto& wanted = uniform ? uniform_ : nonUniform_;
    auto& other = uniform ? nonUniform_ : uniform_;
    // The two constraints share one drag decorator, so the one in use is detached and destroyed
    // before the other is made.
    if (other) {
        unlisten(*other);
        other->destroy();
        other.reset();
    }
    // Returned as it is, so that asking twice for the same kind does not add the listeners twice.
    if (wanted) return wanted;
    const auto on = canvas();
    // Handles go on the canvas's overlay, or into this view when it has no canvas.
    Sprite& handles = on ? *on->overlayContainer() : static_cast<Sprite&>(*this);
    if (uniform) {
        wanted = std::make_shared<UniformConstraintDecorator>(handles);
    } else {
        wanted = std::make_shared<NonUniformConstraintDecorator>(handles);
    }
    // Before the first draw there is no shade to measure; `onDraw` sets the limits then.
    if (shade_) wanted->setConstraints(shade_->bitmapData().size());
    wanted->extendDecorator(drag_);
    listen(*wanted, DecoratorEvent::TRANSLATE, [this] { takeWindow(false); });
    listen(*wanted, DecoratorEvent::SCALE, [this] { takeWindow(false); });
    listen(*wanted, DecoratorEvent::DECORATE_END, [this] { takeWindow(true); });
    return wanted;
}

void CropLayer::takeWindow(bool ended) {
    if (!shade_) return;
    paintShade();
    // A rectangle 300 wide at a zoom of 2 is stored as 150.
    model_->width = toInt(rectangle_->width() / zoom_);
    model_->height = toInt(rectangle_->height() / zoom_);
    model_->offsetX = toInt(rectangle_->x() / zoom_);
    model_->offsetY = toInt(rectangle_->y() / zoom_);
    // The handles are refreshed once the gesture is over, not while it is moving them.
    if (ended) {
        if (uniform_) uniform_->update();
        if (nonUniform_) nonUniform_->update();
    }
    // The size is announced while the free constraint is in use; `setNonUniform` sends the first
    // one.
    if (nonUniform_) dispatch(CropLayerEvent::UPDATE_SIZE, Size{double(model_->width), double(model_->height)});
}

void CropLayer::onDestroy() {
    if (shade_) shade_->bitmapData().dispose();
    for (auto* decorator : {&uniform_, &nonUniform_}) {
        if (*decorator) {
            unlisten(**decorator);
            (*decorator)->destroy();
            decorator->reset();
        }
    }
    // Destroyed after the constraints, since they extend it.
    if (drag_) drag_->destroy();
    Layer::onDestroy();
}

}  // namespace varnelt::canvas
