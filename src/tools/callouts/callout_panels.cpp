/*
 * Builds the panels for the selected callout: its buttons, the pop-ups for colour and opacity, and
 * the grid that replaces its bubble. The code here does not write to the layer; buttons and colour
 * picks send notifications, which commands answer. CalloutColorPanel keeps its own copy of both
 * colours, so that changing tabs shows the last pick without asking the layer. In landscape the
 * colour map and the grid are turned, so their width and height are swapped before they are made.
 * offerCalloutPanels() makes all this known to the editor.
 */
#include "tools/callouts/callout_panels.h"

#include "context/analytics.h"
#include "context/context.h"
#include "document/layers/callout_layer_model.h"
#include "editor/menu/main_menu_view.h"
#include "editor/menu/menu_type.h"
#include "editor/panels/secondary_menu_view.h"
#include "editor/properties/layer_properties.h"
#include "platform/core/arithmetic.h"
#include "tools/callouts/callout_commands.h"
#include "tools/callouts/callout_gallery.h"
#include "tools/common/color_panels.h"
#include "ui/tabs/tab_menu.h"
#include "ui/view/static_view.h"

namespace varnelt::tools {
namespace {

using editor::SecondaryMenuView;
using ui::CalloutStyleButton;
using ui::SmallIconButton;

// dp.
constexpr double COLOR_THICKNESS = 300;
constexpr double TAB_HEIGHT = 76;
constexpr double TAB_WIDTH = 155;
constexpr double GRID_INSET = 30;
constexpr double LANDSCAPE_ROWS_INSET = 10;

void record(std::string_view label) {
    context::TA::event("editor", "callout button", label);
}

// Adds nothing to MenuType but a type of its own, which offerMenuType() is given below.
class CalloutIsolationType final : public editor::MenuType {
public:
    using MenuType::MenuType;
};

}  // namespace

std::shared_ptr<document::LayerModel> CalloutsEditPanel::editedLayer() const {
    return selected<document::CalloutLayerModel>();
}

std::shared_ptr<catalog::AssetItem> CalloutsEditPanel::itemOf(const document::LayerModel& layer) const {
    // Any kind of layer may be passed in, so the cast is checked: one that is no callout has no
    // item here.
    const auto* callout = dynamic_cast<const document::CalloutLayerModel*>(&layer);
    return callout ? callout->calloutModel() : nullptr;
}

void CalloutsEditPanel::showIcon() {
    // The tile has to agree with what its tap opens, the text presets for a caption and the
    // replacement grid for other callouts. Its type is set before the base class shows it.
    if (const auto callout = selected<document::CalloutLayerModel>(); callout && iconTile()) {
        iconTile()->setType(callout->isCaption() ? CalloutStyleButton::EDIT_TYPE : CalloutStyleButton::REPLACE_TYPE);
    }
    LayerEditPanel::showIcon();
}

void CalloutsEditPanel::buildControls() {
    // Made as a replace tile whatever is selected; showIcon() sets the type that fits the callout.
    const auto tile = icon(CalloutStyleButton::REPLACE_TYPE, [this] {
        record("icon");
        sendNotification(CALLOUTS_EDIT_PANEL_ICON_TAP);
    });
    const auto color = button({"EDIT\rCOLOR", {}, squareSide(), squareSide(), BLUE}, [this] {
        record("edit color");
        const auto callout = selected<document::CalloutLayerModel>();
        // Both colours are copied into the maker, so the pop-up starts from what the callout had
        // at this tap.
        const auto base = callout->fillColor;
        const Color text = callout->constrainedText.fill.color;
        openPopup(
            colorPanel_, [base, text] { return ui::make<CalloutColorPanel>(base, text); }, OVER);
    });
    const auto opacity = button({"OPACITY"}, [this] {
        record("opacity");
        openPopup(
            alphaPanel_, [] { return ui::make<CalloutAlphaPanel>(); }, BEFORE);
    });
    const auto revert = button({"REVERT"}, [this] {
        record("revert");
        sendNotification(CALLOUTS_EDIT_PANEL_REVERT);
    });
    const auto flipX =
        button({"FLIP", "editor/flip-x-icon"}, [this] { sendNotification(editor::CALLOUTS_EDIT_PANEL.flipX); });
    // flipY and remove are dereferenced, unlike flipX, so CALLOUTS_EDIT_PANEL has to hold both of
    // them.
    const auto flipY =
        button({"FLIP", "editor/flip-y-icon"}, [this] { sendNotification(*editor::CALLOUTS_EDIT_PANEL.flipY); });
    const auto copy = button({"COPY", {}, SmallIconButton::DEFAULT_WIDTH, SmallIconButton::DEFAULT_HEIGHT, GREEN},
                             [this] { sendNotification(CALLOUTS_EDIT_PANEL_DUPLICATE); });
    const auto remove = button({"DELETE", {}, SmallIconButton::DEFAULT_WIDTH, SmallIconButton::DEFAULT_HEIGHT, RED},
                               [this] { sendNotification(*editor::CALLOUTS_EDIT_PANEL.remove); });
    // The same eight buttons twice, first in groups, with related ones sharing a group, and then
    // in one plain sequence. A new button has to go into both.
    arrange({{tile}, {color}, {opacity, revert}, {flipX, flipY}, {copy, remove}},
            {tile, color, opacity, revert, flipX, flipY, copy, remove});
}

CalloutColorPanel::CalloutColorPanel(std::optional<Color> baseColor, Color textColor)
    : LayerPopup(COLOR_THICKNESS), base_(baseColor), text_(textColor) {}

void CalloutColorPanel::onDraw(bool propagate) {
    // The base class goes first, because its background is cleared and drawn again below in
    // landscape.
    LayerPopup::onDraw(propagate);
    const double offset = 4 * SecondaryMenuView::menuOffset();
    const double tabHeight = dp(TAB_HEIGHT);
    // In landscape the tabs stand at the top, above the map, which has the rest of the height.
    const double height = landscape() ? getHeight() - tabHeight : getHeight();
    // The map's sides before it is turned. In landscape its width runs along the screen's height,
    // so it is limited by that: with a menu width of 500, a height of 700 and an offset of 40,
    // across is min(500, 660) = 500. A pop-up 300 wide then leaves 260 for along.
    const double across = std::min(SecondaryMenuView::menuWidth(), (landscape() ? height : getWidth()) - offset);
    const double along = (landscape() ? getWidth() : height) - offset;
    colorPanel_ = addView(ui::make<SingleColorPanel>(across, along));
    listen(*colorPanel_, ColorViewEvent::COLOR_CHANGE, [this](const ColorChoice& choice) {
        // Without a layer to edit, the pick is neither remembered nor sent.
        if (!editedLayer()) return;
        if (onBase_) {
            // base_ has a value from now on, so choose() shows this colour and no longer falls
            // back to white.
            base_ = choice.color;
            return sendNotification(CALLOUT_BASE_COLOR_CHANGE, {choice.color});
        }
        text_ = choice.color;
        sendNotification(CALLOUT_TEXT_COLOR_CHANGE, {choice.color});
    });
    colorPanel_->setColor(text_);
    const double mapWidth = colorPanel_->getWidth();
    const double mapHeight = colorPanel_->getHeight();
    // One row of two, the first cut to its own box; the pop-up's colour shows between them. Where two tabs of their
    // own width and the gap are wider than the pop-up (300 dp in landscape), they share its width.
    const double tabWidth = std::min(dp(TAB_WIDTH), (getWidth() - dp(ui::TabMenuView::GAP)) / 2);
    tabs_ = ui::make<ui::TabMenuView>(std::vector<std::string>{"TEXT", "BASE"}, int(getWidth()), int(tabHeight),
                                      int(tabWidth), 1);
    tabs_->backWith(BACKGROUND);
    addView(tabs_);
    // Selected before the listener is added, so opening the panel does not go through choose() and
    // records no event. setColor(text_) above has already shown this tab's colour.
    tabs_->select(0);
    listen(*tabs_, ui::TabMenuView::SELECT, [this](const std::string& label) { choose(label == "BASE"); });
    if (landscape()) {
        // Turned by -90 degrees, the map reaches up and to the right from its position, so y is
        // its lower edge. With tabs 76 high, a height of 724 and a map 600 wide, y is 76 + 724 -
        // 62 = 738. The map then ends at 138, which leaves 62 both above and below it.
        colorPanel_->setRotation(-90);
        colorPanel_->setPosition(toInt(getWidth() - mapHeight) >> 1,
                                 tabHeight + height - (toInt(height - mapWidth) >> 1));
        // The pop-up is the tabs' height shorter than the screen, and its background starts below them.
        background_->sprite().graphics().clear();
        background_->sprite().graphics().drawRect({0, 0, getWidth(), height}, SolidPaint{BACKGROUND, 1});
        background_->setY(tabHeight);
        tabs_->setPosition(0, 0);
    } else {
        colorPanel_->setPosition(toInt(getWidth() - mapWidth) >> 1, toInt(height - mapHeight) >> 1);
        // In portrait the tabs stand outside the pop-up, right above its top edge, so the map is
        // centred in the full height.
        tabs_->setPosition(0, -tabs_->height());
    }
}

void CalloutColorPanel::choose(bool base) {
    // The listener for COLOR_CHANGE goes by this flag, so it is set before the map takes the other
    // colour.
    onBase_ = base;
    context::TA::event("editor", "callout edit color", base ? "base" : "text");
    // A bubble in its own colours shows as -1 does on the map: all bits set.
    colorPanel_->setColor(base ? base_.value_or(0xFFFFFF) : text_);
}

// LayerAlphaPanel does the work. It is given the notification for callouts and a test that accepts
// no other kind of layer.
CalloutAlphaPanel::CalloutAlphaPanel()
    : LayerAlphaPanel({editor::CALLOUT_ALPHA_PANEL_UPDATE, [](const document::LayerModel& layer) {
                           return layer.type() == document::LayerModelType::CALLOUT;
                       }}) {}

void CalloutsModalPanel::onDraw(bool propagate) {
    const auto& context = context::Context::instance();
    const bool landscape = context.isLandscape();
    double width = getWidth();
    if (context.isTablet()) width = (landscape ? context.stageHeight() : context.stageWidth()) - dp(GRID_INSET);
    const double height = getHeight();
    // Turned, a tablet or a small phone fits two rows of cells into the panel's height.
    std::optional<int> side;
    // At one pixel per dp, a height of 410 gives cells of (410 - 10) / 2 = 200. In all other cases
    // side stays empty, and CalloutsPanel uses the size of the gallery's cells.
    if (landscape && (context.isTablet() || context.smallPhone())) side = int((height - dp(LANDSCAPE_ROWS_INSET)) / 2);
    // The sides are swapped in landscape because the grid is turned by 90 degrees below: what it
    // takes as its width runs along the panel's height.
    const auto grid = addView(ui::make<CalloutsPanel>(landscape ? height : width, landscape ? width : height,
                                                      CalloutsPanel::Use::REPLACEMENT, side));
    if (landscape) {
        grid->setRotation(90);
    }
    if (context.isTablet()) {
        // Half of what the grid is wider than the menu, as a negative number. In portrait, a stage
        // 800 wide, an inset of 30 and a menu of 500 give 270 >> 1 = 135, so x is -135 and the
        // grid of 770 is centred on the menu.
        const double shift = -double(int((landscape ? context.stageHeight() : context.stageWidth()) - dp(GRID_INSET) -
                                         SecondaryMenuView::menuWidth()) >>
                                     1);
        // Along the grid's own y, which the turn points across the panel.
        landscape ? grid->setX(-shift) : grid->setX(shift);
    }
    PanelView::onDraw(propagate);
}

void offerCalloutPanels() {
    using editor::MainMenuView;
    // The keys are those that the callout commands name when they select a panel or start
    // isolation, so the two sides have to change together.
    editor::offerPanel<CalloutsEditPanel>(editor::MenuPanelView::CALLOUTS_EDIT);
    editor::offerPanel<CalloutsModalPanel>(editor::MenuPanelView::CALLOUTS_MODAL);
    editor::offerMenuType<CalloutIsolationType>(
        MainMenuView::TYPE_CALLOUT_ISOLATION,
        {.first = {MainMenuView::BACK_CALLOUT_ISOLATION, "BACK"},
         .second = editor::StepSpec{MainMenuView::DONE_CALLOUT_ISOLATION, "DONE"}});
}

}  // namespace varnelt::tools
