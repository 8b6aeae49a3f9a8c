/*
 * Renders a text at its final size instead of stretching a finished picture, and keeps its shadow,
 * place and pattern animation in step. The block draws the glyphs at the model's scale times the
 * zoom, inside a container that carries position and rotation. The container's own scale is 1
 * after a full draw, and a gesture's stretch shows there until the gesture ends and it is
 * multiplied into the model. The shadow takes its shape from the block and its place from the
 * container, so it is drawn last.
 */
#include "canvas/layers/text_layer.h"

#include <cmath>
#include <numbers>

#include "canvas/events/canvas_notifications.h"
#include "canvas/text/drop_shadow.h"
#include "canvas/text/text_block.h"
#include "catalog/items/item_models.h"
#include "context/analytics.h"
#include "context/errors.h"
#include "document/layers/text_layer_model.h"
#include "platform/core/arithmetic.h"
#include "platform/input/touch.h"
#include "platform/time/event_loop.h"
#include "ui/dialogs/error_display.h"

namespace varnelt::canvas {

/// Of the window, what a text fitted in isolation takes.
constexpr double FIT_SHARE = 0.95;

// The window is open at its end: exactly 400 ms apart is no double tap. Clicks at 0, 300 and 600
// ms make two of them, as the second click is also the first of the next pair.
bool DoubleTap::click() {
    const Duration now = loop().now();
    const bool twice = last_ && now - *last_ < WINDOW;
    last_ = now;
    return twice;
}

Rect calculateLargestProportionalRect(double width, double height, double degrees) {
    const double shorter = std::min(width, height);
    const double longer = std::max(width, height);
    constexpr double pi = std::numbers::pi;
    double angle = toRadians(degrees);
    // Brings the angle into the range from -180 to 180 degrees; the next lines fold it to between
    // 0 and 90, since the room needed is the same for mirrored turns. So 200 degrees becomes -160,
    // then 160, then 20.
    angle -= 2 * pi * std::floor((angle + pi) / (2 * pi));
    angle = std::abs(angle);
    if (angle > pi / 2) angle = pi - angle;
    // The shorter side of the box is the tighter limit, so meeting it is enough. A box of 200 by
    // 100 at 90 degrees gives 100 / 200 = 0.5, hence 100 by 50, which stands 50 wide and 100 high
    // when turned.
    const double k = shorter / (longer * std::sin(angle) + shorter * std::cos(angle));
    return {0, 0, width * k, height * k};
}

TextLayer::TextLayer(std::shared_ptr<document::TextLayerModel> model) : model_(std::move(model)) {}

void TextLayer::onBuild() {
    block_ = std::make_shared<TextBlock>();
    shadow_ = std::make_shared<DropShadow>();
    shadow_->setVisible(false);
    fillContainer_->addChild(block_);
    addChild(fillContainer_);
    setDecorated(fillContainer_);
    listen(*this, CLICK, [this] {
        if (!doubleTap_.click()) return;
        context::TA::event("editor", "canvas action", "text double tap");
        dispatch(LayerEvent::DOUBLE_TAP, shared<Layer>());
    });
    // A locked text takes no touches, as a locked stamp does.
    refuseTouchesIfLocked();
}

std::shared_ptr<document::LayerModel> TextLayer::model() const {
    return model_;
}

std::vector<std::string_view> TextLayer::listNotificationInterests() const {
    using N = CanvasNotification;
    return {N::REDRAW_FILL.name(),   N::REDRAW_OUTLINE.name(),   N::REDRAW_CURRENT.name(),
            N::REDRAW_SHADOW.name(), N::TRANSLATE_SHADOW.name(), N::CHANGE_ALPHA.name()};
}

// A fill redraw includes the outline, as `drawFill()` draws it too. The shadow is made from the
// block's line bitmaps, so it follows a changed fill or outline, but not a fill that failed.
void TextLayer::handleNotification(std::string_view name) {
    using N = CanvasNotification;
    if (name == N::REDRAW_FILL.name()) {
        if (drawFill()) drawShadow();
    } else if (name == N::REDRAW_OUTLINE.name()) {
        drawOutline();
        drawShadow();
    } else if (name == N::REDRAW_CURRENT.name()) {
        invalidate();
    } else if (name == N::REDRAW_SHADOW.name()) {
        drawShadow();
    } else if (name == N::TRANSLATE_SHADOW.name()) {
        translateShadow();
    } else if (name == N::CHANGE_ALPHA.name()) {
        setAlpha(model_->alpha);
    }
    checkForSnapshot();
}

void TextLayer::restoreAlpha() {
    setAlpha(model_->alpha);
}

void TextLayer::onSetOffset() {
    model_->placement.setOffset(canvasOffset());
}

// Hands the whole style to the block and renders it. On failure it reports the error, leaves
// `renderFailed_` set and returns false, upon which `onDraw()` stops; a later success clears the
// flag.
bool TextLayer::drawFill() {
    const auto& placement = model_->placement;
    block_->setLeading(model_->leading());
    block_->setFormat({.font = model_->font, .size = model_->fontSize, .color = model_->fill.color});
    block_->setText(model_->text);
    block_->setAlign(model_->justify);
    // The block renders at the size without the sign, so a scale of -1.5 at zoom 2 gives 3. The
    // flip is applied afterwards through the block's own scale.
    block_->setInnerScaleX(std::abs(placement.scaleX) * zoom());
    block_->setInnerScaleY(std::abs(placement.scaleY) * zoom());
    block_->setFill(model_->fill);
    const auto& font = model_->fontModel;
    block_->offsetX = font ? font->offsetX() : 0;
    block_->offsetY = font ? font->offsetY() : 0;
    block_->offsetW = font ? font->offsetW() : 0;
    block_->offsetH = font ? font->offsetH() : 0;
    block_->leftSpace = font ? font->leftSpace() : 0;
    block_->rightSpace = font ? font->rightSpace() : 0;
    renderFailed_ = !block_->invalidate();
    if (renderFailed_) {
        ui::ErrorDisplay::show(context::ErrorTable::ERROR_DRAWING_TEXT);
        return false;
    }
    drawOutline();
    // Mirrored on an axis, the block still covers 0 to its size in the container.
    block_->setScale(placement.scaleX < 0 ? -1 : 1, placement.scaleY < 0 ? -1 : 1);
    block_->setPosition(placement.scaleX < 0 ? block_->realWidth() : 0,
                        placement.scaleY < 0 ? block_->realHeight() : 0);
    // The timer is reset first, so each drawing begins its count anew.
    patternTimer_.reset();
    patternTimer_.start(pending([this] { block_->animatePattern(); }));
    if (!model_->visible) setVisible(false);
    return true;
}

void TextLayer::drawOutline() {
    const auto& placement = model_->placement;
    if (model_->hasOutline()) {
        // An outline has one width for both axes, so it takes the mean of the two scales: 2 and 1
        // give 1.5, and a width of 4 at zoom 2 becomes 12.
        const double scale = (std::abs(placement.scaleX) + std::abs(placement.scaleY)) / 2;
        block_->drawOutline(model_->outlineFill, model_->outlineWidth() * zoom() * scale);
    } else {
        block_->removeOutline();
    }
    // Repeated here because a `REDRAW_OUTLINE` comes without `drawFill()`, and a mirrored block is
    // placed by its current real size.
    block_->setPosition(placement.scaleX < 0 ? block_->realWidth() : 0,
                        placement.scaleY < 0 ? block_->realHeight() : 0);
}

// Works in zoomed canvas pixels. Both callers draw the fill and set the rotation to 0 first, so
// that the measured size is that of the new, upright text.
void TextLayer::centerContainer() {
    fillContainer_->setPosition(halve(canvasSize().width * zoom() - fillContainer_->width()),
                                halve(canvasSize().height * zoom() - fillContainer_->height()));
}

void TextLayer::onDraw() {
    auto& placement = model_->placement;
    if (showFrozen({shadow_, fillContainer_}, placement.position() * zoom(), placement.rotation)) return;
    // Drawn first also for a fit: a new style measures differently from the last drawing.
    if (!drawFill()) return;
    // The scale of a finished gesture is already in the placement, and the fill has just been
    // rendered with it. Left on the container, it would apply twice.
    fillContainer_->setScale(1);
    if (model_->centerOnAdd) {
        model_->centerOnAdd = false;
        const double unscaled = block_->realWidth() / block_->innerScaleX();
        // Makes a newly added text two thirds as wide as the canvas. Dividing by the inner scale
        // gives the width at scale 1: with 200 on a canvas 900 wide, the scale becomes 600 / 200 =
        // 3. A text without width keeps its scale.
        if (unscaled > 0) placement.scaleX = placement.scaleY = canvasSize().width / 1.5 / unscaled;
        if (!drawFill()) return;
        fillContainer_->setRotation(0);
        centerContainer();
        placement.setPosition(fillContainer_->position() * (1 / zoom()));
    } else if (model_->centerOnZoom) {
        const Rect room = MathUtils::calculateLargestProportionalRect(
            canvasSize().width * FIT_SHARE, canvasSize().height * FIT_SHARE, placement.rotation);
        const double width = block_->realWidth() / block_->innerScaleX();
        const double height = block_->realHeight() / block_->innerScaleY();
        // Fits by width, then by height if that is tighter. In a room of 950 by 760 a text of 100
        // by 100 first gets 9.5, which would be 950 high, and so ends at 7.6. The signs are copied
        // over to keep flips.
        double scale = room.width / width;
        if (height * scale > room.height) scale = room.height / height;
        placement.scaleX = std::copysign(scale, placement.scaleX);
        placement.scaleY = std::copysign(scale, placement.scaleY);
        if (!drawFill()) return;
        // Cleared only after the second drawing succeeded, so a failed one leaves the fit to be
        // done by the next draw.
        model_->centerOnZoom = false;
        fillContainer_->setRotation(0);
        centerContainer();
        // Turned about its own centre.
        const Point middle{fillContainer_->width() / 2, fillContainer_->height() / 2};
        const Point corner = fillContainer_->position();
        // The container turns about its corner, so it is moved by what the turn shifts its middle.
        // At 200 by 100 and 90 degrees the middle (100, 50) goes to (-50, 100), and the corner
        // moves by (150, -50).
        const Matrix turn = Matrix{}.rotate(toRadians(placement.rotation));
        fillContainer_->setRotation(placement.rotation);
        fillContainer_->setPosition(corner + middle - turn.mapVector(middle));
        placement.setPosition(fillContainer_->position() * (1 / zoom()));
    } else {
        fillContainer_->setRotation(0);
        fillContainer_->setPosition(placement.position() * zoom());
        fillContainer_->setRotation(placement.rotation);
    }
    drawShadow();
    setAlpha(model_->alpha);
    checkForSnapshot();
}

// Needs a rendered block and a placed container, whose rotation and position it copies.
void TextLayer::drawShadow() {
    const document::Shadow& shadow = model_->shadow;
    const auto& placement = model_->placement;
    shadow_->clear();
    shadow_->setVisible(shadow.hasShadow());
    if (shadow.hasShadow()) {
        // The blur is scaled on each axis by itself, as the text is: a blur of 4 with scales 2 and
        // 1 at zoom 1.5 is 12 across and 6 down.
        const Point blur{shadow.blur() * std::abs(placement.scaleX) * zoom(),
                         shadow.blur() * std::abs(placement.scaleY) * zoom()};
        const Point mirror{placement.scaleX < 0 ? -1.0 : 1.0, placement.scaleY < 0 ? -1.0 : 1.0};
        shadow_->draw(block_->lineBitmaps(), shadow.fill, blur, block_->rasterScale(), mirror);
        shadow_->setScale(shadow.spread());
        shadow_->setRotation(fillContainer_->rotation());
        // Adding the shadow at the bottom and the container again on top keeps the text above its
        // shadow.
        addChildAt(shadow_, 0);
        addChild(fillContainer_);
        translateShadow();
    }
    markRedrawn();
}

// Turns the container upright for a moment, because the bounds of a turned one would be larger
// than the text. The offset is multiplied by the signed scales, so a flip throws the shadow to the
// other side: 5 at a scale of -2 and zoom 1 becomes -10.
void TextLayer::translateShadow() {
    const auto& placement = model_->placement;
    const double rotation = fillContainer_->rotation();
    fillContainer_->setRotation(0);
    // Scaled already, as a gesture stretches it.
    const Size size = fillContainer_->boundsInParent().size();
    fillContainer_->setRotation(rotation);
    const Point offset = model_->shadow.position();
    const Point shift{offset.x * placement.scaleX * zoom(), offset.y * placement.scaleY * zoom()};
    shadow_->setPosition(shadowCentre(*fillContainer_, size, shift));
}

void TextLayer::center() {
    auto& placement = model_->placement;
    placement.setX((canvasSize().width * zoom() - fillContainer_->width()) / 2 / zoom());
    placement.setY((canvasSize().height * zoom() - fillContainer_->height()) / 2 / zoom());
    invalidate();
}

// The shadow and the pattern animation rest during the gesture; a full draw brings both back.
void TextLayer::handleDecorateBegin(const Decoration&) {
    shadow_->clear();
    patternTimer_.reset();
    dispatch(LayerEvent::TRANSFORM_BEGIN, shared<Layer>());
}

void TextLayer::handleTransform(const Decoration&) {
    shadow_->setRotation(fillContainer_->rotation());
    translateShadow();
    dispatch(LayerEvent::TRANSFORM, shared<Layer>());
}

void TextLayer::handleDecorateEnd(const Decoration& event) {
    auto& placement = model_->placement;
    const auto before = placement;
    placement.setPosition(fillContainer_->position() * (1 / zoom()));
    // Multiplied, not assigned: the container started from 1, so it holds only the gesture's
    // stretch. A text at 2 that was pulled by 1.25 ends at 2.5.
    placement.scaleX *= fillContainer_->scaleX();
    placement.scaleY *= fillContainer_->scaleY();
    placement.rotation = fillContainer_->rotation();
    // Placed once more because the shadow's offset depends on the placement's scale, which has
    // just changed.
    translateShadow();
    if (event.redraw) redrawOrTakeBack([&] { placement = before; });
    dispatch(LayerEvent::TRANSFORM_END, shared<Layer>());
}

void TextLayer::onPause() {
    patternTimer_.stop();
}

void TextLayer::onResume() {
    // Restarts only a timer that has counted a step, so one that was reset for a gesture stays
    // still.
    if (patternTimer_.currentCount() > 0) patternTimer_.start(pending([this] { block_->animatePattern(); }));
}

void TextLayer::createBigSnapshot() {
    Layer::createBigSnapshot();
    // Both parts are measured and captured upright, and turned back at the end.
    fillContainer_->setRotation(0);
    shadow_->setRotation(0);
    const Rect text = fillContainer_->boundsInParent();
    const Rect all = shadow_->visible() && shadow_->parent() == this ? text.united(shadow_->boundsInParent()) : text;
    // Where the captured picture begins, seen from the text's corner. With the text at (100, 100)
    // and a shadow reaching to (90, 95) it is (-10, -5); without a shadow it is zero.
    bigSnapshotOffset_ = all.topLeft() - text.topLeft();
    captureFrozen({shadow_, fillContainer_}, all);
    fillContainer_->setRotation(model_->placement.rotation);
    shadow_->setRotation(model_->placement.rotation);
}

void TextLayer::onSnapshot(BitmapData& thumbnail) {
    // The box passed along is that of the text alone, though the shadow is among the parts.
    drawPartsThumbnail(thumbnail, *this, {shadow_, fillContainer_}, fillContainer_->boundsInParent());
}

void TextLayer::onDestroy() {
    // Stopped before the block is disposed of, since the timer's callback animates that block.
    patternTimer_.stop();
    block_->dispose();
    block_->removeFromParent();
    fillContainer_->removeFromParent();
    shadow_->clear();
    shadow_->removeFromParent();
    Layer::onDestroy();
}

}  // namespace varnelt::canvas
