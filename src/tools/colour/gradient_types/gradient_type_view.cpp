/*
 * Shows one gradient as five small previews and reports the one that is tapped. The host's lists
 * pass through the strip's update to each icon, which adapts them to its own type and repaints; a
 * tap comes back as the icon's CLICK to tapped, which raises CHANGE. A tap flips only the strip's
 * inversion flag: the icons keep their look until the host calls update again. The icons are made
 * in onDraw, so update and select reach them only after that.
 */
#include "tools/colour/gradient_types/gradient_type_view.h"

#include <algorithm>
#include <numbers>

#include "context/context.h"
#include "context/resources/resources.h"
#include "document/style/fill.h"
#include "platform/core/arithmetic.h"
#include "platform/display/bitmap.h"
#include "ui/buttons/simple_image_button.h"

namespace varnelt::tools {

void GradientTypeIcon::update(const std::vector<Color>& colors, const std::vector<double>& ratios,
                              const std::vector<double>& alphas, bool inverted) {
    // A gradient without colours shows the default one.
    const document::Fill plain;
    ratios_ = colors.empty() ? plain.ratios : ratios;
    alphas_ = colors.empty() ? plain.alphasOriginal : alphas;
    colors_ = colors.empty() ? plain.colorsOriginal : colors;
    // Works on the copy just taken, so repeated calls with the same flag do not reverse it back.
    // The ratios keep their order.
    if (type_ == GradientType::Radial && inverted) std::ranges::reverse(colors_);
    // The angle carries over between calls, so it turns only when the flag changes: 45 becomes 225
    // on inversion, stays 225 on a repeated update and returns to 45 afterwards.
    if (type_ == GradientType::Linear && inverted != inversed_) workingAngle_ += inverted ? 180 : -180;
    inversed_ = inverted;
    painted_ = true;
    redraw();
}

void GradientTypeIcon::setAngle(double angle) {
    // Takes the plain angle: 90 on an inverted linear icon is drawn at 270, and angle() still
    // answers 90.
    workingAngle_ = angle + (inversed_ && type_ == GradientType::Linear ? 180 : 0);
    redraw();
}

void GradientTypeIcon::onDraw(bool propagate) {
    const double side = boundsWidth();
    frame_ = addChild(std::make_shared<Shape>());
    // Lies under the preview and sticks out by FRAME on each side, so only a border shows: a side
    // of 47 gives a frame of 53.
    frame_->graphics().drawRect({-FRAME, -FRAME, side + 2 * FRAME, boundsHeight() + 2 * FRAME},
                                SolidPaint{FRAME_COLOR});
    frame_->setVisible(isSelected());
    preview_ = addChild(std::make_shared<Shape>());
    preview_->graphics().drawRect({0, 0, side, double(boundsHeight())}, SolidPaint{0xFFFFFF});
    IIGroupable::onDraw(propagate);
    fitDummy();
    redraw();
}

void GradientTypeIcon::redraw() {
    if (!preview_ || !painted_) return;
    std::vector<GradientStop> stops;
    for (std::size_t i = 0; i < std::min(colors_.size(), ratios_.size()); ++i) {
        // A colour without an alpha is drawn opaque.
        stops.push_back({colors_[i], i < alphas_.size() ? alphas_[i] : 1, ratios_[i]});
    }
    const Rect box{0, 0, double(boundsWidth()), double(boundsHeight())};
    preview_->graphics().clear();
    preview_->graphics().drawRect(
        box, GradientPaint{.type = type_, .stops = stops, .box = box, .angle = workingAngle_ * std::numbers::pi / 180});
}

void GradientTypeIcon::onSelect() {
    if (frame_) frame_->setVisible(isSelected());
}

void GradientTypeIcon::onClick() {
    raise(ui::InteractiveViewEvent::SELECT);
    raise(ui::InteractiveViewEvent::CLICK);
}

void GradientTypeView::onDraw(bool propagate) {
    const double width = boundsWidth();
    const double height = boundsHeight();
    const auto background = std::make_shared<NineSliceBitmap>(
        context::Resources::instance().getBitmapData("editor/grad-type-background").clone(), Rect{20, 20, 115, 55});
    background->setSize(width, height);
    addChild(background);

    close_ = addView(ui::make<ui::SimpleImageButton>("editor/small-white-x", "editor/small-white-x"));
    const double side = toInt(dp(ICON_SIZE));
    // Five icons leave four gaps. With one pixel per dp and a width of 398, the gap is (398 - 103
    // - 5 * 47) / 4 = 15, and the icons start at 20, 82, 144, 206 and 268.
    const double gap = toInt((width - dp(RESERVED) - 5 * side) / 4);
    const double top = halve(toInt(height - side));
    const bool turned = style_.turnsInLandscape && context::Context::instance().isLandscape();
    for (std::size_t i = 0; i < TYPES.size(); ++i) {
        const auto icon = ui::make<GradientTypeIcon>(TYPES[i], ANGLES[i]);
        icon->setBounds(side, side);
        const double x = toInt(dp(style_.firstIcon)) + double(i) * (side + gap);
        if (turned) {
            icon->setRotation(90);
            // The quarter turn swings the icon to the left of its origin, so the origin moves
            // right by one side to keep it in its own slot.
            icon->setPosition(x + side, top);
        } else {
            icon->setPosition(x, top);
        }
        addView(icon);
        group_.add(icon);
        listen(*icon, ui::InteractiveViewEvent::CLICK,
               [this](const std::shared_ptr<ui::SimpleButton>& button) { tapped(button->shared<GradientTypeIcon>()); });
        icons_.push_back(icon);
    }
    PanelView::onDraw(propagate);

    const double closeX = style_.closeAtLeft ? dp(CLOSE_MARGIN) : width - dp(CLOSE_MARGIN) - close_->getWidth();
    close_->setPosition(closeX, halve(toInt(height - close_->getHeight())));
    close_->extendHitArea(1.4, 3);
    listen(*close_, ui::InteractiveViewEvent::CLICK, [this] { dispatch(CLOSE); });

    // Starts on linear 90, the third icon. Setting last_ too means that a first tap on it already
    // counts as a second one and inverts.
    group_.quietSelect(icons_[2]);
    last_ = icons_[2];
    type_ = GradientType::Linear;
    angle_ = 90;
}

void GradientTypeView::update(const std::vector<Color>& colors, const std::vector<double>& ratios,
                              const std::vector<double>& alphas, bool inverted) {
    for (const auto& icon : icons_) icon->update(colors, ratios, alphas, inverted);
    inverted_ = inverted;
}

void GradientTypeView::select(double angle, GradientType type) {
    if (icons_.empty()) return;
    std::shared_ptr<GradientTypeIcon> icon;
    // Radial is settled before the search because ANGLES holds 0 twice; a linear 0 then finds the
    // first icon, not the radial one.
    if (type == GradientType::Radial) {
        icon = icons_[4];
        angle_ = 0;
    } else if (const auto found = std::ranges::find(ANGLES, angle); found != ANGLES.end()) {
        icon = icons_[std::size_t(found - ANGLES.begin())];
        angle_ = *found;
    }
    type_ = type;
    // Stays null when no icon has the angle, so the next tap cannot match it and invert.
    last_ = icon;
    if (icon) {
        group_.quietSelect(icon);
    } else {
        group_.deselect();
    }
}

void GradientTypeView::tapped(const std::shared_ptr<GradientTypeIcon>& icon) {
    if (icon == last_) inverted_ = !inverted_;
    last_ = icon;
    colors_ = icon->colors();
    type_ = icon->type();
    // The plain angle: an icon drawn at 225 because of inversion reports 45, and the flag carries
    // the rest.
    angle_ = icon->angle();
    dispatch(GradientTypeEvent::CHANGE, {type_, angle_, colors_, inverted_});
}

void GradientTypeView::onDestroy() {
    group_.clear();
    // With no icons left, a late select returns at once and update has nothing to repaint.
    icons_.clear();
    last_.reset();
    PanelView::onDestroy();
}

}  // namespace varnelt::tools
