#include "editor/editor.h"

#include "editor/help/context_help.h"
#include "editor/menu/main_menu_mediator.h"
#include "editor/view_models/view_model_map.h"

namespace varnelt::editor {

void registerEditor(mvc::Facade& facade) {
    registerViewModels(facade);
    registerMainMenu(facade);
    registerContextHelp(facade);
}

}  // namespace varnelt::editor
