/*
 * Builds the quick settings of the selected text and arranges them for both orientations. Drawing
 * creates the controls and ties each to the notification it sends, while the sliders get their
 * models by key. Being added to the screen or turned leads to `layOut()`, which refreshes the
 * caption and slider widths before the portrait or landscape routine measures and places the
 * groups. The landscape routine may shrink the flip buttons and the line spacing control, which
 * rearranges its own parts whenever its height changes.
 */
#include "tools/text/layer_options_panel.h"

#include <algorithm>
#include <vector>

#include "context/context.h"
#include "editor/properties/layer_properties.h"
#include "editor/view_models/view_model_map.h"
#include "platform/core/arithmetic.h"
#include "tools/text/text_commands.h"
#include "ui/buttons/labelled_buttons.h"
#include "ui/buttons/simple_image_button.h"
#include "ui/layout/line_layout.h"
#include "ui/view/image_view.h"
#include "ui/view/text_view.h"
#include "ui/widgets/slider.h"

namespace varnelt::tools {
namespace {

using editor::InteractiveViewID;

std::shared_ptr<ui::TextView> caption(std::string text) {
    return ui::make<ui::TextView>(std::move(text),
                                  ui::TextStyle{.size = dp(LayerOptionsPanel::LABEL_SIZE), .center = true});
}

}  // namespace

void LineSpacingButton::onDraw(bool propagate) {
    background_ = addView(ui::make<ui::ImageView>("editor/line-spacing-background"));
    plus_ = addView(ui::make<ui::SimpleImageButton>("editor/plus-button", "editor/plus-button"));
    minus_ = addView(ui::make<ui::SimpleImageButton>("editor/minus-button", "editor/minus-button"));
    listen(*plus_, ui::InteractiveViewEvent::CLICK, [this] { dispatch(PLUS); });
    listen(*minus_, ui::InteractiveViewEvent::CLICK, [this] { dispatch(MINUS); });
    View::onDraw(propagate);
    // Read after drawing and before any stretching. Every later scale is worked out from this
    // height, so repeated changes do not add up.
    naturalHeight_ = background_->height();
}

void LineSpacingButton::onAdded() {
    View::onAdded();
    place();
}

// Half of the plus stands above the bar and half of the minus below it, so the bar gets the height
// less one button. With buttons 40 high, a height of 200 gives a bar of 160: it runs from 20 to
// 180, and the minus ends at 200. The bar is kept at least 1 high, and a natural height of 0
// leaves the scale at 1 instead of dividing by zero.
void LineSpacingButton::changeHeight(double height) {
    if (!background_) return;
    const double bar = height > 0 ? std::max(1.0, height - minus_->height()) : naturalHeight_;
    background_->setScaleY(naturalHeight_ > 0 ? bar / naturalHeight_ : 1);
    place();
}

// Centres all three parts on the widest one. The plus has its middle on the bar's top edge and the
// minus on its bottom edge.
void LineSpacingButton::place() {
    if (!background_) return;
    const double widest = std::max({background_->getWidth(), plus_->getWidth(), minus_->getWidth()});
    const double top = halve(plus_->getHeight());
    const double bar = naturalHeight_ * background_->scaleY();
    background_->setPosition(halve(widest - background_->getWidth()), top);
    plus_->setPosition(halve(widest - plus_->getWidth()), 0);
    minus_->setPosition(halve(widest - minus_->getWidth()), top + bar - halve(minus_->getHeight()));
}

void LayerOptionsPanel::onDraw(bool propagate) {
    spacingLabel_ = content().addView(caption(spacingCaption()));
    spacing_ = content().addView(ui::make<LineSpacingButton>());
    listen(*spacing_, LineSpacingButton::PLUS, [this] { sendNotification(editor::LAYER_OPTIONS_PANEL_SPACING_PLUS); });
    listen(*spacing_, LineSpacingButton::MINUS,
           [this] { sendNotification(editor::LAYER_OPTIONS_PANEL_SPACING_MINUS); });

    // Standing on the turned screen, each slider is labelled by a word.
    const auto slider = [this](const char* caption, const char* standing, context::ViewModelKey key,
                               const mvc::Notification<double>& sent) {
        auto made = content().addView(ui::make<ui::Slider>(caption, standing));
        made->assignModel(key);
        // The listener keeps a reference to `sent`, not a copy, so the notification passed in must
        // outlive the slider. The two helpers below do the same.
        listen(*made, ui::SliderEvent::STOP, [this, &sent](double value) { sendNotification(sent, value); });
        return made;
    };
    opacity_ = slider("TEXT LAYER OPACITY", "OPACITY", InteractiveViewID::TEXT_ALPHA,
                      editor::LAYER_OPTIONS_PANEL_LAYER_OPACITY);
    outline_ = slider("OUTLINE SIZE", "OUTLINE", InteractiveViewID::TEXT_OUTLINE_SIZE,
                      editor::LAYER_OPTIONS_PANEL_OUTLINE_SIZE);
    shadow_ = slider("SHADOW INTENSITY", "SHADOW", InteractiveViewID::TEXT_SHADOW_INTESITY,
                     editor::LAYER_OPTIONS_PANEL_SHADOW_INTENSITY);

    const auto button = [this](const char* caption, const mvc::Notification<>& sent) {
        auto made = content().addView(ui::make<ui::RegularButton>(caption));
        listen(*made, ui::InteractiveViewEvent::CLICK, [this, &sent] { sendNotification(sent); });
        return made;
    };
    copy_ = button("COPY", LAYER_OPTIONS_PANEL_COPY);
    add_ = button("ADD TEXT", LAYER_OPTIONS_PANEL_ADD);
    edit_ = button("EDIT TEXT", LAYER_OPTIONS_PANEL_EDIT);

    flipLabel_ = content().addView(caption("FLIP"));
    const auto flip = [this](const char* icon, const char* pressed, const mvc::Notification<>& sent) {
        auto made = content().addView(ui::make<ui::SimpleImageButton>(icon, pressed));
        listen(*made, ui::InteractiveViewEvent::CLICK, [this, &sent] { sendNotification(sent); });
        return made;
    };
    flipX_ = flip("editor/flip-x-button", "editor/flip-x-button-a", editor::LAYER_OPTIONS_PANEL.flipX);
    flipY_ = flip("editor/flip-y-button", "editor/flip-y-button-a", *editor::LAYER_OPTIONS_PANEL.flipY);
    PanelView::onDraw(propagate);
    // Remembers the wording the label was made with, so that `layOut()` rebuilds it only when the
    // wording changes.
    spacingText_ = spacingCaption();
    spacingLabel_->rasterize();
    flipLabel_->rasterize();
}

void LayerOptionsPanel::onAdded() {
    PanelView::onAdded();
    layOut();
    // The panel starts in the full state.
    add_->setVisible(false);
}

// Takes effect only once the panel is drawn, and the flag is not kept for later. EDIT TEXT is not
// dimmed with the others: it shares its place with ADD TEXT, so one is hidden whenever the other
// shows.
void LayerOptionsPanel::onlyAdd(bool flag) {
    if (!add_) return;
    for (const std::shared_ptr<ui::View>& control : std::initializer_list<std::shared_ptr<ui::View>>{
             spacingLabel_, spacing_, opacity_, outline_, shadow_, copy_, flipLabel_, flipX_, flipY_}) {
        control->setActive(!flag);
    }
    add_->setVisible(flag);
    edit_->setVisible(!flag);
}

std::string LayerOptionsPanel::spacingCaption() const {
    // The narrow strip of the turned screen has no room for it on one line either.
    return context().dpMul() <= 0.75 || context().isLandscape() ? "LINE\nSPACING" : "LINE SPACING";
}

void LayerOptionsPanel::layOut() {
    // A change of orientation may arrive before the controls exist.
    if (!spacing_) return;
    standUp();
    if (const std::string wanted = spacingCaption(); wanted != spacingText_) {
        spacingText_ = wanted;
        // The label is replaced, not edited, so the state that `onlyAdd()` gave the old one is
        // carried over. Otherwise turning the screen in the add-only state would bring up an
        // active label. This comes before the placing, which measures the label.
        const bool active = spacingLabel_->touchEnabled();
        content().removeView(*spacingLabel_);
        spacingLabel_ = content().addView(caption(wanted));
        spacingLabel_->rasterize();
        spacingLabel_->setActive(active);
    }
    // The sliders' tracks take the room that the other groups leave.
    const double track =
        std::max(1.0, context().isLandscape() ? dp(SLIDER_COLUMN) - dp(LABEL_SIZE) * 2 : upright().width * 0.38);
    // Set before either routine runs, because both place the sliders by their size. At one pixel
    // per dp the track is 280 - 2 * 18 = 244 on the turned screen; upright, a panel 1000 wide
    // gives 380.
    for (const auto& slider : {opacity_, outline_, shadow_}) slider->setSliderWidth(track);
    if (context().isLandscape()) {
        layOutLandscape();
    } else {
        layOutPortrait();
    }
    // ADD TEXT takes EDIT TEXT's place.
    add_->setPosition(edit_->x(), edit_->y());
}

void LayerOptionsPanel::layOutPortrait() {
    // Undoes any shrinking left from the turned screen.
    spacing_->changeHeight();
    const auto [width, height] = upright();
    ui::VLayout spacing(height, true);
    spacing.add(spacingLabel_);
    spacing.add(spacing_);
    spacing.layout();
    ui::VLayout sliders(height, true);
    for (const auto& slider : {opacity_, outline_, shadow_}) sliders.add(slider);
    sliders.layout();
    ui::VLayout buttons(height, true);
    // ADD TEXT is left out on purpose: it would take up room of its own, while `layOut()` puts it
    // over EDIT TEXT afterwards.
    for (const std::shared_ptr<DisplayObject>& item :
         std::initializer_list<std::shared_ptr<DisplayObject>>{flipLabel_, flipY_, flipX_, copy_, edit_}) {
        buttons.add(item);
    }
    buttons.layout();
    ui::HLayout row(width);
    row.add(spacing);
    row.add(sliders);
    row.add(buttons);
    row.layout();
}

void LayerOptionsPanel::layOutLandscape() {
    const auto [width, height] = upright();
    // The sliders stand on the turned screen: side by side, as high as the column.
    const std::vector<std::shared_ptr<ui::Slider>> sliders{opacity_, outline_, shadow_};
    double slidersWidth = 0;
    for (const auto& slider : sliders) slidersWidth += slider->getWidth();
    // Three sliders have four gaps: one at each side and two between. With a width of 400 and
    // sliders 80 wide, each gap is (400 - 240) / 4 = 40. At one pixel per dp the shift to the
    // right then puts the sliders at 50, 170 and 290. Sliders too wide for the panel stand without
    // gaps.
    const double sliderGap = std::max(0.0, (width - slidersWidth) / double(sliders.size() + 1));
    double x = sliderGap + dp(SLIDERS_TO_RIGHT);
    for (const auto& slider : sliders) {
        slider->setPosition(x, 0);
        x += slider->getWidth() + sliderGap;
    }

    // Where the spacing control, the flip buttons and EDIT TEXT with COPY are wider than the turned panel, the flip
    // buttons give way: they shrink, proportions kept, to the room that the others and two gaps leave.
    for (const auto& button : {flipX_, flipY_}) button->setScale(1);
    const double others =
        std::max(spacingLabel_->width(), spacing_->width()) + std::max(edit_->width(), copy_->width());
    const double flipRoom = width - others - 2 * dp(BUTTON_GAP);
    // The scale was just reset to 1, so each layout measures the full size and shrinking does not
    // build up. With a width of 360, 200 for the others and two gaps of 10, the room is 140, and a
    // button 175 wide is scaled to 0.8. Where no room is left the buttons keep their full size, as
    // a scale of zero or less would hide or mirror them.
    if (const double own = flipX_->width(); own > flipRoom && flipRoom > 0) {
        for (const auto& button : {flipX_, flipY_}) button->setScale(flipRoom / own);
    }
    // Measured after the scaling, so that the column fits the buttons as they now are.
    ui::VLayout flips(flipLabel_->height() + 2 * flipX_->height() + dp(FLIP_GAP), true);
    for (const std::shared_ptr<DisplayObject>& item :
         std::initializer_list<std::shared_ptr<DisplayObject>>{flipLabel_, flipY_, flipX_}) {
        flips.add(item);
    }
    flips.layout();
    ui::VLayout buttons(2 * edit_->height() + dp(BUTTON_GAP), true);
    buttons.add(edit_);
    buttons.add(copy_);
    buttons.layout();

    // The spacing control gives way when the panel leaves too little room under the sliders.
    spacing_->changeHeight();
    // The spacing control is back at its own height here, so `wanted` is its full need. At one
    // pixel per dp a panel 480 high leaves 480 - 285 = 195. A label of 40, a control of 180 and
    // the gap of 15 want 235, so the control is cut to 195 - 40 - 15 = 140 and the group is 195
    // high.
    const double room = height - dp(SLIDER_COLUMN + BELOW_SLIDERS);
    const double wanted = spacingLabel_->height() + spacing_->height() + dp(SPACING_GAP);
    double groupHeight = wanted;
    if (room < wanted) {
        spacing_->changeHeight(std::max(1.0, room - spacingLabel_->height() - dp(SPACING_GAP)));
        groupHeight = std::max(1.0, room);
    }
    ui::VLayout spacing(groupHeight, true);
    spacing.add(spacingLabel_);
    spacing.add(spacing_);
    spacing.layout();

    ui::HLayout row(width);
    row.add(spacing);
    row.add(flips);
    row.add(buttons);
    row.layout();

    // Moves the row to the panel's bottom edge. The flips and the buttons are then set one by one,
    // after the row has been placed, so that each group ends on that edge whatever its own height.
    row.setY(height - row.height());
    const double bottom = row.y() + row.height();
    flips.setY(bottom - flips.height());
    buttons.setY(bottom - buttons.height());
}

}  // namespace varnelt::tools
