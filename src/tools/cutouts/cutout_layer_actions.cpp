/*
 * Gives a selected cutout layer its panel of buttons and the commands behind adding, copying and
 * the icon. The buttons do no work on the layer themselves: they send notifications, or open the
 * opacity popup. Adding and copying are the common artwork templates, set up for cutouts by one
 * shared description, while the icon's command leads back to the gallery.
 */
#include "tools/cutouts/cutout_layer_actions.h"

#include "canvas/events/canvas_notifications.h"
#include "context/analytics.h"
#include "document/layers/stamp_layer_model.h"
#include "document/template_proxy.h"
#include "editor/overlays/overlays_panel.h"
#include "editor/panels/modal_panel.h"
#include "editor/panels/secondary_menu_mediator.h"
#include "editor/properties/layer_properties.h"
#include "tools/common/artwork_commands.h"
#include "tools/common/layer_popups.h"
#include "tools/cutouts/cutouts_tab.h"
#include "ui/dialogs/error_display.h"

namespace varnelt::tools {
namespace {

using canvas::CanvasNotification;
using canvas::ViewportNotification;
using document::CutoutLayerModel;
using editor::MenuPanelView;
using editor::SecondaryMenuMediator;
using ui::ErrorDisplay;

constexpr ui::IconButtonColors EDIT_LOOK{0x00AEEF, 0xFFFFFF, 0xFFFFFF, 0x000000};
constexpr ui::IconButtonColors COPY_LOOK{0x589130, 0xFFFFFF, 0xFFFFFF, 0x000000};
constexpr ui::IconButtonColors DELETE_LOOK{0xCF0000, 0xFFFFFF, 0xFFFFFF, 0x000000};

// Called for the icon, EDIT and OPACITY; the other buttons send their notification without it.
void record(std::string_view label) {
    context::TA::event("editor", "cutout button", label);
}

// Both templates below take this as an argument, so adding and copying report the same loading
// error and announce the layer with the same notification.
const ArtworkKind<CutoutLayerModel> CUTOUT{ErrorDisplay::ERROR_LOADING_CUTOUT, CanvasNotification::ADD_CUTOUT,
                                           "cutout button", true};
class AddCutoutCommand final : public AddArtworkCommand<CutoutLayerModel, CUTOUT, CutoutChoice> {};
class CutoutCopyCommand final : public CopyArtworkCommand<CutoutLayerModel, CUTOUT> {};

/// The panel's icon: the gallery on its cutouts, with nothing selected. A layer that the template locks stays.
class CutoutIconTapCommand : public mvc::Command {
public:
    void execute() {
        const auto store = proxy<document::TemplateProxy>();
        const auto cutout = store ? store->selected<CutoutLayerModel>() : nullptr;
        if (!cutout || cutout->stageLocked) return;
        // The layer is deselected before the gallery opens, and the OVERLAYS panel is selected
        // before its sub menu, which belongs to that panel.
        sendNotification(ViewportNotification::DESELECT);
        sendNotification(CanvasNotification::DESELECT);
        sendNotification(SecondaryMenuMediator::SELECT_PANEL, {MenuPanelView::OVERLAYS});
        sendNotification(SecondaryMenuMediator::SELECT_SUB_MENU, {editor::OverlaysPanel::CUTOUTS});
    }
};

}  // namespace

std::shared_ptr<document::LayerModel> EditCutoutPanel::editedLayer() const {
    return selected<CutoutLayerModel>();
}

std::shared_ptr<catalog::AssetItem> EditCutoutPanel::itemOf(const document::LayerModel& layer) const {
    // Another kind of layer gives null here, not a failed cast.
    const auto* cutout = dynamic_cast<const CutoutLayerModel*>(&layer);
    return cutout ? cutout->cutout() : nullptr;
}

void EditCutoutPanel::buildControls() {
    const auto tile = icon(ui::CalloutStyleButton::ADD_TYPE, [this] {
        record("icon");
        sendNotification(EDIT_CUTOUT_PANEL_ICON_TAP);
    });
    const double square = squareSide();
    const auto edit = button({"EDIT", {}, square, square, EDIT_LOOK}, [this] {
        record("edit");
        sendNotification(EDIT_CUTOUT_PANEL_EDIT);
    });
    const auto opacity = button({"OPACITY"}, [this] {
        record("opacity");
        // `alphaPanel_` holds the popup, and the lambda tells `openPopup` how to make one.
        openPopup(
            alphaPanel_, [] { return ui::make<StampAlphaPanel>(); }, BEFORE);
    });
    const auto flipX =
        button({"FLIP", "editor/flip-x-icon"}, [this] { sendNotification(editor::EDIT_CUTOUT_PANEL.flipX); });
    // `flipY` and `remove` are dereferenced, unlike `flipX`, so the cutout's set of notifications
    // must have both filled in.
    const auto flipY =
        button({"FLIP", "editor/flip-y-icon"}, [this] { sendNotification(*editor::EDIT_CUTOUT_PANEL.flipY); });
    const auto copy =
        button({"COPY", {}, ui::SmallIconButton::DEFAULT_WIDTH, ui::SmallIconButton::DEFAULT_HEIGHT, COPY_LOOK},
               [this] { sendNotification(EDIT_CUTOUT_PANEL_DUPLICATE); });
    const auto remove =
        button({"DELETE", {}, ui::SmallIconButton::DEFAULT_WIDTH, ui::SmallIconButton::DEFAULT_HEIGHT, DELETE_LOOK},
               [this] { sendNotification(*editor::EDIT_CUTOUT_PANEL.remove); });
    // The first list groups the controls, with the two FLIPs together and COPY with DELETE; the
    // second names the same seven singly. A new control has to go into both.
    arrange({{tile}, {edit}, {opacity}, {flipX, flipY}, {copy, remove}},
            {tile, edit, opacity, flipX, flipY, copy, remove});
}

// EDIT_CUTOUT_PANEL_EDIT, which the panel also sends, gets its command in `registerCutoutEdit`, so
// the EDIT button needs that call as well.
void registerCutoutLayerActions(mvc::Facade& facade) {
    facade.registerCommand<AddCutoutCommand>(CUTOUTS_PANEL_SELECT);
    facade.registerCommand<CutoutCopyCommand>(EDIT_CUTOUT_PANEL_DUPLICATE);
    facade.registerCommand<CutoutIconTapCommand>(EDIT_CUTOUT_PANEL_ICON_TAP);
    editor::offerPanel<EditCutoutPanel>(MenuPanelView::EDIT_CUTOUT);
}

}  // namespace varnelt::tools
