/*
 * Draws two kinds of icon button: a small tinted one with label and icon, and a square one that
 * shows a layer's picture under a badge. Both create their child views in `onDraw`, so what is set
 * earlier is stored and applied then. The small button recolours its parts through `showActive`;
 * the square one swaps its badge or picture in place once it is drawn.
 */
#include "ui/buttons/icon_buttons.h"

#include <algorithm>
#include <array>

#include "context/resources/resources.h"
#include "ui/layout/placement.h"
#include "ui/view/image_view.h"
#include "ui/view/text_view.h"

namespace varnelt::ui {
namespace {

constexpr double SMALL_PHONE_WIDTH = 116;
constexpr double SMALL_PHONE_HEIGHT = 53;
/// In the picture's pixels, which are the same for every density.
constexpr Rect SMALL_FACE_GRID{10, 10, 110, 40};
constexpr double LABEL_SIZE = 22;
constexpr double SMALL_PHONE_LABEL_SIZE = 20;
constexpr double ICON_GAP = 5;

constexpr double SQUARE = 130;
constexpr double SMALL_PHONE_SQUARE = 116;
/// How much of the square a layer's picture may cover.
constexpr double ICON_SHARE = 0.9;
// Indexed by `CalloutStyleButton::Type`, so the order must follow that enum.
constexpr std::array<std::string_view, 3> BADGES{"editor/top-add-icon", "editor/top-edit-icon",
                                                 "editor/top-replace-icon"};

// Each side is judged alone: on a small phone 130 by 70 becomes 116 by 70. The exact comparison
// works because an omitted argument is the very same constant.
double smallPhoneSide(double side, double usual, double small) {
    return side == usual && context::Context::instance().smallPhone() ? small : side;
}

}  // namespace

SmallIconButton::SmallIconButton(std::string label, std::string icon, double btnWidth, double btnHeight)
    : icon_(std::move(icon)) {
    setLabel(std::move(label));
    setBounds(dp(smallPhoneSide(btnWidth, DEFAULT_WIDTH, SMALL_PHONE_WIDTH)),
              dp(smallPhoneSide(btnHeight, DEFAULT_HEIGHT, SMALL_PHONE_HEIGHT)));
}

void SmallIconButton::onDraw(bool propagate) {
    face_ = addChild(std::make_shared<NineSliceBitmap>(
        context::Resources::instance().getBitmapData("editor/small-button-bgr"), SMALL_FACE_GRID));
    face_->setSize(boundsWidth(), boundsHeight());
    // An empty name leaves `iconView_` null, and an empty label does the same for `labelView_`;
    // the code below and `showActive` test for that.
    if (!icon_.empty()) iconView_ = addView(make<ImageView>(icon_));
    if (!label().empty()) {
        const double size = context().smallPhone() ? SMALL_PHONE_LABEL_SIZE : LABEL_SIZE;
        labelView_ = addView(make<TextView>(label(), TextStyle{.size = dp(size), .center = true}));
    }
    // Comes after the children are made, because `showActive` uses `face_` without a null check.
    TwoStateButton::onDraw(propagate);

    const double faceWidth = face_->width();
    const double faceHeight = face_->height();
    if (labelView_) centerIn(*labelView_, faceWidth, faceHeight);
    if (iconView_) centerIn(*iconView_, faceWidth, faceHeight);
    if (labelView_ && iconView_) {
        // Centres label, gap and icon as one block. With a face of 130, a label of 60, a gap of 5
        // and an icon of 25 the block is 90, so the label starts at 20 and the icon at 85. Only x
        // changes; the vertical centring from above stays.
        const double pair = labelView_->width() + iconView_->width() + dp(ICON_GAP);
        labelView_->setX(halve(faceWidth - pair));
        iconView_->setX(labelView_->x() + labelView_->width() + dp(ICON_GAP));
    }
}

// Needs a drawn button. Icon and label share one tint, which contrasts with the face in the
// default colours.
void SmallIconButton::showActive(bool active) {
    face_->setTint(active ? colors_.down : colors_.up);
    const Color content = active ? colors_.iconDown : colors_.iconUp;
    if (iconView_) iconView_->setTint(content);
    if (labelView_) labelView_->setTint(content);
}

CalloutStyleButton::CalloutStyleButton(Type type) : type_(type) {}

void CalloutStyleButton::onDraw(bool propagate) {
    background_ = addView(make<ImageView>("editor/stamp-background"));
    SimpleButton::onDraw(propagate);

    const double side = dp(context().smallPhone() ? SMALL_PHONE_SQUARE : SQUARE);
    // The size must be set before the badge and the icon are placed, as both are positioned from
    // the background's width.
    background_->setSize(side, side);
    showBadge();
    if (waitingIcon_) showIcon();
}

void CalloutStyleButton::setType(Type type) {
    // The exchange stores the new type in any case. The badge is rebuilt only for a real change on
    // a drawn button; before that, `onDraw` picks the stored type up.
    if (std::exchange(type_, type) != type && isDrawn()) showBadge();
}

void CalloutStyleButton::showBadge() {
    if (badge_) removeView(*std::exchange(badge_, nullptr));
    // A type outside the table leaves the square without a badge.
    if (type_ < 0 || type_ >= int(BADGES.size())) return;
    badge_ = addView(make<ImageView>(BADGES[type_]));
    badge_->setPosition(background_->width() - badge_->width(), 0);
}

void CalloutStyleButton::setIcon(const BitmapData& picture) {
    // A second call before the draw replaces the waiting picture, so only the latest is shown.
    waitingIcon_ = picture.clone();
    if (isDrawn()) showIcon();
}

// Requires a waiting picture, as the optional is dereferenced unchecked; both callers see to that.
void CalloutStyleButton::showIcon() {
    if (icon_) removeView(*icon_);
    // Taking the picture out of `waitingIcon_` marks it as shown. Index 1 puts it above the
    // background and below the badge, also when it arrives after the badge.
    icon_ = addView(make<ImageView>(*std::exchange(waitingIcon_, std::nullopt)), 1);

    const double room = ICON_SHARE * background_->width();
    const BitmapData pixels = icon_->bitmapData();
    if (pixels.width() > 0 && pixels.height() > 0) {
        // The smaller ratio keeps the proportions and fits both sides: with a square of 130 there
        // is room for 117, so a 234 by 100 picture is scaled by 0.5 to 117 by 50. Small pictures
        // are enlarged. The check above prevents a division by zero.
        icon_->setScale(std::min(room / pixels.width(), room / pixels.height()));
    }
    centerIn(*icon_, background_->width(), background_->height());
}

}  // namespace varnelt::ui
