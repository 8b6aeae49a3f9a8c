/*
 * Shows the screen on which words are typed, and manages the native text box in it. `onBuild`
 * creates the controls and `onAdded` places them once, when sizes can be measured. The box is a
 * child of the screen itself, not of the container that holds the labels and buttons, so `layOut`
 * has to place the container first and then work out the box's position from it. Dialogs and help
 * hide the box through two separate flags that `showField` joins. `openTextEntry` puts the screen
 * into a host and registers its mediator, whose removal closes the screen.
 */
#include "tools/text/text_input.h"

#include <algorithm>

#include "context/analytics.h"
#include "context/context.h"
#include "context/drawing/draw.h"
#include "editor/editor_view.h"
#include "editor/help/context_help.h"
#include "editor/menu/main_menu_view.h"
#include "editor/menu/menu_type.h"
#include "ui/buttons/simple_image_button.h"
#include "ui/layers/root_layers.h"
#include "ui/view/text_view.h"
#include "ui/widgets/native_text.h"

namespace varnelt::tools {
namespace {

using M = editor::MainMenuView;

// dp.
constexpr double LABEL_SIZE = 20;
constexpr double FIELD_FONT_SIZE = 65;
constexpr double FIELD_WIDTH = 550;
constexpr unsigned FIELD_LINES = 4;
constexpr double GAP = 20;
// Both gaps of the alignment row together: with three buttons of equal width, each gap is 50 dp.
constexpr double BUTTON_GAPS = 100;
constexpr double NOTE_GAP = 30;
constexpr double MARGIN = 10;
constexpr double MENU_GAP = 30;
constexpr double TABLET_LANDSCAPE_INSET = 40;
constexpr Color GROUND = 0x262626;

// Cuts the fraction off towards zero: 12.9 gives 12, and -12.9 gives -12.
double whole(double value) {
    return double(int(value));
}

// Half of the whole part, rounded down: 25.9 becomes 25 and then 12. For negative values the shift
// rounds away from zero, so -5 gives -3.
double half(double value) {
    return double(int(value) >> 1);
}

// A given width is fixed and the height is still measured; without one, both follow the text.
std::shared_ptr<ui::TextView> makeLabel(std::string text, double width = ui::View::MEASURED) {
    auto view = ui::make<ui::TextView>(std::move(text), ui::TextStyle{.size = whole(dp(LABEL_SIZE))});
    if (width != ui::View::MEASURED) view->setBounds(width, ui::View::MEASURED);
    return view;
}

double bottom(const DisplayObject& object) {
    return object.y() + object.height();
}

// Adds nothing to `MenuType`; it gives EDIT TEXT a type of its own to offer.
class EditTextType final : public editor::MenuType {
public:
    using MenuType::MenuType;
};

}  // namespace

// Expects UTF-8. The lead byte decides: "é" has two bytes and counts 1, an emoji of four bytes
// counts 2, as it takes a surrogate pair in UTF-16.
int utf16Length(std::string_view text) {
    int units = 0;
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        if ((byte & 0xC0) == 0x80) continue;  // a continuation byte
        units += byte >= 0xF0 ? 2 : 1;
    }
    return units;
}

TextInputComponent::TextInputComponent(Options options) : options_(std::move(options)) {}

void TextInputComponent::onBuild() {
    container_ = addView(ui::make<ui::View>());
    counter_ = container_->addView(makeLabel(std::string(COUNTER) + std::to_string(MAX_CHARS)));
    // `field_` does not exist yet, so the count is taken from the words in the options: with five
    // characters the counter starts at 145.
    showCount();

    field_ = std::make_shared<ui::NativeText>(FIELD_LINES);
    field_->setFontSize(unsigned(whole(dp(FIELD_FONT_SIZE))));
    field_->setFontFamily("_sans");
    field_->setMaxChars(MAX_CHARS);
    field_->setWidth(whole(dp(FIELD_WIDTH)));
    field_->setText(options_.text);
    listen(*field_, TextInput::CHANGE, [this] { showCount(); });
    // Added to the screen and not to `container_`, so the container's turn in landscape does not
    // reach it.
    addChild(field_);

    alignTitle_ = container_->addView(makeLabel("TEXT ALIGN"));
    left_ = container_->addView(ui::make<ui::SimpleImageButton>("editor/justify_left", "editor/justify_left_on"));
    right_ = container_->addView(ui::make<ui::SimpleImageButton>("editor/justify_right", "editor/justify_right_on"));
    center_ = container_->addView(ui::make<ui::SimpleImageButton>("editor/justify_center", "editor/justify_center_on"));
    for (const auto& button : {left_, right_, center_}) group_.add(button);
    // With no alignment given no button is selected, and `align()` then answers Center.
    if (options_.align) {
        const auto& chosen = *options_.align == TextAlign::Left    ? left_
                             : *options_.align == TextAlign::Right ? right_
                                                                   : center_;
        group_.quietSelect(chosen);
    }

    // Without autofill these three views stay null; `layOut` touches them under the same
    // condition, and `autofill()` checks for the null.
    if (options_.hasAutofill) {
        autofillTitle_ = container_->addView(makeLabel("TEXT AUTOFILL"));
        checkbox_ = container_->addView(ui::make<ui::SimpleImageButton>("editor/checkbox", "editor/checkbox-a"));
        checkbox_->select(options_.autofill);
        listen(*checkbox_, ui::InteractiveViewEvent::CLICK, [this](const std::shared_ptr<ui::SimpleButton>&) {
            // The handler flips the tick itself, working out the new state first so that the
            // analytics event reports what the user has just chosen.
            const bool ticked = !checkbox_->isSelected();
            context::TA::event("editor", "text input", std::string("autofill ") + (ticked ? "true" : "false"));
            checkbox_->select(ticked);
        });
        note_ = container_->addView(makeLabel(std::string(AUTOFILL_NOTE), whole(dp(FIELD_WIDTH + MARGIN))));
    }

    help_ = addView(ui::make<ui::SimpleImageButton>("editor/help-icon", "editor/help-icon"));
    listen(*help_, ui::InteractiveViewEvent::CLICK, [this](const std::shared_ptr<ui::SimpleButton>&) {
        sendNotification(editor::TEXT_INPUT_HELP_TAP);
        // The box stays hidden until `TEXT_INPUT_RESTORE_NATIVE` arrives at the mediator.
        hideForHelp();
    });
}

