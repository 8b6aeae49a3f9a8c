#pragma once

namespace varnelt::mvc {
class Facade;
}

namespace varnelt::editor {

/// What the editor does with the canvas's gestures: a layer chosen, the selection dropped, the background tapped,
/// long-pressed or swiped. The four holders of the selection (document, canvas, strip, panel) move together.
void registerCanvasGestures(mvc::Facade& facade);

}  // namespace varnelt::editor
