#pragma once

namespace varnelt::mvc {
class Facade;
}

namespace varnelt::editor {

/// The editor's rows: its opening and the build of the document, the canvas's gestures, the menu ids, the layer
/// order, view-model requests, the main menu types and the help commands.
void registerEditor(mvc::Facade& facade);

}  // namespace varnelt::editor
