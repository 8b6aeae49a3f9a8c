/*
 * Edits one fill through a replaceable editor for a colour, a gradient or a pattern. An arriving
 * model is shown in the previews first, then picks the editor through `chooseQuietly` and fills it
 * with values. The user's changes go the other way, as the notifications named in `editing_`,
 * after which the previews are refreshed. The editor on screen is itself the record of the kind
 * shown, and the type strip exists only over a gradient editor.
 */
#include "tools/common/fill_editor.h"

#include "catalog/items/item_models.h"
#include "editor/view_models/view_model_map.h"
#include "tools/colour/gradient_types/gradient_type_view.h"
#include "tools/common/color_complex_model.h"
#include "tools/common/color_panels.h"
#include "ui/list/simple_list.h"

namespace varnelt::tools {
namespace {

using document::FillType;

/// dp
constexpr double STRIP_HEIGHT = 95;

}  // namespace

document::Fill* FillEditorPanel::fill() const {
    const auto values = model<ColorComplexModel>();
    return values ? values->fill : nullptr;
}

// Tells the kind from the editor's class, so no separate flag can disagree with it. Casting a null
// `kindEditor_` gives null, hence `NONE` when no editor is shown.
int FillEditorPanel::shownKind() const {
    if (std::dynamic_pointer_cast<SingleColorPanel>(kindEditor_)) return SINGLE_COLOR;
    if (std::dynamic_pointer_cast<GradientPanel>(kindEditor_)) return GRADIENT;
    if (std::dynamic_pointer_cast<PatternPanel>(kindEditor_)) return PATTERN;
    return NONE;
}

void FillEditorPanel::onModelAvailable() {
    // Held here: showing an editor asks for a new model while this one is being read.
    const auto values = model<ColorComplexModel>();
    // Without a layer selected there is nothing to edit.
    if (!values || !values->fill || !values->fillType) return;
    const document::Fill& edited = *values->fill;
    showFill(edited, NONE);
    switch (*values->fillType) {
        case FillType::COLOR:
            // The editor is replaced only when the kind differs: `addKindEditor` ends by asking
            // for the model, so rebuilding at each arrival would keep asking.
            if (shownKind() != SINGLE_COLOR) chooseQuietly(SINGLE_COLOR);
            // Cast only now, since `chooseQuietly` may have replaced `kindEditor_`.
            if (const auto colors = std::dynamic_pointer_cast<SingleColorPanel>(kindEditor_))
                colors->setColor(values->color.value_or(edited.color));
            return;
        case FillType::GRADIENT:
            if (shownKind() != GRADIENT) chooseQuietly(GRADIENT);
            if (const auto gradient = std::dynamic_pointer_cast<GradientPanel>(kindEditor_)) {
                gradient->setColorsRatios(edited.colorsOriginal, edited.ratios);
                gradient->selectFirstPointer();
            }
            return;
        case FillType::PATTERN:
            if (editing_.pattern && shownKind() != PATTERN) chooseQuietly(PATTERN);
            return;
    }
}

void FillEditorPanel::removeKindEditor() {
    // The strip goes first: closing it reaches the gradient editor through `kindEditor_` to bring
    // the stop bar back.
    closeTypeStrip();
    if (kindEditor_) content().removeView(*std::exchange(kindEditor_, nullptr));
}

bool FillEditorPanel::addKindEditor(int kind, const Rect& frame) {
    removeKindEditor();
    document::Fill* edited = fill();
    if (kind == SINGLE_COLOR) {
        const auto colors = ui::make<SingleColorPanel>(frame.width, frame.height);
        listen(*colors, ColorViewEvent::COLOR_CHANGE, [this](const ColorChoice& choice) { colorPicked(choice); });
        if (edited) edited->type = FillType::COLOR;
        kindEditor_ = colors;
    } else if (kind == GRADIENT) {
        const auto gradient = ui::make<GradientPanel>(frame.width, frame.height);
        listen(*gradient, ColorViewEvent::GRADIENT_CHANGE,
               [this](const ColorChoice& choice) { gradientEdited(choice); });
        if (edited) edited->type = FillType::GRADIENT;
        kindEditor_ = gradient;
    } else if (kind == PATTERN && editing_.pattern) {
        const auto grid = ui::make<PatternPanel>(frame.width, frame.height, editing_.grid, PatternPanel::TEXT_PANELS);
        // The grid marks the fill's own pattern.
        if (edited && edited->pattern) grid->setPatternID(edited->patternId);
        // Listening starts after the fill's own pattern is marked, so the marking cannot be taken
        // for a pick.
        listen(*grid, ui::VerticalSimpleListEvent::SELECT,
               [this](const std::shared_ptr<ui::ISimpleListRenderer>& cell) {
                   const auto picked = std::dynamic_pointer_cast<PatternRenderer>(cell);
                   if (!picked || !picked->pattern()) return;
                   sendNotification(*editing_.pattern, picked->pattern());
                   // The fill takes the pattern once it has loaded; a preview may show the choice at once, as the
                   // grid does.
                   if (const auto* now = fill()) {
                       // A copy, so that the preview of the choice leaves the layer's fill
                       // untouched.
                       document::Fill chosen = *now;
                       chosen.patternId = picked->pattern()->id();
                       showFill(chosen, PATTERN);
                   }
               });
        if (edited) edited->type = FillType::PATTERN;
        kindEditor_ = grid;
    }
    // For a kind not edited here, the old editor is already gone and the fill's type is unchanged.
    if (!kindEditor_) return false;
    kindEditor_->setPosition(frame.x, frame.y);
    content().addView(kindEditor_);
    // Comes last: `onModelAvailable` pushes the values into `kindEditor_`, which must be in place
    // by then, with the fill's type written.
    assignModel(editing_.key);
    return true;
}

void FillEditorPanel::colorPicked(const ColorChoice& choice) {
    sendNotification(editing_.changes.color, choice.color);
    if (const auto* edited = fill()) showFill(*edited, SINGLE_COLOR);
}

// A change carries the whole gradient, so what the stop bar does not edit is filled in: the type
// from the model, or else from the fill, and the angle and inversion from the fill.
void FillEditorPanel::gradientEdited(const ColorChoice& choice) {
    const auto values = model<ColorComplexModel>();
    const auto* edited = fill();
    if (!values || !edited) return;
    sendNotification(
        editing_.changes.gradient,
        editor::GradientChange{choice.colors, choice.ratios, values->gradientType.value_or(edited->gradientType),
                               edited->angleOriginal, edited->inverted});
    // Read again after sending, as the handlers may have changed the model.
    if (const auto* now = fill()) showFill(*now, GRADIENT);
}

bool FillEditorPanel::openTypeStrip(const Rect& frame) {
    const auto gradient = std::dynamic_pointer_cast<GradientPanel>(kindEditor_);
    const auto* edited = fill();
    if (!gradient || !edited || strip_) return false;
    gradient->hideGradient();
    // Only the frame's width and position count; the strip's height is fixed.
    strip_ = ui::make<GradientTypeView>(frame.width, dp(STRIP_HEIGHT), GradientTypeView::TEXT_PANELS);
    strip_->setPosition(frame.x, frame.y);
    listen(*strip_, GradientTypeView::CLOSE, [this] { closeTypeStrip(); });
    listen(*strip_, GradientTypeEvent::CHANGE, [this](const GradientTypeChoice& choice) { typeChanged(choice); });
    content().addView(strip_);
    strip_->update(edited->colorsOriginal, edited->ratios, edited->alphasOriginal, edited->inverted);
    strip_->select(edited->angleOriginal, edited->gradientType);
    return true;
}

// The counterpart of `gradientEdited`: type, angle and inversion come from the choice, colours and
// ratios from the fill.
void FillEditorPanel::typeChanged(const GradientTypeChoice& choice) {
    const auto* edited = fill();
    if (!edited) return;
    sendNotification(editing_.changes.gradient,
                     editor::GradientChange{edited->colorsOriginal, edited->ratios, choice.gradientType, choice.angle,
                                            choice.inverted});
    assignModel(editing_.key);
    // `strip_` is tested again because a new model can replace the editor, which closes the strip.
    if (const auto* now = fill(); now && strip_)
        strip_->update(now->colorsOriginal, now->ratios, now->alphasOriginal, now->inverted);
}

void FillEditorPanel::closeTypeStrip() {
    if (!strip_) return;
    if (const auto gradient = std::dynamic_pointer_cast<GradientPanel>(kindEditor_)) gradient->showGradient();
    // The pointer returned by `std::exchange` keeps the strip alive through the removal, even when
    // its own `CLOSE` led here.
    content().removeView(*std::exchange(strip_, nullptr));
}

}  // namespace varnelt::tools
