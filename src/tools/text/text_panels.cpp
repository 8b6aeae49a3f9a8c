/*
 * Builds the panels for a selected text: its buttons, its opacity slider and the grid of style
 * presets. The buttons mostly send notifications and leave the document to commands. A tap on the
 * style icon leads through `TextEditIconTapCommand` to the isolated text with the preset grid, and
 * a tap in the grid sends the preset on to be applied. `registerTextPanels` has to run before
 * these notifications and panel types can be used.
 */
#include "tools/text/text_panels.h"

#include "canvas/events/canvas_notifications.h"
#include "canvas/layers/layer.h"
#include "canvas/viewport/viewport.h"
#include "catalog/lists/list_proxies.h"
#include "context/analytics.h"
#include "context/context.h"
#include "document/layers/text_layer_model.h"
#include "document/template_proxy.h"
#include "editor/canvas/viewport_mediator.h"
#include "editor/layers/layers_panel.h"
#include "editor/menu/main_menu_mediator.h"
#include "editor/menu/menu_type.h"
#include "editor/overlays/overlays_panel.h"
#include "editor/panels/secondary_menu_mediator.h"
#include "editor/properties/layer_properties.h"
#include "tools/common/editor_command.h"
#include "tools/text/text_commands.h"
#include "ui/buttons/simple_image_button.h"

