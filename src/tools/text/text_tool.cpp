#include "tools/text/text_tool.h"

#include "tools/text/text_commands.h"
#include "tools/text/text_input.h"

namespace varnelt::tools {

void registerText(mvc::Facade& facade) {
    registerTextInput(facade);
    registerTextCommands(facade);
}

}  // namespace varnelt::tools
