#pragma once

#include <optional>

#include "document/layers/layer_model.h"
#include "mvc/facade.h"

namespace varnelt::editor {

/// The bottom panel that edits a layer of this kind, when there is one. The canvas opens none for a mask or a frame;
/// the layers strip opens theirs too.
std::optional<int> panelOf(document::LayerModelType type, bool maskAndFrame = false);

/// The editor's help button, when the editor has one.
void showHelpButton(mvc::Facade& facade, bool shown);

}  // namespace varnelt::editor