// `layOut` adds the white backing and the dark ground as new children, so a second run, after the
// screen is taken off and added again, would stack another pair.
void TextInputComponent::onAdded() {
    View::onAdded();
    if (!std::exchange(laidOut_, true)) layOut();
}

// Works from top to bottom, as each part's y depends on the one above: counter, box, alignment
// title, button row, note. After that it places the container on the stage and the box over its
// backing.
void TextInputComponent::layOut() {
    const auto& context = context::Context::instance();
    const double fieldX = counter_->x();
    const double fieldY = bottom(*counter_) + dp(GAP);
    const double fieldWidth = whole(dp(FIELD_WIDTH));
    // The box's height follows its lines, once it is placed. The backing and what lies below it take the height at
    // which the box shows, or its last line would be drawn past the white.
    field_->setPosition(0, 0);
    const double fieldHeight = std::max(field_->height(), field_->shownHeight());

    backing_ = context::DrawSprite::drawRect({0, 0, fieldWidth + dp(MARGIN), fieldHeight}, 0xFFFFFF, 1);
    backing_->setPosition(fieldX, fieldY);
    // Directly above the counter in the drawing order, and so below the controls added after it.
    container_->addChildAt(backing_, container_->childIndex(*counter_).value_or(0) + 1);

    alignTitle_->setY(fieldY + fieldHeight + dp(GAP));
    const double buttonWidth = left_->width();
    // With buttons 60 wide and 100 for the gaps, the row is 280 wide and each gap comes to 50.
    const double rowWidth = 3 * buttonWidth + dp(BUTTON_GAPS);
    const double gap = (rowWidth - left_->width() - center_->width() - right_->width()) / 2;
    const double rowY = bottom(*alignTitle_) + dp(GAP);
    // The centre button has to be placed before the right one, whose x is read from it.
    const auto placeRow = [&](double x) {
        left_->setPosition(x, rowY);
        center_->setPosition(x + left_->width() + gap, rowY);
        right_->setPosition(center_->x() + center_->width() + gap, rowY);
    };
    const double containerWidth = fieldWidth + dp(MARGIN);
    if (options_.hasAutofill) {
        autofillTitle_->setPosition(fieldX, alignTitle_->y());
        checkbox_->setPosition(fieldX, rowY);
        note_->setPosition(fieldX, bottom(*checkbox_) + dp(NOTE_GAP));
        // Beside the autofill column the row is pushed to the right, leaving the same margin as on
        // the left: in a container 560 wide with `fieldX` 0, a row of 280 starts at 280. Without
        // autofill it is centred and starts at 140.
        const double rowX = containerWidth - fieldX - rowWidth;
        placeRow(rowX);
        alignTitle_->setX(rowX + half(rowWidth - alignTitle_->width()));
    } else {
        alignTitle_->setX(half(containerWidth - alignTitle_->width()));
        placeRow(half(containerWidth - rowWidth));
    }

    const double stageWidth = context.stageWidth();
    const double stageHeight = context.stageHeight();
    const double menuHeight = M::menuHeight();
    // The white labels need a dark ground wherever the editor's root shows through.
    const double rootWidth = context.isLandscape() ? stageHeight : stageWidth;
    const double rootHeight = context.isLandscape() ? stageWidth : stageHeight;
    // Index 0 puts the ground below everything else on the screen; it starts under the menu bar,
    // which stays uncovered.
    addChildAt(context::DrawSprite::drawRect({0, menuHeight, rootWidth, rootHeight - menuHeight}, GROUND, 1), 0);
    if (context.isLandscape()) {
        container_->setRotation(90);
        help_->setRotation(90);
        // Measured after the turn, so width and height are those the container takes up in its
        // parent.
        const Rect turned = container_->boundsInParent();
        // Turned by 90 degrees, the content extends to the left of its origin, so x is its right
        // edge. With a stage height of 800 and a turned width of 300, x is 550 and the content
        // spans 250 to 550.
        container_->setX(context.isTablet() ? stageHeight - dp(TABLET_LANDSCAPE_INSET)
                                            : half(stageHeight + turned.width));
        container_->setY(half(menuHeight + stageWidth - turned.height));
        help_->setPosition(help_->height() + dp(MARGIN), stageWidth - help_->height() - dp(MARGIN));
    } else {
        container_->setPosition(half(stageWidth - container_->width()), menuHeight + dp(MENU_GAP));
        help_->setPosition(stageWidth - help_->width() - dp(MARGIN), stageHeight - help_->height() - dp(MARGIN));
    }

    // Needs the container's final position and rotation, so it has to come after both branches
    // above.
    const Point onStage = container_->localToGlobal({fieldX, fieldY});
    field_->setPosition(onStage.x + dp(MARGIN), onStage.y);
    field_->assignFocus();
    // The whole text is selected, so that typing replaces it. The end is counted in UTF-16 units,
    // since the byte length would be too great for anything beyond ASCII.
    field_->selectRange(0, utf16Length(field_->text()));
}

