/*
 * Builds the buttons of the stamp's and the frame's edit panels and connects them to notifications
 * and popups. A tap changes no layer here: it may record an analytics event, and then either sends
 * a notification for a command to handle or opens a colour or opacity popup. The base class
 * supplies the buttons, the popups and the arranging, and asks the overrides for the edited layer
 * and its catalogue item. The frame panel borrows the stamp's colour popup and colour
 * notification, so a change to either touches both panels.
 */
#include "tools/stamps/stamp_panels.h"

#include "context/analytics.h"
#include "document/layers/frame_layer_model.h"
#include "document/layers/stamp_layer_model.h"
#include "editor/panels/modal_panel.h"
#include "editor/panels/secondary_menu_view.h"
#include "editor/properties/layer_properties.h"
#include "tools/common/layer_popups.h"
#include "tools/stamps/stamp_commands.h"

namespace varnelt::tools {
namespace {

using Look = LayerEditPanel::ButtonLook;
using ui::CalloutStyleButton;

constexpr ui::IconButtonColors EDIT_COLOR_LOOK{0x00AEEF, 0xFFFFFF, 0xFFFFFF, 0x000000};
constexpr ui::IconButtonColors COPY_LOOK{0x589130, 0xFFFFFF, 0xFFFFFF, 0x000000};
constexpr ui::IconButtonColors DELETE_LOOK{0xCF0000, 0xFFFFFF, 0xFFFFFF, 0x000000};

// A function and not a constant like the looks below, because the side comes from the panel's
// squareSide and is known only when the panel builds its controls.
Look editColor(double side) {
    return {"EDIT\rCOLOR", {}, side, side, EDIT_COLOR_LOOK};
}
const Look OPACITY{"OPACITY"};
const Look REVERT{"REVERT"};
// Both flips have the same caption, so the icon is all that tells them apart.
const Look FLIP_X{"FLIP", "editor/flip-x-icon"};
const Look FLIP_Y{"FLIP", "editor/flip-y-icon"};

void record(std::string_view action, std::string_view label) {
    context::TA::event("editor", action, label);
}

}  // namespace

std::shared_ptr<document::LayerModel> EditStampPanel::editedLayer() const {
    return selected<document::StampLayerModel>();
}

std::shared_ptr<catalog::AssetItem> EditStampPanel::itemOf(const document::LayerModel& layer) const {
    // The cast gives null for a layer of another kind, and the panel then gets no item.
    const auto* stamp = dynamic_cast<const document::StampLayerModel*>(&layer);
    return stamp ? stamp->stampModel() : nullptr;
}

void EditStampPanel::buildControls() {
    constexpr std::string_view ACTION = "stamp button";
    // The lambdas outlive this method and hold their own copies of ACTION. That works because the
    // view points at a string literal, which lasts as long as the program.
    const auto tile = icon(CalloutStyleButton::ADD_TYPE, [this, ACTION] {
        record(ACTION, "icon");
        sendNotification(EDIT_STAMP_PANEL_ICON_TAP);
    });
    const auto color = button(editColor(squareSide()), [this, ACTION] {
        record(ACTION, "edit color");
        // The tint is read at the tap and not when the panel is built, so the popup starts from
        // the colour the stamp has by then. The inner lambda keeps a copy and no pointer to the
        // stamp.
        const auto tint = selected<document::StampLayerModel>()->fillColor;
        openPopup(
            colorPanel_, [tint] { return ui::make<StampColorPanel>(tint); }, OVER);
    });
    const auto opacity = button(OPACITY, [this, ACTION] {
        record(ACTION, "opacity");
        openPopup(
            alphaPanel_, [] { return ui::make<StampAlphaPanel>(); }, BEFORE);
    });
    const auto revert = button(REVERT, [this, ACTION] {
        record(ACTION, "revert");
        // Revert takes the same road as a colour picked in the popup, but with an empty value in
        // place of a colour. A handler of this notification must therefore accept the empty case.
        sendNotification(editor::STAMP_COLOR_PANEL_COLOR_CHANGE, {});
    });
    const auto flipX = button(FLIP_X, [this] { sendNotification(editor::EDIT_STAMP_PANEL.flipX); });
    // In the panel's set of notifications flipY and remove are reached through a dereference and
    // flipX directly. Nothing is tested here, so both must be set for the stamp.
    const auto flipY = button(FLIP_Y, [this] { sendNotification(*editor::EDIT_STAMP_PANEL.flipY); });
    const auto copy =
        button({"COPY", {}, ui::SmallIconButton::DEFAULT_WIDTH, ui::SmallIconButton::DEFAULT_HEIGHT, COPY_LOOK},
               [this] { sendNotification(EDIT_STAMP_PANEL_DUPLICATE); });
    const auto remove =
        button({"DELETE", {}, ui::SmallIconButton::DEFAULT_WIDTH, ui::SmallIconButton::DEFAULT_HEIGHT, DELETE_LOOK},
               [this] { sendNotification(*editor::EDIT_STAMP_PANEL.remove); });
    // The first list puts the buttons in groups and the second names the same eight one by one. A
    // new button has to be entered in both.
    arrange({{tile}, {color}, {opacity, revert}, {flipX, flipY}, {copy, remove}},
            {tile, color, opacity, revert, flipX, flipY, copy, remove});
}

std::shared_ptr<document::LayerModel> EditFramePanel::editedLayer() const {
    return selected<document::FrameLayerModel>();
}

std::shared_ptr<catalog::AssetItem> EditFramePanel::itemOf(const document::LayerModel& layer) const {
    // As in the stamp panel, a layer that is no frame gives a null item.
    const auto* frame = dynamic_cast<const document::FrameLayerModel*>(&layer);
    return frame ? frame->frame() : nullptr;
}

void EditFramePanel::buildControls() {
    constexpr std::string_view ACTION = "frame button";
    const auto tile = icon(CalloutStyleButton::REPLACE_TYPE, [this, ACTION] {
        record(ACTION, "icon");
        sendNotification(EDIT_FRAME_PANEL_ICON_TAP);
    });
    const auto color = button(editColor(squareSide()), [this, ACTION] {
        record(ACTION, "edit color");
        const auto tint = selected<document::FrameLayerModel>()->fillColor;
        // The stamp's popup serves the frame too, and only the starting tint comes from the frame.
        openPopup(
            colorPanel_, [tint] { return ui::make<StampColorPanel>(tint); }, OVER);
    });
    const auto flipX = button(FLIP_X, [this] { sendNotification(editor::EDIT_FRAME_PANEL.flipX); });
    const auto flipY = button(FLIP_Y, [this] { sendNotification(*editor::EDIT_FRAME_PANEL.flipY); });
    const auto opacity = button(OPACITY, [this, ACTION] {
        record(ACTION, "opacity");
        // Opacity, unlike colour, has a popup class for the frame alone.
        openPopup(
            alphaPanel_, [] { return ui::make<FrameAlphaPanel>(); }, BEFORE);
    });
    const auto revert = button(REVERT, [this, ACTION] {
        record(ACTION, "revert");
        // Sent under the stamp panel's name for the frame as well, so its handler cannot conclude
        // from the notification that a stamp is being edited.
        sendNotification(editor::STAMP_COLOR_PANEL_COLOR_CHANGE, {});
    });
    // DELETE stands alone in its group here, with no COPY beside it, and takes the full square
    // side in place of the small button's size.
    const auto remove = button({"DELETE", {}, squareSide(), squareSide(), DELETE_LOOK},
                               [this] { sendNotification(*editor::EDIT_FRAME_PANEL.remove); });
    // The groups put the flips before OPACITY and REVERT, while the flat list has them after, so
    // the two orders are not interchangeable.
    arrange({{tile}, {color}, {flipX, flipY}, {opacity, revert}, {remove}},
            {tile, color, opacity, revert, flipX, flipY, remove});
}

void offerStampPanels() {
    editor::offerPanel<EditStampPanel>(editor::MenuPanelView::EDIT_STAMP);
    editor::offerPanel<EditFramePanel>(editor::MenuPanelView::EDIT_FRAME);
}

}  // namespace varnelt::tools
