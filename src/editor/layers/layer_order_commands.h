#pragma once

namespace varnelt::mvc {
class Facade;
}

namespace varnelt::editor {

/// The layer order kept in step with the canvas, and what the strip's rows ask: select, move, lock, show, double tap
/// and delete.
void registerLayerOrderCommands(mvc::Facade& facade);

}  // namespace varnelt::editor
