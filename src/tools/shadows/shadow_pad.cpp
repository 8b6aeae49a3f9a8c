/*
 * A sample picture is shown with a black, blurred shadow that the user can move. The shadow's
 * centre, in the preview's coordinates, is the shared state: drags, arrows and double taps change
 * it and then report the offset, while the setters redraw without reporting. A new blur or offset
 * renders the shadow picture again, whereas spread and movement just scale and place it. Values
 * set before drawing are stored and applied once the preview exists.
 */
#include "tools/shadows/shadow_pad.h"

#include <cmath>

#include "context/context.h"
#include "context/resources/resources.h"
#include "platform/core/arithmetic.h"
#include "platform/display/bitmap.h"
#include "platform/display/stage.h"
#include "platform/image/filters.h"
#include "platform/input/touch.h"
#include "tools/shadows/shadow_view_models.h"
#include "ui/buttons/simple_image_button.h"

namespace varnelt::tools {
namespace {

constexpr std::string_view BACKDROP = "editor/shadow-background";
constexpr std::string_view ARROW = "editor/shadow-right-btn";

/// Right, down, up, left: the nudge of each arrow, and its turn.
struct ArrowKind {
    Point step;
    double rotation;
};
// The order must match `places` in `ShadowPad::onDraw`, which is read with the same index.
constexpr std::array<ArrowKind, 4> ARROWS{{{{1, 0}, 0}, {{0, 1}, 90}, {{0, -1}, -90}, {{-1, 0}, 180}}};

/// An arrow stands centred on its holder, which turns it to point outwards.
class PadArrow : public ui::View {
public:
    PadArrow(ShadowPad::Style style, double rotation) : style_(style), rotation_(rotation) {}