namespace varnelt::tools {
namespace {

using editor::MainMenuView;
using editor::MenuPanelView;
using editor::SecondaryMenuMediator;
using editor::SecondaryMenuView;
using ui::SmallIconButton;

// Sent by the style tile in `buildControls` and bound to `TextEditIconTapCommand` below.
inline constexpr mvc::Notification<> EDIT_TEXT_PANEL_ICON_TAP{"EditTextPanelIconTap"};
inline constexpr mvc::Notification<> EDIT_TEXT_PANEL_EDIT_COLOR{"EditTextPanelEditColor"};
inline constexpr mvc::Notification<> EDIT_TEXT_PANEL_EDIT_STYLE{"EditTextPanelEditStyle"};

// dp.
constexpr double GRID_INSET = 30;
// The starting size of a grid tile; tablets and small phones work out their own from the room they
// have.
constexpr double PHONE_TILE = 130;

/// The style icon: a text on its own on the zoomed canvas, with the preset grid under it.
class TextEditIconTapCommand : public EditorCommand {
public:
    void execute() {
        context::TA::event("text", "edit style");
        const auto found = store();
        const auto layer = found ? found->selectedModel() : nullptr;
        // A layer locked on the stage is not isolated, and neither is an empty selection.
        if (!layer || layer->stageLocked) return;
        // The state is stored before the isolation starts, so it holds the look the text had
        // before any preset was tried.
        if (const auto text = std::dynamic_pointer_cast<document::TextLayerModel>(layer)) text->storeState();
        isolate(layer, MainMenuView::TYPE_TEXT_ISOLATION, MenuPanelView::TEXT_STYLE_MODAL);
    }
};

class TextEditColorCommand : public mvc::Command {
public:
    void execute() { sendNotification(SecondaryMenuMediator::SELECT_PANEL, {MenuPanelView::TEXT_EDIT_FACE_COLOR}); }
};

/// Nothing sends it.
class TextEditStyleCommand : public mvc::Command {
public:
    void execute() {}
};

class TextIsolationType final : public editor::MenuType {
public:
    using MenuType::MenuType;
};

}  // namespace

// Null when nothing is selected or the selection is not a text; `showIcon` then leaves the tile
// alone.
std::shared_ptr<document::LayerModel> EditTextPanel::editedLayer() const {
    return selected<document::TextLayerModel>();
}

void EditTextPanel::showIcon() {
    if (!editedLayer() || !iconTile()) return;
    const auto canvas = context().facade().retrieveMediator<editor::ViewportMediator>();
    const auto layer = canvas ? canvas->viewport().currentLayer() : nullptr;
    // The viewport's current layer can differ from the selected text. Without this check the tile
    // could show the picture of another layer.
    if (!layer || layer->model() != editedLayer()) return;
    iconTile()->setIcon(layer->snapshot());
}

void EditTextPanel::buildControls() {
    const auto tile = icon(ui::CalloutStyleButton::EDIT_TYPE, [this] {
        context::TA::event("editor", "text button", "icon");
        sendNotification(EDIT_TEXT_PANEL_ICON_TAP);
    });
    const auto add =
        container()->addView(ui::make<ui::SimpleImageButton>("editor/add-new-text", "editor/add-new-text"));
    listen(*add, ui::InteractiveViewEvent::CLICK,
           [this](const std::shared_ptr<ui::SimpleButton>&) { sendNotification(EDIT_TEXT_PANEL_ADD_TEXT); });
    const auto opacity = button({"OPACITY", {}, squareSide(), squareSide(), BLUE}, [this] {
        context::TA::event("editor", "text button", "opacity");
        // The panel comes from a factory instead of being built along with the buttons;
        // `alphaPanel_` is the member that goes with it.
        openPopup(
            alphaPanel_, [] { return ui::make<TextAlphaPanel>(); }, BEFORE);
    });
    const auto flipX =
        button({"FLIP", "editor/flip-x-icon"}, [this] { sendNotification(editor::EDIT_TEXT_PANEL.flipX); });
    // `flipY` and `remove` are dereferenced without a check, unlike `flipX`, so
    // `editor::EDIT_TEXT_PANEL` must have both set.
    const auto flipY =
        button({"FLIP", "editor/flip-y-icon"}, [this] { sendNotification(*editor::EDIT_TEXT_PANEL.flipY); });
    const auto copy = button({"COPY", {}, SmallIconButton::DEFAULT_WIDTH, SmallIconButton::DEFAULT_HEIGHT, GREEN},
                             [this] { sendNotification(EDIT_TEXT_PANEL_DUPLICATE); });
    const auto remove = button({"DELETE", {}, SmallIconButton::DEFAULT_WIDTH, SmallIconButton::DEFAULT_HEIGHT, RED},
                               [this] { sendNotification(*editor::EDIT_TEXT_PANEL.remove); });
    // The same seven controls are passed twice: in five groups, with the two flips and COPY with
    // DELETE as pairs, and as a flat list. A new control belongs in both.
    arrange({{tile}, {add}, {opacity}, {flipX, flipY}, {copy, remove}},
            {tile, add, opacity, flipX, flipY, copy, remove});
}

// The predicate limits the slider to text layers, and its changes go out under the text panel's
// own update notification.
TextAlphaPanel::TextAlphaPanel()
    : LayerAlphaPanel({editor::TEXT_ALPHA_PANEL_UPDATE, [](const document::LayerModel& layer) {
                           return layer.type() == document::LayerModelType::TEXT;
                       }}) {}

// The padding is 5 percent of the cell's width: 6.5 for a cell of 130.
PresetRenderer::PresetRenderer(ui::ListItem item, int index, int width, int height)
    : ThumbnailRenderer(std::move(item), index, width, height,
                        {.backdrop = "editor/stamp-background", .padding = width * 0.05}) {}

void PresetRenderer::loadPicture(Callback<Result<BitmapData>> done) {
    const auto preset = getData().as<catalog::PresetModel>();
    // A cell without a preset still answers `done`, with an error, so the caller is not left
    // waiting for a picture.
    if (!preset) return done(Error{ErrorCode::Invalid, "A cell without its preset"});
    preset->load(done);
}

// Builds the preset grid for the current orientation. The list is made for upright use and then
// turned in landscape, so its width and height are swapped when it is created.
void EditTextStylePanel::onDraw(bool propagate) {
    const auto& context = context::Context::instance();
    const bool landscape = context.isLandscape();
    const bool tablet = context.isTablet();
    // On a tablet the grid takes its width from the stage, less the inset, and not from the panel;
    // the shift further down makes up for the difference.
    const double width =
        tablet ? (landscape ? context.stageHeight() : context.stageWidth()) - dp(GRID_INSET) : getWidth();
    const double height = getHeight();
    int side = int(dp(PHONE_TILE));
    // Landscape fits two tiles into the height, portrait eight into the width. With 1 dp as 1
    // pixel, a height of 210 gives (210 - 10) / 2 = 100, and a width of 870 gives (870 - 70) / 8 =
    // 100.
    if (tablet) side = int(landscape ? (height - dp(10)) / 2 : (width - dp(70)) / 8);
    // Comes after the tablet case and overrides it. In portrait five tiles share the width: 360
    // gives (360 - 40) / 5 = 64.
    if (context.smallPhone()) side = int(landscape ? (height - dp(10)) / 2 : (width - dp(40)) / 5);
    const auto list = addView(ui::make<editor::VerticalOverlaysList>(
        ui::VerticalList::renderer<PresetRenderer>(), landscape ? height : width, landscape ? width : height, side));
    list->setName({});
    // Without the proxy the list gets no data, and the panel is still drawn.
    if (const auto presets = context.facade().retrieveProxy<catalog::PresetListProxy>()) {
        list->setData(ui::listModelOf(presets->presets()));
    }
    listen(*list, ui::VerticalListEvent::SELECT, [this](const std::shared_ptr<ui::ListRenderer>& cell) {
        // A cell that holds no preset sends nothing, so the command is not started by an empty
        // tile.
        if (const auto preset = cell->getData().as<catalog::PresetModel>()) {
            sendNotification(EDIT_TEXT_STYLE_PANEL_SELECT, {preset});
        }
    });
    if (landscape) {
        list->setRotation(90);
    }
    if (tablet) {
        // Half of what the grid's width exceeds the menu's by, to centre the grid on it: a stage
        // side of 1000, an inset of 30 and a menu of 370 leave 600, so the shift is -300 in
        // portrait and, with the sign reversed, 300 in landscape.
        const double shift = -double(int((landscape ? context.stageHeight() : context.stageWidth()) - dp(GRID_INSET) -
                                         SecondaryMenuView::menuWidth()) >>
                                     1);
        // Along the grid's own y, which the turn points across the panel.
        landscape ? list->setX(-shift) : list->setX(shift);
    }
    PanelView::onDraw(propagate);
    // Loading starts last, when the list has its data, rotation and position.
    list->load();
}

void registerTextPanels(mvc::Facade& facade) {
    facade.registerCommand<TextEditIconTapCommand>(EDIT_TEXT_PANEL_ICON_TAP);
    facade.registerCommand<TextEditColorCommand>(EDIT_TEXT_PANEL_EDIT_COLOR);
    facade.registerCommand<TextEditStyleCommand>(EDIT_TEXT_PANEL_EDIT_STYLE);
    // `TextInputCommand` and `AddNewTextCommand` select this panel by the same id once the words
    // have been taken.
    editor::offerPanel<EditTextPanel>(MenuPanelView::EDIT_TEXT);
    editor::offerPanel<EditTextStylePanel>(MenuPanelView::TEXT_STYLE_MODAL);
    // The isolation that the style icon starts asks for this type, so it has to be offered along
    // with the panel that goes with it.
    editor::offerMenuType<TextIsolationType>(MainMenuView::TYPE_TEXT_ISOLATION,
                                             {.first = {MainMenuView::BACK_TEXT_ISOLATION, "BACK"},
                                              .second = editor::StepSpec{MainMenuView::DONE_TEXT_ISOLATION, "DONE"}});
}

}  // namespace varnelt::tools
