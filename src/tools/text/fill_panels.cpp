#include "tools/text/fill_panels.h"

#include <algorithm>

#include "canvas/events/canvas_notifications.h"
#include "catalog/items/item_models.h"
#include "context/context.h"
#include "editor/view_models/view_model_map.h"
#include "platform/core/arithmetic.h"
#include "tools/colour/gradient_types/gradient_type_view.h"
#include "tools/colour/patterns/pattern_commands.h"
#include "tools/colour/preview/color_preview.h"
#include "tools/common/color_complex_model.h"
#include "tools/common/color_panels.h"
#include "ui/buttons/labelled_buttons.h"
#include "ui/layout/line_layout.h"
#include "ui/list/simple_list.h"
#include "ui/view/text_view.h"
#include "ui/widgets/slider.h"

namespace varnelt::tools {
namespace {

using document::FillType;
using editor::InteractiveViewID;

/// However low or narrow the panel, an editor keeps a pixel.
double atLeastOne(double pixels) {
    return std::max(1.0, pixels);
}

}  // namespace

const FillPanelStyle FontFacePanel::STYLE{editor::FONT_FACE_PANEL,
                                          FONT_FACE_PANEL_SELECT_PATTERN,
                                          InteractiveViewID::TEXT_FONT_FACE,
                                          PatternPanel::FACE,
                                          false,
                                          180};
const FillPanelStyle OutlinePanel::STYLE{editor::OUTLINE_PANEL,
                                         OUTLINE_PANEL_SELECT_PATTERN,
                                         InteractiveViewID::TEXT_OUTLINE,
                                         PatternPanel::OUTLINE,
                                         true,
                                         220};

void FillPanel::onDraw(bool propagate) {
    content();
    std::vector<const char*> captions{"ONE COLOR", "GRADIENT", "PATTERN"};
    if (style_.options) captions.push_back("OPTIONS");
    for (const char* caption : captions) {
        buttons_.push_back(
            content().addView(ui::make<ui::RegularButton>(caption, dp(BUTTON_WIDTH), dp(BUTTON_HEIGHT))));
        group_.add(buttons_.back());
    }
    listen(group_, ui::InteractiveGroupEvent::SELECT,
           [this](const std::shared_ptr<ui::IIGroupable>& button) { chosen(button); });
    swatch_ = content().addView(ui::make<ColorPreview>());
    PanelView::onDraw(propagate);
    // No opener assigns the key: the panel edits the selected text's fill from the start.
    assignModel(style_.key);
}

void FillPanel::onAdded() {
    PanelView::onAdded();
    layOut();
}

void FillPanel::layOut() {
    if (buttons_.empty()) return;
    standUp();
    const double gap = dp(GAP);
    const auto [width, height] = upright();
    double widest = 0;
    for (const auto& button : buttons_) widest = std::max(widest, button->getWidth());
    if (context().isLandscape()) {
        // Two per row in the bottom right corner, and the swatch on its own row above them: the strip is too narrow
        // for it beside them.
        const double buttonHeight = buttons_.front()->getHeight();
        const double blockWidth = 2 * widest + gap;
        const double blockHeight = 2 * buttonHeight + gap;
        const double left = width - blockWidth;
        const double top = height - blockHeight;
        for (std::size_t i = 0; i < buttons_.size(); ++i) {
            buttons_[i]->setPosition(left + double(i % 2) * (widest + gap), top + double(i / 2) * (buttonHeight + gap));
        }
        swatch_->setPosition(left, top - gap - swatch_->getHeight());
    } else {
        ui::VLayout column(dp(style_.column));
        for (const auto& button : buttons_) column.add(button);
        column.layout();
        column.setPosition(width - widest, 0);
        const auto& last = buttons_.back();
        swatch_->setPosition(width - widest + halve(widest - swatch_->getWidth()), last->y() + last->getHeight() + gap);
    }
    const int chosen = last_;
    showPanel(NONE);
    showPanel(chosen);
}

Rect FillPanel::editorFrame() const {
    const double gap = dp(GAP);
    const auto& first = buttons_.front();
    const Size frame = upright();
    // Upright on the turned screen, the editor takes the room above the buttons.
    if (context().isLandscape())
        return {gap, gap, atLeastOne(frame.width - 2 * gap), atLeastOne(swatch_->y() - 2 * gap)};
    return {0, 0, atLeastOne(first->x() - gap), atLeastOne(frame.height)};
}

document::Fill* FillPanel::fill() const {
    const auto values = model<ColorComplexModel>();
    return values ? values->fill : nullptr;
}

void FillPanel::showPanel(int id) {
    if (editor_) content().removeView(*editor_);
    editor_.reset();
    shown_ = NONE;
    if (direction_) {
        closeStrip();
        content().removeView(*std::exchange(direction_, nullptr));
        unlisten(*swatch_);
    }
    if (buttons_.empty()) return;
    const Rect frame = editorFrame();
    const double width = frame.width;
    const double height = frame.height;
    if (id != NONE) last_ = id;
    document::Fill* edited = fill();
    if (id == SINGLE_COLOR) {
        const auto colors = ui::make<SingleColorPanel>(width, height);
        listen(*colors, ColorViewEvent::COLOR_CHANGE, [this](const ColorChoice& choice) { colorPicked(choice); });
        if (edited) edited->type = FillType::COLOR;
        editor_ = colors;
    } else if (id == GRADIENT) {
        const auto gradient = ui::make<GradientPanel>(width, height);
        listen(*gradient, ColorViewEvent::GRADIENT_CHANGE,
               [this](const ColorChoice& choice) { gradientEdited(choice); });
        direction_ = content().addView(ui::make<ui::TextView>("DIRECTION", ui::TextStyle{.size = dp(DIRECTION_SIZE)}));
        if (context().isLandscape()) {
            direction_->setPosition(swatch_->x() + swatch_->getWidth() + dp(GAP),
                                    swatch_->y() + halve(swatch_->getHeight() - direction_->getHeight()));
        } else {
            direction_->setPosition(swatch_->x() + halve(swatch_->getWidth() - direction_->getWidth()),
                                    swatch_->y() + swatch_->getHeight() + dp(GAP));
        }
        listen(*swatch_, ui::InteractiveViewEvent::CLICK, [this] { openStrip(); });
        if (edited) edited->type = FillType::GRADIENT;
        editor_ = gradient;
    } else if (id == PATTERN) {
        const auto grid = ui::make<PatternPanel>(width, height, style_.grid, PatternPanel::TEXT_PANELS);
        // The grid marks the fill's own pattern.
        if (edited && edited->pattern) grid->setPatternID(edited->patternId);
        listen(
            *grid, ui::VerticalSimpleListEvent::SELECT, [this](const std::shared_ptr<ui::ISimpleListRenderer>& cell) {
                if (const auto picked = std::dynamic_pointer_cast<PatternRenderer>(cell); picked && picked->pattern())
                    sendNotification(style_.pattern, picked->pattern());
            });
        if (edited) edited->type = FillType::PATTERN;
        editor_ = grid;
    } else if (id == OPTIONS && style_.options) {
        editor_ = ui::make<OutlineOptionsPanel>(width, height);
    }
    if (!editor_) return;
    shown_ = id;
    editor_->setPosition(frame.x, frame.y);
    content().addView(editor_);
    if (id != OPTIONS) assignModel(style_.key);
}

void FillPanel::chosen(const std::shared_ptr<ui::IIGroupable>& button) {
    const auto found = std::find(buttons_.begin(), buttons_.end(), button);
    if (found == buttons_.end()) return;
    const int id = int(found - buttons_.begin()) + 1;
    showPanel(id);
    const auto* edited = fill();
    if (id == SINGLE_COLOR || id == GRADIENT || (id == PATTERN && edited && edited->pattern))
        sendNotification(canvas::CanvasNotification::REDRAW_CURRENT);
}

void FillPanel::onModelAvailable() {
    const auto values = model<ColorComplexModel>();
    // Without a text selected there is nothing to edit.
    if (!values || !values->fill || !values->fillType) return;
    showFill();
    const document::Fill& edited = *values->fill;
    switch (*values->fillType) {
        case FillType::COLOR:
            if (shown_ != SINGLE_COLOR) {
                showPanel(SINGLE_COLOR);
                group_.quietSelect(buttons_[0]);
            }
            if (const auto colors = std::dynamic_pointer_cast<SingleColorPanel>(editor_))
                colors->setColor(values->color.value_or(edited.color));
            return;
        case FillType::GRADIENT:
            if (shown_ != GRADIENT) {
                group_.quietSelect(buttons_[1]);
                showPanel(GRADIENT);
            }
            if (const auto gradient = std::dynamic_pointer_cast<GradientPanel>(editor_)) {
                gradient->setColorsRatios(edited.colorsOriginal, edited.ratios);
                gradient->selectFirstPointer();
            }
            return;
        case FillType::PATTERN:
            if (shown_ != PATTERN) {
                group_.quietSelect(buttons_[2]);
                showPanel(PATTERN);
            }
            return;
    }
}

void FillPanel::showFill() {
    if (const auto* edited = fill()) swatch_->setFill(*edited);
}

void FillPanel::colorPicked(const ColorChoice& choice) {
    sendNotification(style_.changes.color, choice.color);
    showFill();
}

void FillPanel::gradientEdited(const ColorChoice& choice) {
    const auto values = model<ColorComplexModel>();
    const auto* edited = fill();
    if (!values || !edited) return;
    sendNotification(
        style_.changes.gradient,
        editor::GradientChange{choice.colors, choice.ratios, values->gradientType.value_or(edited->gradientType),
                               edited->angleOriginal, edited->inverted});
    showFill();
}

void FillPanel::openStrip() {
    const auto gradient = std::dynamic_pointer_cast<GradientPanel>(editor_);
    const auto* edited = fill();
    if (!gradient || !edited || strip_) return;
    unlisten(*swatch_);
    gradient->hideGradient();
    // Where the stop bar was, which it hides.
    const Rect frame = editorFrame();
    strip_ = ui::make<GradientTypeView>(frame.width, dp(STRIP_HEIGHT), GradientTypeView::TEXT_PANELS);
    strip_->setPosition(frame.x, frame.y + frame.height - dp(STRIP_ABOVE));
    listen(*strip_, GradientTypeView::CLOSE, [this] { closeStrip(); });
    listen(*strip_, GradientTypeEvent::CHANGE, [this](const GradientTypeChoice& choice) { stripChanged(choice); });
    content().addView(strip_);
    strip_->update(edited->colorsOriginal, edited->ratios, edited->alphasOriginal, edited->inverted);
    strip_->select(edited->angleOriginal, edited->gradientType);
}

void FillPanel::stripChanged(const GradientTypeChoice& choice) {
    const auto* edited = fill();
    if (!edited) return;
    sendNotification(style_.changes.gradient,
                     editor::GradientChange{edited->colorsOriginal, edited->ratios, choice.gradientType, choice.angle,
                                            choice.inverted});
    assignModel(style_.key);
    if (const auto* now = fill(); now && strip_)
        strip_->update(now->colorsOriginal, now->ratios, now->alphasOriginal, now->inverted);
}

void FillPanel::closeStrip() {
    if (!strip_) return;
    if (const auto gradient = std::dynamic_pointer_cast<GradientPanel>(editor_)) gradient->showGradient();
    content().removeView(*std::exchange(strip_, nullptr));
    if (direction_) listen(*swatch_, ui::InteractiveViewEvent::CLICK, [this] { openStrip(); });
}

void OutlineOptionsPanel::onDraw(bool propagate) {
    const double track = std::max(1.0, boundsWidth() - 2 * dp(LEFT));
    size_ = addView(ui::make<ui::Slider>("OUTLINE SIZE", "OUTLINE SIZE", track));
    size_->assignModel(InteractiveViewID::TEXT_OUTLINE_SIZE);
    opacity_ = addView(ui::make<ui::Slider>("OUTLINE OPACITY", "OUTLINE OPACITY", track));
    opacity_->assignModel(InteractiveViewID::TEXT_OUTLINE_ALPHA);
    listen(*size_, ui::SliderEvent::STOP,
           [this](double value) { sendNotification(editor::OUTLINE_OPTIONS_PANEL_SIZE, value); });
    listen(*opacity_, ui::SliderEvent::STOP,
           [this](double value) { sendNotification(editor::OUTLINE_OPTIONS_PANEL_OPACITY, value); });
    PanelView::onDraw(propagate);
}

void OutlineOptionsPanel::onAdded() {
    PanelView::onAdded();
    ui::VLayout column(dp(COLUMN), true);
    column.add(size_);
    column.add(opacity_);
    column.layout();
    column.setPosition(dp(LEFT), 0);
}

}  // namespace varnelt::tools
