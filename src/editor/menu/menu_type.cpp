/*
 * Builds one layout of the menu bar from its spec and places it for either orientation. The
 * constructor makes the title and tool buttons, and onDraw makes the steps and separators and adds
 * everything as children. layOut then works from the order of those vectors: the first step at
 * index 0, the second at index 1, each with the separator of the same index. A tap on a step or
 * tool button ends in handleButtonSelect, which sends the button's menu id.
 */
#include "editor/menu/menu_type.h"

#include "context/context.h"
#include "editor/editor_view.h"
#include "editor/menu/main_menu_view.h"
#include "editor/menu/step_buttons.h"
#include "platform/core/arithmetic.h"
#include "ui/view/image_view.h"
#include "ui/view/text_view.h"

namespace varnelt::editor {
namespace {

constexpr double TITLE_SIZE = 27;
constexpr double SMALL_PHONE_TITLE_SIZE = 21;
constexpr Color TITLE_COLOR = 0x808080;
/// What shows of a title in landscape, where the bar is too narrow for it.
constexpr const char* LANDSCAPE_TITLE = "...";
constexpr double DIMMED = 0.2;

/// Centred across a bar that is this deep.
double across(double length) {
    return halve(MainMenuView::menuHeight() - length);
}

}  // namespace

MenuType::MenuType(MenuTypeSpec spec) : spec_(std::move(spec)) {
    auto& context = context::Context::instance();
    // Fixed here for the life of the type: a later turn of the screen reuses this length and does
    // not read the other cell value. The parameter has been moved from by now, so spec_ is what
    // must be read.
    initPosition_ = toInt(dp(context.isLandscape() ? spec_.endCellLandscape : spec_.endCell));
    if (!spec_.title.empty()) {
        const double size = dp(context.smallPhone() ? SMALL_PHONE_TITLE_SIZE : TITLE_SIZE);
        title_ = ui::make<ui::TextView>(
            spec_.title, ui::TextStyle{.size = size, .color = TITLE_COLOR, .font = context::FontSelector::DEFAULT});
    }
    if (spec_.extraButtons) {
        const auto tool = [this](const char* icon, int id) {
            extraButtons_.push_back(ui::make<MainMenuExtraButton>(icon, id));
        };
        // The order of these calls is the order along the bar: overlays, pan-zoom, layers.
        if (!spec_.onlyZoom) tool("editor/gallery-button", MainMenuView::EXTRA_OVERLAYS);
        tool("editor/pan-zoom-button", MainMenuView::EXTRA_PAN_ZOOM);
        if (!spec_.onlyZoom) tool("editor/layer-button", MainMenuView::EXTRA_LAYERS);
    }
}

void MenuType::onDraw(bool propagate) {
    const auto addStep = [this](const StepSpec& step, bool left) {
        std::shared_ptr<StepButton> button;
        // The main type shows both cases: EXIT has no icon and becomes an ArrowButton, while SAVE
        // names one and becomes a MainMenuButton.
        if (step.icon.empty()) {
            button = ui::make<ArrowButton>(step.label, left, step.notification);
        } else {
            button = ui::make<MainMenuButton>(step.icon, step.label, left, step.notification);
        }
        listen(*button, ui::InteractiveViewEvent::CLICK,
               [this](const std::shared_ptr<ui::SimpleButton>& clicked) { handleButtonSelect(*clicked); });
        buttons_.push_back(addView(button));
    };
    // The first step must be added first, because layOut takes buttons_[0] for the start of the
    // bar and buttons_[1] for its end.
    addStep(spec_.first, true);
    if (spec_.second) addStep(*spec_.second, false);

    // One separator for each step, so separators_[1] exists whenever buttons_[1] does.
    for (std::size_t index = 0; index < buttons_.size(); ++index) {
        separators_.push_back(addView(ui::make<ui::ImageView>("step-menu-separator")));
    }
    if (title_) addView(title_);
    for (const auto& button : extraButtons_) {
        listen(*button, ui::InteractiveViewEvent::CLICK,
               [this](const std::shared_ptr<ui::SimpleButton>& clicked) { handleButtonSelect(*clicked); });
        addView(button);
    }
    ui::View::onDraw(propagate);
    layOut();
}

void MenuType::onAdded() {
    ui::View::onAdded();
    layOut();
    // This has to follow the layout, and is done again after each turn, because a button's own
    // layout sets its bounds anew.
    widenTouches();
}

void MenuType::onPortraitOrientation() {
    ui::View::onPortraitOrientation();
    layOut();
    widenTouches();
}

void MenuType::onLandscapeOrientation() {
    ui::View::onLandscapeOrientation();
    layOut();
    widenTouches();
}

void MenuType::widenTouches() {
    // A fifth of the width beyond each side, a quarter of the height above and below.
    for (const auto& button : buttons_) button->extendHitArea(0.4, 0.5);
}

void MenuType::handleButtonSelect(const ui::SimpleButton& button) {
    // The cast throws std::bad_any_cast if the button carries anything but MenuButtonData.
    // StepButton and MainMenuExtraButton both assign it in their constructors, and a new kind of
    // button listened to here must do the same.
    sendNotification(MainMenuView::SELECT, {std::any_cast<const MenuButtonData&>(button.assignedData()).notification});
}

void MenuType::select(int id) {
    // The old mark goes before the search, so an id that no step carries leaves nothing marked.
    // Tool buttons are not searched.
    if (const auto marked = selected_.lock()) marked->select(false);
    selected_.reset();
    if (id <= 0) return;
    const auto found = std::ranges::find(buttons_, id, &StepButton::notification);
    if (found == buttons_.end()) return;
    (*found)->select(true);
    selected_ = *found;
}

void MenuType::panZoomToggle() {
    // The flag still holds the state before the toggle: false means that the others are now to be
    // dimmed. The lambda reads it too, so it is flipped only at the end.
    const double alpha = onlyZoomToggled_ ? 1 : DIMMED;
    const auto dim = [&](ui::View& view) {
        view.setAlpha(alpha);
        onlyZoomToggled_ ? view.enable() : view.disable();
    };
    for (const auto& separator : separators_) separator->setAlpha(alpha);
    for (const auto& button : buttons_) dim(*button);
    for (const auto& button : extraButtons_) {
        // Pan-zoom itself stays bright and touchable, since it is the way back out of this mode.
        if (button->notification() != MainMenuView::EXTRA_PAN_ZOOM) dim(*button);
    }
    onlyZoomToggled_ = !onlyZoomToggled_;
}

void MenuType::layOut() {
    // The code below reads buttons_.front() and separators_[0] without a check, and onDraw is what
    // fills them.
    if (!isDrawn()) return;
    auto& context = context::Context::instance();
    const double barHeight = MainMenuView::menuHeight();
    const double length = editorWidth();
    const auto& first = buttons_.front();

    if (!context.isLandscape()) {
        // The button is centred in its end cell: in a cell of 196, one that is 100 wide starts at
        // 48.
        first->setPosition(halve(initPosition_ - first->getWidth()), across(first->getHeight()));
        // The same separators are kept across turns, so a landscape layout may have left them at
        // -90.
        for (const auto& separator : separators_) separator->setRotation(0);
        separators_[0]->setPosition(initPosition_, across(separators_[0]->height()));
        if (buttons_.size() > 1) {
            const auto& second = buttons_[1];
            const auto& separator = separators_[1];
            // The end cell mirrors the first. With a length of 1000, cells of 196 and a separator
            // 2 wide, the separator stands at 802 and the second cell runs from 804 to 1000.
            separator->setPosition(length - initPosition_ - separator->width(), separators_[0]->y());
            second->setPosition(separator->x() + separator->width() + halve(initPosition_ - second->getWidth()),
                                across(second->getHeight()));
        }
        if (title_) {
            // Landscape replaces the text with dots, so the full title is put back before its
            // width is measured.
            title_->setText(spec_.title);
            title_->setPosition(halve(length - title_->width()), across(title_->height()));
        }
        // The row is centred as if every tool button were as wide as the first: three of 100 in a
        // length of 1000 start at 350, 450 and 550.
        double x =
            extraButtons_.empty() ? 0 : halve(length - double(extraButtons_.size()) * extraButtons_[0]->getWidth());
        for (const auto& button : extraButtons_) {
            button->setPosition(x, across(button->getHeight()));
            x += button->getWidth();
        }
        return;
    }

    // From here on x runs across the bar's depth and y along its length, because
    // MainMenuView::place turns the whole type by 90 degrees.
    for (const auto& separator : separators_) separator->setRotation(-90);
    first->setPosition(halve(barHeight - first->getWidth()), halve(initPosition_ - first->getHeight()));
    // Turned, a separator's picture lies above its origin.
    const auto placeSeparator = [&](ui::ImageView& separator, double top) {
        separator.setPosition(halve(barHeight - separator.width()), top + separator.height());
    };
    // The first separator ends where the first cell ends, inside it, whereas in portrait it begins
    // there.
    placeSeparator(*separators_[0], initPosition_ - separators_[0]->height());
    if (buttons_.size() > 1) {
        const auto& second = buttons_[1];
        // The second cell starts at this y, with its separator just inside; the step is centred
        // over the full cell, separator included.
        const double top = length - initPosition_;
        placeSeparator(*separators_[1], top);
        second->setPosition(halve(barHeight - second->getWidth()), top + halve(initPosition_ - second->getHeight()));
    }
    if (title_) {
        title_->setText(LANDSCAPE_TITLE);
        title_->setPosition(halve(barHeight - title_->width()), halve(length - title_->height()));
    }
    // The same centring as in portrait, with heights in place of widths.
    double y = extraButtons_.empty() ? 0 : halve(length - double(extraButtons_.size()) * extraButtons_[0]->getHeight());
    for (const auto& button : extraButtons_) {
        button->setPosition(halve(barHeight - button->getWidth()), y);
        y += button->getHeight();
    }
}

}  // namespace varnelt::editor
