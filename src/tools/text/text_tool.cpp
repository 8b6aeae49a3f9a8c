#include "tools/text/text_tool.h"

#include "tools/text/text_commands.h"
#include "tools/text/text_input.h"
#include "tools/text/text_panels.h"

namespace varnelt::tools {

void registerText(mvc::Facade& facade) {
    registerTextInput(facade);
    registerTextCommands(facade);
    registerTextPanels(facade);
}

}  // namespace varnelt::tools
