/*
 * Runs the panels that edit the fill of a text's face and outline: a set of buttons picks the kind
 * of fill, and the editor for that kind opens in the room left beside or above them. A tap goes
 * through chosen to showPanel, which takes down the old editor before it puts up the new one;
 * layOut goes the same way after placing the buttons. The editors for the kinds come from the base
 * class, while the outline's size and opacity sliders are a panel of this file. The swatch shows
 * the fill and, for a gradient, opens the strip of gradient types.
 */
#include "tools/text/fill_panels.h"

#include <algorithm>

#include "canvas/events/canvas_notifications.h"
#include "context/context.h"
#include "editor/view_models/view_model_map.h"
#include "platform/core/arithmetic.h"
#include "tools/colour/gradient_types/gradient_type_view.h"
#include "tools/colour/patterns/pattern_commands.h"
#include "tools/colour/preview/color_preview.h"
#include "tools/common/color_panels.h"
#include "ui/buttons/labelled_buttons.h"
#include "ui/layout/line_layout.h"
#include "ui/view/text_view.h"
#include "ui/widgets/slider.h"

namespace varnelt::tools {
namespace {

using editor::InteractiveViewID;

}  // namespace

// The flag decides whether there is an OPTIONS button, which the face does without. The last
// number is what layOut hands to its column of buttons, in dp, when the screen is upright.
const FillPanelStyle FontFacePanel::STYLE{
    {editor::FONT_FACE_PANEL, &FONT_FACE_PANEL_SELECT_PATTERN, PatternPanel::FACE, InteractiveViewID::TEXT_FONT_FACE},
    false,
    180};
const FillPanelStyle OutlinePanel::STYLE{
    {editor::OUTLINE_PANEL, &OUTLINE_PANEL_SELECT_PATTERN, PatternPanel::OUTLINE, InteractiveViewID::TEXT_OUTLINE},
    true,
    220};

void FillPanel::onDraw(bool propagate) {
    content();
    // The order is fixed: a button's position plus one is its kind, so the second button stands
    // for 2. OPTIONS comes last so that the other three keep their numbers in both panels.
    std::vector<const char*> captions{"ONE COLOR", "GRADIENT", "PATTERN"};
    if (style_.options) captions.push_back("OPTIONS");
    for (const char* caption : captions) {
        buttons_.push_back(
            content().addView(ui::make<ui::RegularButton>(caption, dp(BUTTON_WIDTH), dp(BUTTON_HEIGHT))));
        group_.add(buttons_.back());
    }
    listen(group_, ui::InteractiveGroupEvent::SELECT,
           [this](const std::shared_ptr<ui::IIGroupable>& button) { chosen(button); });
    // showPanel and showFill use the swatch without a test, so it is made before the model is
    // assigned at the end.
    swatch_ = content().addView(ui::make<ColorPreview>());
    PanelView::onDraw(propagate);
    // No opener assigns the key: the panel edits the selected text's fill from the start.
    assignModel(style_.editing.key);
}

void FillPanel::onAdded() {
    PanelView::onAdded();
    layOut();
}

void FillPanel::layOut() {
    // No buttons means the panel has not been drawn yet, and there is nothing to place.
    if (buttons_.empty()) return;
    standUp();
    const double gap = dp(GAP);
    const auto [width, height] = upright();
    double widest = 0;
    for (const auto& button : buttons_) widest = std::max(widest, button->getWidth());
    if (context().isLandscape()) {
        // Two per row in the bottom right corner, and the swatch on its own row above them: the strip is too narrow
        // for it beside them. A wider gap than between the rows keeps it from reading as one more button.
        const double buttonHeight = buttons_.front()->getHeight();
        const double blockWidth = 2 * widest + gap;
        const double blockHeight = 2 * buttonHeight + gap;
        const double left = width - blockWidth;
        const double top = height - blockHeight;
        // Fills the block row by row: button 2 goes to column 0 of row 1 and button 3 to column 1
        // beside it. With three buttons that last place stays empty, and the block keeps its
        // height.
        for (std::size_t i = 0; i < buttons_.size(); ++i) {
            const std::size_t column = i % 2, row = i / 2;
            buttons_[i]->setPosition(left + double(column) * (widest + gap), top + double(row) * (buttonHeight + gap));
        }
        swatch_->setPosition(left, top - dp(SWATCH_ABOVE) - swatch_->getHeight());
    } else {
        ui::VLayout column(dp(style_.column));
        for (const auto& button : buttons_) column.add(button);
        column.layout();
        // Flush with the right edge, by the widest button. The swatch is then centred on that same
        // width below the last one.
        column.setPosition(width - widest, 0);
        const auto& last = buttons_.back();
        swatch_->setPosition(width - widest + halve(widest - swatch_->getWidth()), last->y() + last->getHeight() + gap);
    }
    // An open editor was sized for the old positions, so it is closed and built again in the new
    // frame. Closing with NONE leaves last_ alone, which is how the kind survives a turn of the
    // screen.
    const int chosen = last_;
    showPanel(NONE);
    showPanel(chosen);
}

// Reads the places of the first button and the swatch, so it is right only after layOut has set
// them. In landscape with a gap of 10, a width of 300 and the swatch at 200, the editor gets 280
// by 180. The floor of one keeps the size positive when there is no room.
Rect FillPanel::editorFrame() const {
    const double gap = dp(GAP);
    const auto& first = buttons_.front();
    const Size frame = upright();
    // Upright on the turned screen, the editor takes the room above the buttons.
    if (context().isLandscape())
        return {gap, gap, atLeastOne(frame.width - 2 * gap), atLeastOne(swatch_->y() - 2 * gap)};
    return {0, 0, atLeastOne(first->x() - gap), atLeastOne(frame.height)};
}

void FillPanel::showPanel(int id) {
    // editor_ can be the options panel, which is removed here, or just a second pointer to the
    // base's editor, which removeKindEditor takes down. The comparison has to come before that
    // call, while kindEditor still answers for the old one.
    if (editor_ && editor_ != kindEditor()) content().removeView(*editor_);
    editor_.reset();
    removeKindEditor();
    shown_ = NONE;
    // direction_ exists only while the gradient is chosen, so it also tells whether the swatch may
    // be listening. Dropping both together keeps a later gradient from adding a second listener.
    if (direction_) {
        content().removeView(*std::exchange(direction_, nullptr));
        unlisten(*swatch_);
    }
    if (buttons_.empty()) return;
    const Rect frame = editorFrame();
    // Remembered even if no editor opens below, whereas shown_ is set only when one did.
    if (id != NONE) last_ = id;
    // The style is tested as well, so a panel without options cannot open them.
    if (id == OPTIONS && style_.options) {
        editor_ = ui::make<OutlineOptionsPanel>(frame.width, frame.height);
        editor_->setPosition(frame.x, frame.y);
        content().addView(editor_);
    } else if (id == GRADIENT) {
        direction_ = content().addView(ui::make<ui::TextView>("DIRECTION", ui::TextStyle{.size = dp(DIRECTION_SIZE)}));
        if (context().isLandscape()) {
            direction_->setPosition(swatch_->x() + swatch_->getWidth() + dp(GAP),
                                    swatch_->y() + halve(swatch_->getHeight() - direction_->getHeight()));
        } else {
            direction_->setPosition(swatch_->x() + halve(swatch_->getWidth() - direction_->getWidth()),
                                    swatch_->y() + swatch_->getHeight() + dp(GAP));
        }
        listen(*swatch_, ui::InteractiveViewEvent::CLICK, [this] { openStrip(); });
    }
    // The options panel has already filled editor_ by now, so the base is asked only for the other
    // kinds.
    if (!editor_ && addKindEditor(id, frame)) editor_ = kindEditor();
    if (editor_) shown_ = id;
}

void FillPanel::chosen(const std::shared_ptr<ui::IIGroupable>& button) {
    const auto found = std::find(buttons_.begin(), buttons_.end(), button);
    // A member of the group that is not one of these buttons has no kind and is ignored.
    if (found == buttons_.end()) return;
    const int id = int(found - buttons_.begin()) + 1;
    showPanel(id);
    const auto* edited = fill();
    // PATTERN asks for a redraw only if the fill already holds a pattern, since until one is
    // picked there is nothing new to draw. OPTIONS asks for none.
    if (id == SINGLE_COLOR || id == GRADIENT || (id == PATTERN && edited && edited->pattern))
        sendNotification(canvas::CanvasNotification::REDRAW_CURRENT);
}

// Brings the panel in line with a kind set from code: it calls showPanel itself and sends no
// redraw, unlike a tap. The kind must lie between 1 and the number of buttons, because kind - 1 is
// used as the index.
void FillPanel::chooseQuietly(int kind) {
    if (kind == SINGLE_COLOR) {
        showPanel(SINGLE_COLOR);
        group_.quietSelect(buttons_[0]);
    } else {
        group_.quietSelect(buttons_[std::size_t(kind - 1)]);
        showPanel(kind);
    }
}

void FillPanel::showFill(const document::Fill& fill, int kind) {
    // A picked pattern shows once the fill has taken it.
    if (kind != PATTERN) swatch_->setFill(fill);
}

void FillPanel::openStrip() {
    // Where the stop bar was, which it hides.
    const Rect frame = editorFrame();
    // Opens only over a shown gradient with a fill to edit, and only if no strip is open yet.
    if (shownKind() != GRADIENT || !fill() || typeStrip()) return;
    // The swatch stops listening while the strip is open; closeTypeStrip makes it listen again.
    unlisten(*swatch_);
    // Measured from the bottom of the editor's frame: a frame from 10 to 190 puts the strip
    // STRIP_ABOVE over 190.
    openTypeStrip({frame.x, frame.y + frame.height - dp(STRIP_ABOVE), frame.width, 0});
}

void FillPanel::closeTypeStrip() {
    // Without this test a call with no strip open would add a second click listener to the swatch.
    if (!typeStrip()) return;
    FillEditorPanel::closeTypeStrip();
    // The swatch is clickable only for a gradient, so it listens again only while the DIRECTION
    // caption is still there.
    if (direction_) listen(*swatch_, ui::InteractiveViewEvent::CLICK, [this] { openStrip(); });
}

void OutlineOptionsPanel::onDraw(bool propagate) {
    // Takes the margin off both sides, since onAdded moves the column in by the same LEFT. A very
    // narrow panel still gets a track of one.
    const double track = std::max(1.0, boundsWidth() - 2 * dp(LEFT));
    size_ = addView(ui::make<ui::Slider>("OUTLINE SIZE", "OUTLINE SIZE", track));
    size_->assignModel(InteractiveViewID::TEXT_OUTLINE_SIZE);
    opacity_ = addView(ui::make<ui::Slider>("OUTLINE OPACITY", "OUTLINE OPACITY", track));
    opacity_->assignModel(InteractiveViewID::TEXT_OUTLINE_ALPHA);
    // Only STOP is passed on, so the size goes out as a notification with the slider's final
    // value; the opacity below does the same.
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
