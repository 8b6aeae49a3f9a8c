#pragma once

#include <memory>

#include "mvc/notification.h"

namespace varnelt::catalog {
class PatternModel;
}
namespace varnelt::mvc {
class Facade;
}

namespace varnelt::tools {

/// A pattern picked for the selected text's face, or a callout's text.
inline constexpr mvc::Notification<std::shared_ptr<catalog::PatternModel>> EDIT_COLOR_PANEL_SELECT_PATTERN{
    "EditColorPanelSelsecPattern"};
inline constexpr mvc::Notification<std::shared_ptr<catalog::PatternModel>> FONT_FACE_PANEL_SELECT_PATTERN{
    "FontFacePanelSelectPattern"};
/// A pattern picked for the selected text's outline.
inline constexpr mvc::Notification<std::shared_ptr<catalog::PatternModel>> OUTLINE_PANEL_SELECT_PATTERN{
    "OutlinePanelSelectPattern"};

/// Loads the picked pattern into the fill of the layer that was selected when it was picked. The fill changes only
/// when the load succeeds, and then all at once (type, id, movie and preview), so that it never names a pattern that
/// it does not show; of several picks for one fill, the latest wins, whichever load ends last. The layer's own view is
/// redrawn, wherever the selection has gone meanwhile. A failed load says "Error loading pattern." and leaves the fill
/// as it was. Without a text (or, for the face, a callout) selected, nothing happens.
void registerPatternCommands(mvc::Facade& facade);

}  // namespace varnelt::tools