// Before the box is built and after it is destroyed, the words from the options stand in.
std::string TextInputComponent::text() const {
    return field_ ? field_->text() : options_.text;
}

TextAlign TextInputComponent::align() const {
    const auto& chosen = group_.selected();
    if (chosen == left_) return TextAlign::Left;
    if (chosen == right_) return TextAlign::Right;
    return TextAlign::Center;
}

bool TextInputComponent::autofill() const {
    return checkbox_ && checkbox_->isSelected();
}

// Characters outside the basic plane use up two of the 150, so one emoji takes the counter from
// 150 to 148.
void TextInputComponent::showCount() {
    counter_->setText(std::string(COUNTER) + std::to_string(MAX_CHARS - utf16Length(text())));
}

void TextInputComponent::freeze() {
    frozen_ = true;
    showField();
}

void TextInputComponent::unfreeze() {
    frozen_ = false;
    showField();
}

void TextInputComponent::hideForHelp() {
    helpOpen_ = true;
    showField();
}

void TextInputComponent::restoreNativeInput() {
    helpOpen_ = false;
    showField();
}

// Either flag alone hides the box: if a dialog closes while help is still open, the box stays
// hidden until help closes too. `fieldFrozen_` holds the state last given to the box, so it hears
// of real changes only. Once the screen is destroyed, a late call returns at the first line.
void TextInputComponent::showField() {
    if (!field_) return;
    const bool hidden = frozen_ || helpOpen_;
    if (hidden == fieldFrozen_) return;
    fieldFrozen_ = hidden;
    hidden ? field_->freeze() : field_->unfreeze();
}

void TextInputComponent::onDestroy() {
    group_.clear();
    if (field_) field_->removeFromParent();
    field_.reset();
    View::onDestroy();
}

std::shared_ptr<TextInputMediator> TextInputMediator::of(const mvc::Facade& facade) {
    return facade.retrieveMediator<TextInputMediator>();
}

void TextInputMediator::onRegister() {
    handle(editor::TEXT_INPUT_RESTORE_NATIVE, [this] { view().restoreNativeInput(); });
}

void TextInputMediator::onRemove() {
    view().close();
}

// The mediator is registered last, once the screen has a host. If the host's mediator is missing,
// the new screen is dropped and nothing is registered, so a later attempt can still succeed.
void openTextEntry(mvc::Facade& facade, TextInputComponent::Options options, TextEntryHost host) {
    if (facade.hasMediator(TextInputMediator::NAME)) return;
    const auto screen = ui::make<TextInputComponent>(std::move(options));
    if (host == TextEntryHost::EDITOR) {
        const auto editor = facade.retrieveMediator<editor::EditorMediator>();
        if (!editor) return;
        editor->view().addView(screen);
    } else {
        const auto overlay = facade.retrieveMediator<ui::OverlayMediator>();
        if (!overlay) return;
        screen->attachTo(overlay->view());
    }
    facade.registerMediator(std::make_shared<TextInputMediator>(screen));
}

// Offers the menu type that `openEntry` asks for with `TYPE_EDIT_TEXT`; the screen has no DONE or
// CANCEL buttons of its own.
void registerTextInput(mvc::Facade&) {
    editor::offerMenuType<EditTextType>(M::TYPE_EDIT_TEXT,
                                        {.title = "EDIT TEXT",
                                         .first = {M::CANCEL_TEXT, "CANCEL"},
                                         .second = editor::StepSpec{M::OK_TEXT, "DONE", "editor/done-icon"}});
}

}  // namespace varnelt::tools
