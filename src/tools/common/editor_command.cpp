/*
 * Gives the tools' commands shared steps around the open document: asking whether a change fits,
 * reaching the store and the canvas, and hiding or showing the editor's frame. The helpers look
 * their targets up afresh on each call and keep none of them.
 */
#include "tools/common/editor_command.h"

#include "canvas/canvas/canvas.h"
#include "canvas/events/canvas_notifications.h"
#include "canvas/viewport/viewport.h"
#include "document/template_proxy.h"
#include "editor/canvas/viewport_mediator.h"
#include "editor/layers/layers_panel.h"
#include "editor/menu/main_menu_mediator.h"
#include "editor/panels/secondary_menu_mediator.h"
#include "ui/dialogs/error_display.h"

namespace varnelt::tools {

// The refusal is shown to the user here, so a caller that gets false only has to stop.
bool hasRoomFor(const document::TemplateProxy& store, const document::PictureCost& added,
                const document::PictureCost& removed) {
    if (store.admits(added, removed)) return true;
    ui::ErrorDisplay::show(ui::ErrorDisplay::PICTURE_FULL);
    return false;
}

bool hasRoomFor(const document::TemplateProxy& store, const document::LayerModel& added) {
    if (store.admits(added)) return true;
    ui::ErrorDisplay::show(ui::ErrorDisplay::PICTURE_FULL);
    return false;
}

std::shared_ptr<document::TemplateProxy> EditorCommand::store() const {
    return proxy<document::TemplateProxy>();
}

std::shared_ptr<document::TemplateProxy> EditorCommand::openDocument() {
    auto found = store();
    if (!found || !found->document()) return nullptr;
    belongsTo(found->scope());
    return found;
}

// The pointer is borrowed from the mediator's viewport and may be null; look it up again rather
// than store it.
canvas::Viewport* EditorCommand::canvas() const {
    const auto found = mediator<editor::ViewportMediator>();
    return found ? &found->viewport() : nullptr;
}

void EditorCommand::showCanvas(bool shown) const {
    if (auto* found = canvas(); found && found->currentCanvas()) found->currentCanvas()->setVisible(shown);
}

void EditorCommand::setButtonsVisible(bool visible) const {
    if (auto* found = canvas()) found->setButtonsVisible(visible);
}

void EditorCommand::showStrip(bool shown) {
    if (const auto strip = editor::LayersPanelView::instance()) strip->setVisible(shown);
}

void EditorCommand::hideStrip() const {
    sendNotification(editor::LayersPanelMediator::HIDE);
    showStrip(false);
}

// Detects a refusal by comparing the account's count before and after the redraw, so the
// notification has to be handled before `sendNotification` returns. A count of 3 that stays 3
// keeps the change; 4 runs `undo` and draws again. Without a store nothing can be compared and the
// change stays.
bool EditorCommand::redrawOrUndo(const mvc::Notification<>& redraw, const std::function<void()>& undo) {
    const auto found = store();
    const std::uint64_t refusals = found ? found->account()->refusals() : 0;
    sendNotification(redraw);
    if (!found || found->account()->refusals() == refusals) return true;
    undo();
    sendNotification(redraw);
    return false;
}

// Hides the strip without sending HIDE, unlike `hideStrip`. Nothing here records what was visible
// before, so restoring the buttons and the strip is left to the caller.
void EditorCommand::isolate(const std::shared_ptr<document::LayerModel>& layer, int menuType, int panel) {
    setButtonsVisible(false);
    sendNotification(canvas::CanvasNotification::ZOOM_TO_LAYER, layer);
    sendNotification(editor::MainMenuMediator::SHOW_TYPE, {menuType});
    sendNotification(editor::SecondaryMenuMediator::SELECT_PANEL, {panel});
    showStrip(false);
}

}  // namespace varnelt::tools
