#pragma once

#include <memory>

namespace varnelt::canvas {
class CutoutLayer;
}
namespace varnelt::mvc {
class Facade;
}

/// What the cutout screens share of the editor.
namespace varnelt::tools {

/// Shows or hides the canvas on show.
void showEditorCanvas(mvc::Facade& facade, bool shown);
/// The cutout view that the brush works on, or null when the canvas has another current layer.
std::shared_ptr<canvas::CutoutLayer> currentCutout(mvc::Facade& facade);
/// How a full-screen cutout step hands the editor back: the layers strip and the canvas shown, the main menu, the
/// cutout layer's panel, and the help button hidden and back in its corner.
void handEditorBack(mvc::Facade& facade);

}  // namespace varnelt::tools
