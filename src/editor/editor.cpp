/*
 * Registers the editor's features on the facade by calling the function that each feature offers
 * for it, so a new feature joins the editor with one more call here.
 */
#include "editor/editor.h"

#include "editor/canvas/canvas_gestures.h"
#include "editor/crop/crop_step.h"
#include "editor/help/context_help.h"
#include "editor/layers/layer_order_commands.h"
#include "editor/masks/face_import.h"
#include "editor/masks/face_panel.h"
#include "editor/menu/main_menu_mediator.h"
#include "editor/opening/opening.h"
#include "editor/overlays/overlays_panel.h"
#include "editor/properties/layer_properties.h"
#include "editor/routing/select_menu.h"
#include "editor/view_models/view_model_map.h"

namespace varnelt::editor {

void registerEditor(mvc::Facade& facade) {
    registerViewModels(facade);
    registerMainMenu(facade);
    registerContextHelp(facade);
    registerOpening(facade);
    registerMenuRouting(facade);
    // Needs no facade, as it only offers a menu type; the view and its mediator come later, when
    // `openCropStep` runs.
    registerCropStep();
    registerCanvasGestures(facade);
    registerLayerOrderCommands(facade);
    registerLayerProperties(facade);
    registerOverlays(facade);
    registerFacePanel();
    registerFaceImport(facade);
}

}  // namespace varnelt::editor
