/*
 * Registers the whole text tool with the facade in one call: input, commands, panels and font
 * panel, then the view-model builders, which need no facade.
 */
#include "tools/text/text_tool.h"

#include "tools/text/font_panel.h"
#include "tools/text/text_commands.h"
#include "tools/text/text_input.h"
#include "tools/text/text_panels.h"
#include "tools/text/text_view_models.h"

namespace varnelt::tools {

void registerText(mvc::Facade& facade) {
    registerTextInput(facade);
    registerTextCommands(facade);
    registerTextPanels(facade);
    registerFontPanel(facade);
    offerTextViewModels();
}

}  // namespace varnelt::tools
