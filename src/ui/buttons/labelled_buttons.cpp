/*
 * Builds buttons whose look changes by swapping prepared views: faces and labels are made in the
 * constructors, added in `onDraw`, and then shown or hidden with the state. The regular button and
 * the bare label follow `showActive` of the two-state base, while `GreyButton` switches on press
 * and release itself. Labels are rasterized when they are made and are placed once the sizes are
 * known.
 */
#include "ui/buttons/labelled_buttons.h"

#include <algorithm>
#include <array>

#include "context/resources/resources.h"
#include "ui/layout/placement.h"
#include "ui/view/image_view.h"
#include "ui/view/text_view.h"

namespace varnelt::ui {
namespace {

constexpr double REGULAR_WIDTH = 128;
constexpr double REGULAR_HEIGHT = 60;
constexpr double FACE_LABEL_SIZE = 24;
/// Tight enough for two lines to stay clear of the face's edges.
constexpr double REGULAR_LEADING = -7;
/// In the picture's pixels, which are the same for every density.
constexpr Rect REGULAR_GRID{6, 5, 128, 48};
constexpr Color PRESSED_LABEL_TINT = 0x000000;
constexpr Color GREY_FACE_TINT = 0x9F9F9F;

/// The pictures of a `GreyButton` have this much shadow to their right and below.
constexpr double FACE_SHADOW = 4;

constexpr double BARE_LABEL_SIZE = 30;
constexpr Color BARE_LABEL_COLOR = 0x767676;

// Pairs a marker in a button's text with the start of a picture name. The table must list ":bg"
// before ":b": the search takes the first entry found, and ":b" also occurs in every text with
// ":bg".
struct ColourSuffix {
    std::string_view suffix;
    std::string_view colour;
};
/// In the order in which they are searched for.
constexpr std::array<ColourSuffix, 4> COLOUR_SUFFIXES{
    {{":bg", "blue-g"}, {":b", "blue"}, {":g", "green"}, {":r", "red"}}};

std::shared_ptr<NineSliceBitmap> makeRegularFace(std::string_view name) {
    return std::make_shared<NineSliceBitmap>(context::Resources::instance().getBitmapData(name), REGULAR_GRID);
}

// Rasterizes the label before it is added to any button.
std::shared_ptr<TextView> makeFlatLabel(std::string text, const TextStyle& style, bool highQuality = false) {
    auto label = make<TextView>(std::move(text), style);
    label->rasterize(highQuality);
    return label;
}

}  // namespace

// The initializer list copies `label` for the view; only the body moves it away, so the two must
// not trade places. A given width or height is used as it is, while the defaults are converted
// from dp.
RegularButton::RegularButton(std::string label, std::optional<double> width, std::optional<double> height)
    : normalFace_(makeRegularFace("editor/regular-button-bgr")),
      pressedFace_(makeRegularFace("editor/regular-button-bgr-a")),
      labelView_(makeFlatLabel(label, {.size = dp(FACE_LABEL_SIZE), .center = true, .leading = dp(REGULAR_LEADING)})) {
    setLabel(std::move(label));
    setBounds(width.value_or(dp(REGULAR_WIDTH)), height.value_or(dp(REGULAR_HEIGHT)));
}

void RegularButton::onDraw(bool propagate) {
    addChild(normalFace_);
    addChild(pressedFace_);
    // Fixes the label's width to the button's and leaves its height to be measured. The immediate
    // draw lets `resize` centre the label by its real size.
    labelView_->setBounds(boundsWidth(), MEASURED);
    addView(labelView_)->draw();
    resize(boundsWidth(), boundsHeight());
    TwoStateButton::onDraw(propagate);
}

// Stretches both faces together, so that a press does not change the size. The label is only
// centred again; the width it got in `onDraw` is not updated here.
void RegularButton::resize(double width, double height) {
    setBounds(width, height);
    normalFace_->setSize(boundsWidth(), boundsHeight());
    pressedFace_->setSize(boundsWidth(), boundsHeight());
    centerIn(*labelView_, normalFace_->width(), normalFace_->height());
}

void RegularButton::showActive(bool active) {
    normalFace_->setVisible(!active);
    pressedFace_->setVisible(active);
    // No value takes the tint off and brings back the label's own colour.
    labelView_->setTint(active ? std::optional(PRESSED_LABEL_TINT) : std::nullopt);
}

// Tints only the normal face; the pressed one keeps the colours of its picture.
void RegularGreyButton::onBuild() {
    normalFace().setTint(GREY_FACE_TINT);
}

// Splits the text into label and colour: "Delete:r" gives the label "Delete" on
// "red-button-background", and "Save:bg" gives "Save" on "blue-g-button-background". Without a
// marker the whole text is the label and the face is grey.
GreyButton::GreyButton(std::string_view spec) {
    const auto* found = std::ranges::find_if(
        COLOUR_SUFFIXES, [&](const ColourSuffix& each) { return spec.find(each.suffix) != spec.npos; });
    const bool isGrey = found == COLOUR_SUFFIXES.end();
    const std::string face = std::string(isGrey ? "grey" : found->colour) + "-button-background";

    // The marker is found anywhere, not just at the end, and the label stops at its first
    // occurrence: "A:r B" leaves "A".
    setLabel(std::string(isGrey ? spec : spec.substr(0, spec.find(found->suffix))));
    normalFace_ = make<ImageView>(face);
    pressedFace_ = make<ImageView>(face + "-a");
    labelView_ = makeFlatLabel(label(), {.size = dp(FACE_LABEL_SIZE)});
}

void GreyButton::onDraw(bool propagate) {
    addView(normalFace_);
    addView(pressedFace_);
    addView(labelView_);
    SimpleButton::onDraw(propagate);
    // Sets the first state by hand, since `SimpleButton` is not the two-state base; until then
    // both faces are visible.
    showPressed(false);
}

void GreyButton::onPress(const TouchEvent& touch) {
    SimpleButton::onPress(touch);
    showPressed(true);
}

void GreyButton::onRelease(const TouchEvent& touch) {
    SimpleButton::onRelease(touch);
    showPressed(false);
}

void GreyButton::showPressed(bool pressed) {
    normalFace_->setVisible(!pressed);
    pressedFace_->setVisible(pressed);
    // The label is centred on the face without its shadow. At one pixel per dp, a picture 100 wide
    // and a label of 40 give x = 28; pressed, the shadow is not subtracted and x is 30, so the
    // label shifts by 2 right and down.
    const double shadow = pressed ? 0 : dp(FACE_SHADOW);
    centerIn(*labelView_, normalFace_->width() - shadow, normalFace_->height() - shadow);
}

// Makes one label for each state, as they differ in style and not just in tint.
LabelButton::LabelButton(const std::string& text, std::any data)
    : normalLabel_(makeFlatLabel(text, {.size = dp(BARE_LABEL_SIZE), .color = BARE_LABEL_COLOR, .bold = false}, true)),
      selectedLabel_(makeFlatLabel(text, {.size = dp(BARE_LABEL_SIZE), .color = ACTIVE_GREEN}, true)) {
    setLabel(text);
    setAssignedData(std::move(data));
}

void LabelButton::onDraw(bool propagate) {
    addView(normalLabel_);
    addView(selectedLabel_);
    TwoStateButton::onDraw(propagate);

    // The bounds take the larger of both labels, so the button keeps its size when the selection
    // changes. With widths of 90 and 100 the narrower label sits at x = 5 and both share one
    // centre.
    const double widest = std::max(normalLabel_->width(), selectedLabel_->width());
    for (const auto& text : {normalLabel_, selectedLabel_}) text->setX(halve(widest - text->width()));
    setBounds(widest, std::max(normalLabel_->height(), selectedLabel_->height()));
    extendHitArea(0.8, 0.7);
}

// Exactly one of the two overlapping labels is visible after each call.
void LabelButton::showActive(bool active) {
    normalLabel_->setVisible(!active);
    selectedLabel_->setVisible(active);
}

}  // namespace varnelt::ui