    const std::shared_ptr<ui::SimpleImageButton>& button() const { return button_; }

protected:
    void onDraw(bool propagate) override {
        button_ = addView(ui::make<ui::SimpleImageButton>(ARROW, ARROW));
        View::onDraw(propagate);
        // Centred on the holder's origin, so the turn below leaves the arrow in its place.
        button_->setPosition(-button_->getWidth() / 2, -button_->getHeight() / 2);
        // The reach counts the arrow itself, so a style of 4 by 5 passes 3 and 4.
        button_->extendHitArea(style_.reachX - 1, style_.reachY - 1, dp(ShadowPad::ARROW_SHIFT), 0);
        setRotation(rotation_);
    }

private:
    ShadowPad::Style style_;
    double rotation_;
    std::shared_ptr<ui::SimpleImageButton> button_;
};

}  // namespace

void ShadowPad::onBuild() {
    auto& resources = context::Resources::instance();
    const BitmapData backdrop = resources.getBitmapData(BACKDROP);
    // Set before drawing, because the layout asks for `side()`. A backdrop of 100, arrows of 20
    // and a margin of 20 give 160.
    side_ = backdrop.width() + 2.0 * resources.getBitmapData(ARROW).width() + dp(MARGIN);
}

void ShadowPad::onDraw(bool propagate) {
    auto& resources = context::Resources::instance();
    const BitmapData backdrop = resources.getBitmapData(BACKDROP);
    const BitmapData sample = resources.getBitmapData(style_.sample);
    const double arrow = resources.getBitmapData(ARROW).width();

    preview_ = addChild(std::make_shared<Sprite>());
    preview_->addChild(std::make_shared<Bitmap>(backdrop));
    preview_->setPosition(halve(side_ - backdrop.width()), halve(side_ - backdrop.height()));
    // Cuts off the shadow at the backdrop's edge and also defines the area that `middle` measures,
    // so it must precede the first use of `middle`.
    preview_->setScrollRect(Rect{0, 0, double(backdrop.width()), double(backdrop.height())});
    sample_ = preview_->addChild(std::make_shared<Sprite>());
    sample_->addChild(std::make_shared<Bitmap>(sample, true))
        ->setPosition(-sample.width() / 2.0, -sample.height() / 2.0);
    sample_->setPosition(middle());
    // The pad owns this clone and disposes of it in `onDestroy`. Zero colour multipliers turn it
    // black while its alpha keeps the sample's shape.
    silhouette_ = sample.clone();
    silhouette_.colorTransform({.redMultiplier = 0, .greenMultiplier = 0, .blueMultiplier = 0});

    const std::array<Point, 4> places{Point{side_ - arrow / 2, side_ / 2}, Point{side_ / 2, side_ - arrow / 2},
                                      Point{side_ / 2, arrow / 2}, Point{arrow / 2, side_ / 2}};
    for (std::size_t i = 0; i < ARROWS.size(); ++i) {
        const auto holder = addView(ui::make<PadArrow>(style_, ARROWS[i].rotation));
        holder->setPosition(places[i]);
        arrows_.push_back(holder);
    }
    View::onDraw(propagate);
    // The buttons come into being in `PadArrow::onDraw`, so they can be listened to only after
    // `View::onDraw`.
    for (std::size_t i = 0; i < ARROWS.size(); ++i) {
        const auto& button = static_cast<PadArrow&>(*arrows_[i]).button();
        listen(*button, ui::InteractiveViewEvent::CLICK, [this, step = ARROWS[i].step] {
            moveTo(point_ + step);
            report();
        });
    }
    listen(*preview_, PRESS, [this] { startDragging(); });
    listen(*sample_, DOUBLE_CLICK, [this] {
        // Ends a running drag first, or the next move would pull the shadow away from the middle
        // again.
        dragging_.cancel();
        point_ = middle();
        placeShadow();
        report();
    });
    // Until now `point_` held a bare offset. In a preview of 100 by 100, an offset of (5, 0)
    // becomes the point (55, 50).
    point_ = middle() + point_;
    makeShadow();
}

Point ShadowPad::middle() const {
    const Rect area = preview_ && preview_->scrollRect() ? *preview_->scrollRect() : Rect{};
    return {area.width / 2, area.height / 2};
}

Point ShadowPad::offset() const {
    return point_ - middle();
}

void ShadowPad::moveTo(Point point) {
    const Point away = point - middle();
    const double limit = toInt(dp(MAX_OFFSET));
    // Outside the circle the direction is kept and the length cut: with a limit of 40, (60, 80) is
    // 100 long and becomes (24, 32).
    if (std::hypot(away.x, away.y) > limit) {
        const double angle = std::atan2(away.y, away.x);
        point = middle() + Point{limit * std::cos(angle), limit * std::sin(angle)};
    }
    point_ = point;
    placeShadow();
}

void ShadowPad::report() {
    const Point at = offset();
    dispatch(ShadowPreviewEvent::POSITION, {0, at.x, at.y});
}

void ShadowPad::startDragging() {
    // A second press replaces the first drag instead of adding another pair of listeners. They sit
    // on the stage, so the drag goes on when the finger leaves the preview.
    dragging_.cancel();
    const auto follow = [this](const TouchEvent& touch) {
        moveTo(preview_->globalToLocal(touch.stagePosition));
        report();
    };
    stage().addEventListener(MOVE, dragging_.pending(follow));
    stage().addEventListener(RELEASE, dragging_.pending([this] {
        dragging_.cancel();
        report();
    }));
}

void ShadowPad::setOffset(Point offset) {
    // Without a preview there is no middle yet, so the bare offset waits for `onDraw`.
    point_ = preview_ ? middle() + offset : offset;
    makeShadow();
}

void ShadowPad::setBlur(double blur) {
    // Whole pixels: a blur of 0.5 gives a radius of 10.
    blurRadius_ = roundHalfUp(blur * MAX_BLUR);
    makeShadow();
}

void ShadowPad::setSpread(double spread) {
    spread_ = spread;
    placeShadow();
}

void ShadowPad::setShadowAlpha(double alpha) {
    alpha_ = alpha;
    if (shadow_) shadow_->setAlpha(alpha);
}

void ShadowPad::makeShadow() {
    if (!preview_ || !silhouette_) return;
    const BlurFilter blur{double(blurRadius_), double(blurRadius_), 2};
    const Rect grown = blur.grow(silhouette_.rect());
    auto picture = BitmapData::transparent(grown.width, grown.height).orEmpty();
    // The blur spreads past the silhouette, so `grown` can start below zero. If it starts at (-10,
    // -10), the silhouette is drawn at (10, 10) and its soft edge fits.
    if (picture) picture.applyFilter(silhouette_, silhouette_.rect(), {-grown.x, -grown.y}, blur);
    if (shadow_) {
        // Every rebuild makes a new picture, so the old one is released here.
        shadow_->bitmapData().dispose();
        preview_->removeChild(*shadow_);
    }
    shadow_ = std::make_shared<Bitmap>(picture, true);
    shadow_->setAlpha(alpha_);
    // Index 1 lies between the backdrop at 0 and the sample.
    preview_->addChildAt(shadow_, 1);
    placeShadow();
}

void ShadowPad::placeShadow() {
    if (!shadow_) return;
    // A spread of 0.5 gives 1.15. A picture 80 wide then measures 92, and for a centre at 50 its
    // left edge goes to 4, so it grows evenly around the point.
    const double scale = 1 + MAX_SPREAD * spread_;
    const BitmapData picture = shadow_->bitmapData();
    shadow_->setScale(scale);
    shadow_->setPosition(point_.x - picture.width() * scale / 2, point_.y - picture.height() * scale / 2);
}

void ShadowPad::onModelAvailable() {
    const auto values = model<ShadowViewModel>();
    if (!values) return;
    setOffset(values->position);
    setBlur(values->blur);
    setSpread(values->spread);
}

void ShadowPad::onDestroy() {
    dragging_.end();
    // Only the pictures made by this pad are disposed of, not those taken from the resources.
    if (shadow_) shadow_->bitmapData().dispose();
    silhouette_.dispose();
    View::onDestroy();
}

}  // namespace varnelt::tools
