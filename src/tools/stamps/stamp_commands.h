#pragma once

#include "mvc/notification.h"

namespace varnelt::mvc {
class Facade;
}

namespace varnelt::tools {

// What the stamp and frame panels send besides the layer properties.
inline constexpr mvc::Notification<> EDIT_STAMP_PANEL_DUPLICATE{"EditStampPanelDuplicate"};
inline constexpr mvc::Notification<> EDIT_STAMP_PANEL_ICON_TAP{"EditStampPanelIconTap"};
inline constexpr mvc::Notification<> EDIT_STAMP_PANEL_EDIT_STYLE{"EditStampPanelEditStyle"};
inline constexpr mvc::Notification<> EDIT_FRAME_PANEL_ICON_TAP{"EditFramePanelIconTap"};
// Declared, and never sent: the frame panel has no copy, no shadow and no style of its own.
inline constexpr mvc::Notification<> EDIT_FRAME_PANEL_DUPLICATE{"EditFramePanelDuplicate"};
inline constexpr mvc::Notification<> EDIT_FRAME_PANEL_SHADOW{"EditFramePanelShadow"};
inline constexpr mvc::Notification<> EDIT_FRAME_PANEL_EDIT_STYLE{"EditFramePanelEditStyle"};

/// Stamps and frames: adding them from the gallery, copying a stamp, the gallery again from a panel's icon, and the
/// two panels. A stamp or a frame is read afresh for every add, and joins the picture only if the editor visit that
/// asked for it is still open; a copy also only while its source is in the picture.
void registerStamps(mvc::Facade& facade);

}  // namespace varnelt::tools
