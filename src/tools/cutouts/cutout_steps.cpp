/*
 * Reaches into the editor for the cutout screens: finds its viewport mediator anew at each call,
 * and drives its menus and help button by notifications. A step that has hidden the canvas with
 * `showEditorCanvas` gets it back through `handEditorBack`, which calls the same function.
 */
#include "tools/cutouts/cutout_steps.h"

#include "canvas/canvas/canvas.h"
#include "canvas/layers/cutout_layer.h"
#include "canvas/viewport/viewport.h"
#include "editor/canvas/viewport_mediator.h"
#include "editor/help/context_help.h"
#include "editor/layers/layers_panel.h"
#include "editor/menu/main_menu_mediator.h"
#include "editor/panels/secondary_menu_mediator.h"

namespace varnelt::tools {

void showEditorCanvas(mvc::Facade& facade, bool shown) {
    // Without a registered viewport, or without a canvas in it, the call does nothing.
    const auto holder = facade.retrieveMediator<editor::ViewportMediator>();
    if (holder && holder->viewport().currentCanvas()) holder->viewport().currentCanvas()->setVisible(shown);
}

std::shared_ptr<canvas::CutoutLayer> currentCutout(mvc::Facade& facade) {
    const auto holder = facade.retrieveMediator<editor::ViewportMediator>();
    // A missing viewport mediator gives null too, so null does not prove that a canvas is open.
    return holder ? std::dynamic_pointer_cast<canvas::CutoutLayer>(holder->viewport().currentLayer()) : nullptr;
}

void handEditorBack(mvc::Facade& facade) {
    if (const auto strip = editor::LayersPanelView::instance()) strip->setVisible(true);
    showEditorCanvas(facade, true);
    facade.sendNotification(editor::MainMenuMediator::SHOW_TYPE, {editor::MainMenuView::TYPE_MAIN});
    facade.sendNotification(editor::SecondaryMenuMediator::SELECT_PANEL, {editor::MenuPanelView::EDIT_CUTOUT});
    facade.sendNotification(editor::CanvasHelpMediator::HIDE);
    facade.sendNotification(editor::CanvasHelpMediator::RESET_POSITION);
}

}  // namespace varnelt::tools
