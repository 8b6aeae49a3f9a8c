#pragma once

#include <memory>

#include "editor/layers/layers_panel.h"
#include "mvc/actors.h"

namespace varnelt::editor {

enum class LayerShift { Up, Down };

/// Moves a row of the strip one place up or down the order, as its class says, and the document's layers and the
/// canvas with it. Past either end nothing moves.
template <LayerShift SHIFT>
class LayerOrderMoveCommand : public mvc::Command {
public:
    static constexpr LayerShift shift = SHIFT;
    void execute(const std::shared_ptr<LayerItem>& item);
};
class LayerOrderMoveUpCommand final : public LayerOrderMoveCommand<LayerShift::Up> {};
class LayerOrderMoveDownCommand final : public LayerOrderMoveCommand<LayerShift::Down> {};

/// The layer order kept in step with the canvas, and what the strip's rows ask: select, move, lock, show, double tap
/// and delete.
void registerLayerOrderCommands(mvc::Facade& facade);

}  // namespace varnelt::editor
