#pragma once

namespace varnelt::mvc {
class Facade;
}

namespace varnelt::editor {

/// The editor frame's rows: view-model requests, the main menu type and the help commands.
void registerEditor(mvc::Facade& facade);

}  // namespace varnelt::editor
