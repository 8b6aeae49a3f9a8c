/*
 * Lets the user rub parts of a cutout away or bring them back, and produces the trimmed picture
 * that remains. `editMode` covers the layer's picture with a preview and starts listening for
 * presses. A stroke is collected in its own bitmap from discs and bands, and `strokeEnd` feathers
 * it, merges it into or out of the erase mask, and rebuilds the preview. The source picture stays
 * untouched, so the mask alone records the edits. `makeBitmap` needs that mask, so it must run
 * before `normalMode` discards it.
 */
#include "canvas/layers/cutout_layer.h"

#include <cmath>

#include "canvas/canvas/canvas.h"
#include "canvas/events/canvas_notifications.h"
#include "canvas/text/drop_shadow.h"
#include "context/context.h"
#include "document/layers/stamp_layer_model.h"
#include "platform/core/arithmetic.h"
#include "platform/display/stage.h"
#include "platform/input/touch.h"

namespace varnelt::canvas {

CutoutLayer::CutoutLayer(std::shared_ptr<document::CutoutLayerModel> model)
    : StampLayer(model), cutoutModel_(std::move(model)) {}

std::vector<std::string_view> CutoutLayer::listNotificationInterests() const {
    auto names = StampLayer::listNotificationInterests();
    using N = CanvasNotification;
    names.insert(names.end(), {N::CUTOUT_EDIT_ERASE.name(), N::CUTOUT_EDIT_REVEAL.name(), N::CUTOUT_BRUSH_UPDATE.name(),
                               N::CUTOUT_FEATHER_UPDATE.name()});
    return names;
}

void CutoutLayer::handleNotification(std::string_view name) {
    StampLayer::handleNotification(name);
    using N = CanvasNotification;
    if (name == N::CUTOUT_EDIT_ERASE.name()) {
        erase_ = true;
    } else if (name == N::CUTOUT_EDIT_REVEAL.name()) {
        erase_ = false;
    } else if (name == N::CUTOUT_BRUSH_UPDATE.name()) {
        drawBrush();
    } else if (name == N::CUTOUT_FEATHER_UPDATE.name()) {
        const double feather = cutoutModel_->drawingModel.feather();
        // The new feather applies from the next use of the filter; `strokeStart` resizes the
        // stroke bitmap if the spread has changed.
        feather_.blurX = feather_.blurY = feather;
    }
}

void CutoutLayer::drawBrush() {
    // The brush is two bitmaps: the disc is stamped at the samples, and the square is stretched
    // into the bands between them.
    disc_.dispose();
    square_.dispose();
    const auto& brush = cutoutModel_->drawingModel;
    // The smallest brush is a pixel across.
    const double radius = std::max(0.5, brush.size());
    // The model's size is used as a radius: 7.3 gives a side of 15, and the smallest, 0.5, gives
    // 1.
    const double side = std::max(1.0, std::round(2 * radius));
    auto disc = BitmapData::transparent(side, side);
    auto square = BitmapData::opaque(side, side, brush.color);
    if (!disc || !square) return;
    Shape shape;
    shape.graphics().drawCircle({side / 2, side / 2}, radius, SolidPaint{brush.color, 1});
    disc->draw(shape);
    disc_ = *disc;
    square_ = *square;
}

void CutoutLayer::editMode() {
    mode_ = EDIT_MODE;
    erase_ = true;
    const BitmapData picture = layerBuffer();
    // A copy, because strokes are erased from it while the layer's buffer must stay whole for
    // later rebuilding.
    preview_ = picture.clone();
    previewView_ = std::make_shared<Bitmap>(preview_, true);
    // The buffer's pixels are scaled up to the container's units; `pointerInPicture` does the
    // reverse.
    previewView_->setScale(rasterScale());
    bitmapContainer()->addChild(previewView_);
    // Hides the picture itself, which would otherwise show through the erased parts of the
    // preview.
    bitmapContainer()->displayChildren().front()->setVisible(false);
    // The mask's alpha says how much is rubbed away, so a transparent mask means nothing is.
    auto mask = BitmapData::transparent(picture.width(), picture.height());
    eraseMask_ = mask ? *mask : BitmapData{};
    listenForStrokes();
    drawBrush();
}

void CutoutLayer::listenForStrokes() {
    // Cancelled first, so that enabling the view again does not leave two listeners starting the
    // same stroke.
    strokes_.cancel();
    const auto on = canvas();
    if (!on) return;
    on->addEventListener(PRESS, strokes_.pending([this] { strokeStart(pointerInPicture()); }));
}

Point CutoutLayer::pointerInPicture() const {
    // At a raster scale of 2, a pointer at 30 in the container is pixel 15 of the picture.
    return bitmapContainer()->pointer() * (1 / rasterScale());
}

void CutoutLayer::stamp(Point at) {
    // Centres the disc on the point, shifted by the margin: for a point at 10, a margin of 4 and a
    // disc 6 wide, it starts at 11. Merging keeps what the stroke already covers.
    stroke_.copyPixels(disc_, disc_.rect(),
                       {at.x + strokeMargin_ - disc_.width() / 2.0, at.y + strokeMargin_ - disc_.height() / 2.0},
                       CopyMode::Merge);
}

void CutoutLayer::strokeStart(Point at) {
    previous_ = at;
    const BitmapData picture = layerBuffer();
    if (!eraseMask_) {
        if (auto mask = BitmapData::transparent(picture.width(), picture.height())) eraseMask_ = *mask;
    }
    // The stroke reaches past the picture by as far as the feather spreads, so that what is rubbed beyond an edge
    // clears the edge as fully as the middle.
    const int margin = int(-feather_.grow({}).x);
    // The bitmap is reused from stroke to stroke, but another feather needs another margin and so
    // another size.
    if (stroke_ && margin != strokeMargin_) {
        stroke_.dispose();
        stroke_ = {};
        if (strokeView_) strokeView_->removeFromParent();
        strokeView_.reset();
    }
    if (!stroke_) {
        strokeMargin_ = margin;
        // A picture 100 wide with a margin of 20 gets a stroke bitmap 140 wide.
        auto stroke = BitmapData::transparent(picture.width() + 2 * margin, picture.height() + 2 * margin);
        if (!stroke) return;
        stroke_ = *stroke;
        strokeView_ = std::make_shared<Bitmap>(stroke_);
        strokeView_->setScale(rasterScale());
        // Moved back by the margin, so that the stroke shows exactly over the picture's pixels.
        strokeView_->setPosition(-margin * rasterScale(), -margin * rasterScale());
    }
    bitmapContainer()->addChild(strokeView_);
    following_.cancel();
    // Followed on the stage, so the stroke goes on when the finger leaves the canvas.
    stage().addEventListener(MOVE, following_.pending([this] { strokeMove(pointerInPicture()); }));
    stage().addEventListener(RELEASE, following_.pending([this] { strokeEnd(); }));
    // Stamped at once, so that a tap without any movement still leaves a dot.
    stamp(at);
}

void CutoutLayer::strokeMove(Point at) {
    if (!stroke_) return;
    const Point travel = at - previous_;
    const double length = travel.length();
    // `previous_` stays put on a short move, so slow movements add up until they are long enough.
    // This also rules out a band of zero length.
    if (length <= dp(SAMPLE_SPACING)) return;
    stamp(at);
    // A band as wide as the brush, from the last sample to this one.
    const double width = square_.height();
    // The order matters: the square is centred on its left edge, stretched, turned, then moved to
    // the last sample. From (10, 10) to (40, 50) the length is 50, so a square of 20 is stretched
    // by 2.5 and turned along (30, 40).
    const Matrix band = Matrix{}
                            .translate(0, -width / 2)
                            .scale(length / square_.width(), 1)
                            .rotate(std::atan2(travel.y, travel.x))
                            .translate(previous_.x + strokeMargin_, previous_.y + strokeMargin_);
    stroke_.draw(square_, {.matrix = band, .smoothing = false});
    previous_ = at;
}

void CutoutLayer::strokeEnd() {
    following_.cancel();
    if (!stroke_) return;
    // Rebuilt from the whole picture, because a reveal must bring back pixels that earlier strokes
    // took out of the preview.
    preview_.fillRect(preview_.rect(), 0);
    preview_.copyPixels(layerBuffer(), layerBuffer().rect(), {0, 0});
    // Feathered once, when the stroke is complete; blurring at each sample would soften the
    // earlier parts again and again.
    stroke_.applyFilter(stroke_, stroke_.rect(), {0, 0}, feather_);
    const double margin = strokeMargin_;
    if (erase_) {
        // The source rectangle starts at the margin, which skips the border outside the picture.
        eraseMask_.copyPixels(stroke_, {margin, margin, double(eraseMask_.width()), double(eraseMask_.height())},
                              {0, 0}, CopyMode::Merge);
    } else {
        // Revealing takes the stroke out of the mask: a mask alpha of 0.8 under a stroke of 0.5
        // drops to 0.4.
        eraseMask_.draw(stroke_, {.matrix = Matrix{}.translate(-margin, -margin), .blend = Blend::Erase});
    }
    preview_.draw(eraseMask_, {.blend = Blend::Erase});
    // Emptied but kept, since the next stroke draws into the same bitmap and view.
    stroke_.fillRect(stroke_.rect(), 0x00FFFFFF);
}

void CutoutLayer::normalMode() {
    mode_ = NORMAL_MODE;
    following_.cancel();
    // The views tell whether there is anything to discard, so a view that never edited passes
    // straight through.
    if (previewView_) {
        preview_.dispose();
        preview_ = {};
        previewView_->removeFromParent();
        previewView_.reset();
        eraseMask_.dispose();
        eraseMask_ = {};
        disc_.dispose();
        square_.dispose();
    }
    if (strokeView_) {
        stroke_.dispose();
        stroke_ = {};
        strokeView_->removeFromParent();
        strokeView_.reset();
    }
    // A destroyed view has no picture to show again; `onDestroy` ends the press listener itself.
    if (destroyed()) return;
    strokes_.cancel();
    if (const auto& children = bitmapContainer()->displayChildren(); !children.empty()) {
        children.front()->setVisible(true);
    }
}

Result<BitmapData> CutoutLayer::makeBitmap() {
    auto& model = *cutoutModel_;
    const Size size = model.instanceSize();
    auto whole = BitmapData::transparent(size.width, size.height);
    if (!whole) return whole;
    // The stored picture is untinted: the tint stays the layer's.
    const auto& instance = model.instance();
    // The tint is taken off for this one drawing and put back right after it, before any return
    // that would leave the layer untinted.
    if (instance) colorize(*instance, model.colorBox(), std::nullopt);
    whole->draw(*model.stamp());
    if (instance) colorize(*instance, model.colorBox(), model.fillColor);
    if (eraseMask_) {
        // The mask has the size of the layer's buffer, not of the cutout: a mask 500 wide is
        // stretched by 2 over a cutout of 1000.
        whole->draw(eraseMask_, {.matrix = Matrix{}.scale(whole->width() / double(eraseMask_.width()),
                                                          whole->height() / double(eraseMask_.height())),
                                 .blend = Blend::Erase});
    }
    const auto left = whole->visibleBounds();
    // Reported before the placement is touched, so the model stays as it was.
    if (!left) return Error{ErrorCode::Invalid, "The cutout is empty: all of it was rubbed away."};
    auto trimmed = BitmapData::transparent(left->width, left->height);
    if (!trimmed) return trimmed;
    // A soft edge keeps a × a of its alpha, and what is opaque stays so.
    trimmed->copyPixels(*whole, *left, {0, 0}, *whole, left->topLeft());
    whole->dispose();

    auto& placement = model.placement;
    if (placement.scaleX < 0 || placement.scaleY < 0) {
        auto mirrored = BitmapData::transparent(trimmed->width(), trimmed->height());
        if (!mirrored) return mirrored;
        Matrix flip;
        // Scaling by -1 throws the picture to the negative side, and the shift brings it back: in
        // a width of 100, x = 10 lands at 90.
        flip.scale(placement.scaleX < 0 ? -1 : 1, placement.scaleY < 0 ? -1 : 1)
            .translate(placement.scaleX < 0 ? trimmed->width() : 0, placement.scaleY < 0 ? trimmed->height() : 0);
        mirrored->draw(*trimmed, {.matrix = flip, .smoothing = false});
        trimmed->dispose();
        trimmed = mirrored;
    }
    // The margin was the cutout's own pixels: on the canvas it is scaled and turned with the layer.
    const Point margin = Matrix{}
                             .scale(std::abs(placement.scaleX), std::abs(placement.scaleY))
                             .rotate(toRadians(placement.rotation))
                             .mapVector(left->topLeft());
    // Changed after the last step that can fail. Trimming 10 pixels from the left at a scale of 2
    // and a rotation of 90 degrees gives (0, 20), so the layer moves down by 20.
    placement.setX(placement.x() + margin.x);
    placement.setY(placement.y() + margin.y);
    return trimmed;
}

void CutoutLayer::onDisable() {
    StampLayer::onDisable();
    // Only the presses stop; the mask and preview stay, so editing can resume in `onEnable`.
    if (mode_ == EDIT_MODE) strokes_.cancel();
}

void CutoutLayer::onEnable() {
    StampLayer::onEnable();
    if (mode_ == EDIT_MODE) listenForStrokes();
}

void CutoutLayer::onDestroy() {
    // Releases the editing bitmaps and views before the base class takes the layer apart.
    normalMode();
    // Needed even after `normalMode`, which returns before cancelling the presses when the view is
    // already destroyed.
    strokes_.end();
    StampLayer::onDestroy();
}

}  // namespace varnelt::canvas
