/*
 * Draws a slider as a track, a fill clipped to the value and a draggable knob, and converts
 * between the value and the knob's place. `onDraw` fixes the orientation and builds the parts, and
 * `onAdded` lays them out. `range_` then serves both directions: `showValue` goes from `percent_`
 * to the knob, `readKnob` from the knob to `percent_`. The track must be sized before `layout`,
 * which works out `range_` from it, and the value is shown last. While the knob is held, a timer
 * reads it until the stage hears a release.
 */
#include "ui/widgets/slider.h"

#include <algorithm>

#include "context/resources/resources.h"
#include "platform/core/arithmetic.h"
#include "platform/input/touch.h"
#include "ui/view/image_view.h"
#include "ui/view/text_view.h"

namespace varnelt::ui {
namespace {

/// How far the knob may overhang each end of a horizontal track.
constexpr double KNOB_INSET = 8;
/// The margin at each end of a vertical track that the knob keeps clear of.
constexpr double KNOB_INSET_LANDSCAPE = 15;
constexpr double LABEL_OFFSET = 54;
constexpr double LABEL_OFFSET_LANDSCAPE = 44;
/// The knob's picture hangs this far below the track's middle.
constexpr double KNOB_DROP = 5;
constexpr double LABEL_MARGIN = 2;
/// Added below the label on screens that are not scaled up.
constexpr double LABEL_GAP = 10;
constexpr double LABEL_SIZE = 18;
constexpr double LABEL_SIZE_LANDSCAPE = 16;

// The fill's pixels give the middle for the track's grid too, so both pictures need the same
// thickness. Lengthwise, pixels 12 to 195 stretch and the ends keep their shape.
std::shared_ptr<NineSliceBitmap> makeTrack(std::string_view name, bool landscape, const BitmapData& fill) {
    // Both pictures stretch along their middle row or column of pixels, past the rounded ends.
    const Rect grid = landscape ? Rect{fill.width() / 2.0, 12, 1, 183} : Rect{12, fill.height() / 2.0, 183, 1};
    return std::make_shared<NineSliceBitmap>(context::Resources::instance().getBitmapData(name), grid);
}

}  // namespace

Slider::Slider(std::string label, std::string labelLandscape, double width)
    : label_(std::move(label)), labelLandscape_(std::move(labelLandscape)), labelOffset_(dp(LABEL_OFFSET)) {
    setBounds(width, MEASURED);
}

// The value is stored unclamped, so callers keep it within 0 to 1. Before drawing it is only
// remembered, and `onAdded` shows it.
void Slider::setPercent(double percent) {
    percent_ = percent;
    if (isDrawn()) showValue();
}

void Slider::setSliderWidth(double width) {
    setBounds(width, boundsHeight());
    if (!isDrawn()) return;
    sizeTrack();
    layout();
    showValue();
}

double Slider::getWidth() const {
    return landscape_ ? width() : View::getWidth();
}

double Slider::getHeight() const {
    return landscape_ && track_ ? track_->y() + track_->height() : View::getHeight();
}

void Slider::onDraw(bool propagate) {
    landscape_ = context().isLandscape();
    knob_ = make<ImageView>("editor/slider_knob");
    knob_->setTouchChildren(false);

    auto& resources = context::Resources::instance();
    const std::string_view suffix = landscape_ ? "-landscape" : "";
    const BitmapData fillPixels = resources.getBitmapData(std::string("editor/slider-fill").append(suffix));
    track_ = addChild(makeTrack(std::string("editor/slider-track").append(suffix), landscape_, fillPixels));
    fill_ = addChild(makeTrack(std::string("editor/slider-fill").append(suffix), landscape_, fillPixels));
    addView(knob_);
    listen(*knob_, PRESS, [this] { startDragging(); });
    knob_->draw();
    knob_->centerPivot();

    const std::string& text = landscape_ ? labelLandscape_ : label_;
    if (!text.empty()) {
        const double size = dp(landscape_ ? LABEL_SIZE_LANDSCAPE : LABEL_SIZE);
        labelView_ = addView(make<TextView>(text, TextStyle{.size = size}));
    }
    // The label must exist by now: in landscape `sizeTrack` takes its room off the track's length.
    sizeTrack();
    View::onDraw(propagate);

    if (labelView_) {
        labelView_->rasterize();
        labelOffset_ = labelView_->height() + (context().dpMul() <= 1 ? dp(LABEL_GAP) : 0);
    }
}

void Slider::sizeTrack() {
    const BitmapData pixels = track_->bitmapData();
    if (landscape_) {
        // Where dp(44) is 44 pixels, bounds of 300 give a labelled track of 256, which `layout`
        // starts at 44, so it ends at 300.
        const double length = labelView_ ? boundsWidth() - dp(LABEL_OFFSET_LANDSCAPE) : boundsWidth();
        for (const auto& part : {track_, fill_}) part->setSize(pixels.width() * context().dpMul(), length);
    } else {
        for (const auto& part : {track_, fill_}) part->setSize(boundsWidth(), pixels.height() * context().dpMul());
    }
}

void Slider::onAdded() {
    layout();
    showValue();
    View::onAdded();
    preventFromScrolling();
}

void Slider::layout() {
    const double knobWidth = knob_->getWidth();
    if (landscape_) {
        if (labelView_) {
            for (const auto& part : {track_, fill_}) {
                part->setPosition(halve(labelView_->width() - track_->width()), dp(LABEL_OFFSET_LANDSCAPE));
            }
        }
        knob_->setX(roundHalfUp(track_->x() + track_->width() / 2));
        const double inset = dp(KNOB_INSET_LANDSCAPE);
        range_ = {knob_->x(), track_->y() + inset, 0, track_->height() - 2 * inset};
        return;
    }

    double knobY = roundHalfUp(track_->height() / 2 + dp(KNOB_DROP));
    if (labelView_) {
        const bool left = labelAlign_ == LabelAlign::Left;
        labelView_->setX(left ? dp(LABEL_MARGIN) : getWidth() - labelView_->width() - dp(LABEL_MARGIN));
        // The offset is in pixels already, and is scaled once more.
        const double top = labelOffset_ * context().dpMul();
        track_->setY(top);
        fill_->setY(top);
        knobY += top;
    }
    knob_->setY(knobY);
    const double inset = dp(KNOB_INSET);
    // For a track of 200, a knob of 40 and an inset of 8, the centre runs from 12 to 188, so the
    // knob's edges reach 8 pixels past either end.
    range_ = {knobWidth / 2 - inset, knobY, track_->width() - knobWidth + 2 * inset, 0};
}

void Slider::showValue() {
    if (landscape_) {
        // Up means more, so the share is turned round: with a range from 59 to 259, a value of
        // 0.25 puts the knob at 0.75 * 200 + 59 = 209, and `readKnob` gets (259 - 209) / 200 =
        // 0.25 back.
        knob_->setY((1 - percent_) * range_.height + range_.y);
    } else {
        knob_->setX(percent_ * range_.width + range_.x);
    }
    showFill();
}

void Slider::readKnob() {
    const double travelled = landscape_ ? range_.bottom() - knob_->y() : knob_->x() - range_.x;
    const double length = landscape_ ? range_.height : range_.width;
    // A range with no length cannot be divided by, and reads as 0.
    percent_ = length > 0 ? std::clamp(travelled / length, 0.0, 1.0) : 0;
    showFill();
}

void Slider::showFill() {
    const BitmapData pixels = fill_->bitmapData();
    if (landscape_) {
        // From the knob down to the bottom.
        const double inset = dp(KNOB_INSET_LANDSCAPE);
        fill_->setY(knob_->y());
        fill_->setScrollRect(Rect{0, knob_->y() - track_->y(), pixels.width() * context().dpMul(),
                                  track_->height() * percent_ + 2 * inset});
    } else {
        fill_->setScrollRect(Rect{0, 0, std::max(0.0, knob_->x()), pixels.height() * context().dpMul()});
    }
}

void Slider::onModelAvailable() {
    if (const auto slider = model<SliderModel>(); slider && slider->percent) setPercent(*slider->percent);
}

void Slider::startDragging() {
    // Callbacks of an earlier drag are dropped first, so that a second press does not leave two
    // sets running.
    dragging_.cancel();
    startDrag(*knob_, range_);
    stage().addEventListener(RELEASE, dragging_.pending([this] { stopDragging(); }));
    updates_.start(dragging_.pending([this] {
        readKnob();
        dispatch(SliderEvent::UPDATE, percent_);
    }));
    dispatch(SliderEvent::START, 0.0);
}

void Slider::stopDragging() {
    dragging_.cancel();
    updates_.stop();
    stopDrag(*knob_);
    // The knob may have moved since the last frame's update, so it is read once more for the value
    // that STOP carries.
    readKnob();
    dispatch(SliderEvent::STOP, percent_);
}

void Slider::onDestroy() {
    if (knob_) stopDrag(*knob_);
    View::onDestroy();
}

}  // namespace varnelt::ui
