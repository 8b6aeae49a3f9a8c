/*
 * Shows a callout's text inside its bubble's text box and keeps the two aligned through drawing,
 * gestures and flips. `CalloutTextLayer` lays the text out and draws outline and shadow, while
 * `CalloutLayer` supplies the scale and zoom and then positions the result. After a draw,
 * `followPicture` takes the full path through `drawText`; during a gesture it stretches what is
 * already drawn. Scale and zoom must be set before `invalidate`, and positioning comes last
 * because it reads the measured text. For a new callout, `fitOnAdd` picks the scale and `place`
 * centres it once.
 */
#include "canvas/layers/callout_layer.h"

#include <cmath>

#include "canvas/events/canvas_notifications.h"
#include "canvas/text/constrained_text_block.h"
#include "canvas/text/drop_shadow.h"
#include "catalog/items/item_models.h"
#include "context/analytics.h"
#include "context/errors.h"
#include "document/layers/callout_layer_model.h"
#include "platform/core/arithmetic.h"
#include "platform/input/touch.h"
#include "ui/dialogs/error_display.h"

namespace varnelt::canvas {
namespace {

// Share of the window's width and height that a fitted bubble may take: a window 1000 wide offers
// 950.
constexpr double FIT_SHARE = 0.95;

}  // namespace

CalloutTextLayer::CalloutTextLayer(document::ConstraintTextModel& model) : model_(model) {
    block_ = fillContainer_->addChild(std::make_shared<ConstrainedTextBlock>());
    shadow_ = std::make_shared<DropShadow>();
    addChild(fillContainer_);
    setTouchEnabled(false);
    setTouchChildren(false);
}

void CalloutTextLayer::invalidate() {
    // A gesture leaves its stretch on this sprite. The new layout already holds the scale in its
    // constraints, so keeping the stretch would apply it twice.
    setScale(1);
    // The constraints leave out the zoom: a box 200 wide at a scale of 1.5 gives 300 template
    // pixels at every zoom, which keeps the line breaks the same.
    block_->setConstraintWidth(model_.rect.width * constraintScale_.x);
    block_->setConstraintHeight(model_.rect.height * constraintScale_.y);
    block_->setRenderScale(zoom_);
    block_->setLeading(model_.leading());
    block_->setFormat({.font = model_.font, .size = FONT_SIZE, .color = model_.fill.color});
    block_->setText(model_.text);
    block_->setAlign(model_.justify);
    block_->setFill(model_.fill);
    block_->autofill = model_.autofill;
    const auto& font = model_.fontModel;
    // The block is reused between layouts, so without a font model the offsets must go back to
    // zero or the previous font's would remain.
    block_->offsetX = font ? font->offsetX() : 0;
    block_->offsetY = font ? font->offsetY() : 0;
    block_->offsetW = font ? font->offsetW() : 0;
    block_->offsetH = font ? font->offsetH() : 0;
    renderFailed_ = !block_->invalidate();
    // Cleared before the failure check, so that a failed layout does not leave the shadow of the
    // earlier text behind.
    shadow_->clear();
    if (renderFailed_) {
        ui::ErrorDisplay::show(context::ErrorTable::ERROR_DRAWING_TEXT);
        return;
    }
    if (model_.hasOutline()) {
        // With a model width of 4, a block factor of 0.5 and a zoom of 2, the outline is drawn 4
        // pixels wide.
        block_->drawOutline(model_.outlineFill, model_.outlineWidth() * block_->fontSizeK() * zoom_);
    } else {
        block_->removeOutline();
    }
    // The shadow is made from the block's line bitmaps and the container's bounds, so the text
    // must be laid out by now.
    drawShadow();
    fillContainer_->setAlpha(model_.alpha);
    // The shadow is a sibling of the fill container, not its child, so it does not inherit the
    // alpha set there.
    shadow_->setAlpha(model_.alpha);
}

void CalloutTextLayer::drawShadow() {
    const document::Shadow& shadow = model_.shadow;
    shadow_->setVisible(shadow.hasShadow());
    if (!shadow.hasShadow()) return;
    // One factor serves both axes, so an uneven stretch keeps the blur even. Scales of 2 and 1 at
    // a zoom of 2 give 3, which turns a blur of 4 into 12.
    const double average = (std::abs(constraintScale_.x) + std::abs(constraintScale_.y)) / 2 * zoom_;
    const double blur = shadow.blur() * average;
    shadow_->draw(block_->lineBitmaps(), shadow.fill, {blur, blur}, block_->rasterScale());
    shadow_->setScale(shadow.spread());
    // Index 0 puts the shadow behind the text.
    addChildAt(shadow_, 0);
    const Rect content = fillContainer_->localBounds();
    // The offset grows by the same factor as the blur: an offset of 5 at a factor of 3 moves the
    // shadow 15 pixels.
    shadow_->setPosition(fillContainer_->position() + Point{content.right() / 2, content.bottom() / 2} +
                         shadow.position() * average);
}

void CalloutTextLayer::dispose() {
    shadow_->clear();
    block_->dispose();
}

CalloutLayer::CalloutLayer(std::shared_ptr<document::CalloutLayerModel> model)
    : ArtworkLayer(model), calloutModel_(std::move(model)) {}

void CalloutLayer::onBuild() {
    ArtworkLayer::onBuild();
    text_ = textContainer_->addChild(std::make_shared<CalloutTextLayer>(calloutModel_->constrainedText));
    // The text lies over the bubble; with touch off here, presses on the letters are left to the
    // bubble.
    textContainer_->setTouchEnabled(false);
    textContainer_->setTouchChildren(false);
    addChild(textContainer_);
    listen(*this, CLICK, [this] {
        // The detector is fed every click and answers true when one completes a double tap; other
        // clicks end here.
        if (!doubleTap_.click()) return;
        context::TA::event("editor", "canvas action", "callout double tap");
        dispatch(LayerEvent::DOUBLE_TAP, shared<Layer>());
    });
}

std::vector<std::string_view> CalloutLayer::listNotificationInterests() const {
    auto names = ArtworkLayer::listNotificationInterests();
    names.push_back(CanvasNotification::REDRAW_TEXT.name());
    return names;
}

void CalloutLayer::handleNotification(std::string_view name) {
    using N = CanvasNotification;
    if (name == N::REDRAW_TEXT.name()) {
        drawText();
        return;
    }
    if (name == N::REDRAW_SHADOW.name() || name == N::TRANSLATE_SHADOW.name()) {
        // The base class handles the shadow change. The text keeps its layout, so the layer is
        // marked as redrawn without going through `drawText`.
        ArtworkLayer::handleNotification(name);
        markRedrawn();
        return;
    }
    ArtworkLayer::handleNotification(name);
}

std::vector<std::shared_ptr<DisplayObject>> CalloutLayer::liveParts() const {
    auto parts = ArtworkLayer::liveParts();
    parts.push_back(textContainer_);
    return parts;
}

void CalloutLayer::fitOnAdd() {
    auto& placement = calloutModel_->placement;
    const Size instance = calloutModel_->instanceSize();
    const Size window = canvasSize();
    // An empty bubble would cause a division by zero below; its placement is left as it is.
    if (instance.width <= 0 || instance.height <= 0) return;
    fitting_ = false;
    if (calloutModel_->centerOnAdd) {
        // Fits the bubble into half the window on both axes. For a window of 800 × 600 and a
        // bubble of 200 × 300, the width allows 2, but that makes it 600 high, above 300, so the
        // scale becomes 1.
        double scale = window.width / 2 / instance.width;
        if (instance.height * scale > window.height / 2) scale = window.height / 2 / instance.height;
        // The sign of the old scale is a flip, so only the magnitude is replaced.
        placement.scaleX = std::copysign(scale, placement.scaleX);
        placement.scaleY = std::copysign(scale, placement.scaleY);
    } else if (calloutModel_->centerOnZoom) {
        const Rect room = MathUtils::calculateLargestProportionalRect(window.width * FIT_SHARE,
                                                                      window.height * FIT_SHARE, placement.rotation);
        // The tighter axis decides: room of 950 × 760 for a bubble of 475 × 760 allows 2 and 1, so
        // the scale is 1.
        const double scale = std::min(room.width / instance.width, room.height / instance.height);
        placement.scaleX = std::copysign(scale, placement.scaleX);
        placement.scaleY = std::copysign(scale, placement.scaleY);
        // Leaves the centring to `place`, which can measure the bubble.
        fitting_ = true;
    }
}

void CalloutLayer::place() {
    if (!fitting_) return ArtworkLayer::place();
    // Both flags are cleared so that the centring happens once; later calls use the position
    // stored in the model.
    fitting_ = false;
    calloutModel_->centerOnZoom = false;
    auto& placement = calloutModel_->placement;
    const auto& bubble = bitmapContainer();
    // The size is read unturned, so that it is the bubble's own and not that of its turned
    // outline.
    bubble->setRotation(0);
    const Size size{bubble->width(), bubble->height()};
    // A canvas 400 wide at a zoom of 2 is 800 pixels, so a bubble of 600 starts at 100.
    const Point corner{double(halve(canvasSize().width * zoom() - size.width)),
                       double(halve(canvasSize().height * zoom() - size.height))};
    const Point middle{size.width / 2, size.height / 2};
    bubble->setRotation(placement.rotation);
    // The bubble turns about its top left corner, so the corner is shifted to keep the middle in
    // place. For 200 × 100 turned by 90 degrees, the middle (100, 50) maps to (-50, 100), and the
    // corner moves by (150, -50).
    bubble->setPosition(corner + middle - Matrix{}.rotate(toRadians(placement.rotation)).mapVector(middle));
    placement.setPosition(bubble->position() * (1 / zoom()));
}

void CalloutLayer::followPicture(bool drawn) {
    // After a draw the text is laid out anew for the box, which may break its lines differently.
    if (drawn) return drawText();
    const auto& placement = calloutModel_->placement;
    const auto& bubble = bitmapContainer();
    // During a gesture the text is only stretched with the bubble.
    textContainer_->setRotation(bubble->rotation());
    text_->setScale(bubble->scaleX(), bubble->scaleY());
    // The placement still holds the scale from before the gesture, so the bubble's current stretch
    // is multiplied in: -1.5, stretched by 1.2 at a zoom of 2, gives 3.6. The sign is dropped
    // because `positionText` reads the flip from the placement.
    positionText({std::abs(placement.scaleX * bubble->scaleX() * zoom()),
                  std::abs(placement.scaleY * bubble->scaleY() * zoom())});
}

void CalloutLayer::drawText() {
    const auto& placement = calloutModel_->placement;
    text_->setConstraintScale(std::abs(placement.scaleX), std::abs(placement.scaleY));
    text_->setZoom(zoom());
    text_->invalidate();
    textContainer_->setRotation(bitmapContainer()->rotation());
    positionText({std::abs(placement.scaleX * zoom()), std::abs(placement.scaleY * zoom())});
    markRedrawn();
}

void CalloutLayer::positionText(Point scale) {
    const auto& placement = calloutModel_->placement;
    const Rect box = calloutModel_->textRect();
    const Size instance = calloutModel_->instanceSize();
    textContainer_->setRotation(0);
    textContainer_->setPosition(bitmapContainer()->position());
    textContainer_->setRotation(bitmapContainer()->rotation());
    // A flip mirrors the text box inside the bubble; the letters read as they are.
    const double left = placement.scaleX < 0 ? (instance.width - box.right()) * scale.x : box.x * scale.x;
    // For a bubble 100 high whose box ends at 90, a vertical flip at a scale of 2 puts the top at
    // 20, the mirrored gap below the box.
    const double top = placement.scaleY < 0 ? (instance.height - box.bottom()) * scale.y : box.y * scale.y;
    // Centres the text by its size as stretched: a box of 200 with text 150 wide leaves 25 on the
    // left. Text larger than the box overhangs on both sides.
    text_->setPosition(left + halve(box.width * scale.x - text_->fillWidth() * text_->scaleX()),
                       top + halve(box.height * scale.y - text_->fillHeight() * text_->scaleY()));
}

void CalloutLayer::onSnapshot(BitmapData& thumbnail) {
    // The bubble's bounds set the thumbnail's frame, while the parts drawn include the text.
    drawPartsThumbnail(thumbnail, *this, liveParts(), bitmapContainer()->boundsInParent());
}

void CalloutLayer::onDestroy() {
    text_->dispose();
    textContainer_->removeFromParent();
    ArtworkLayer::onDestroy();
}

}  // namespace varnelt::canvas
