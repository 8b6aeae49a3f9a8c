#pragma once

#include "mvc/notification.h"
#include "platform/core/color.h"

namespace varnelt::mvc {
class Facade;
}

namespace varnelt::tools {

struct ColorPick {
    Color color = 0;
};

inline constexpr mvc::Notification<> CALLOUTS_EDIT_PANEL_ICON_TAP{"CalloutsEditPanelIconTap"};
inline constexpr mvc::Notification<> CALLOUTS_EDIT_PANEL_EDIT_TEXT{"CalloutsEditPanelEditTExt"};
inline constexpr mvc::Notification<> CALLOUTS_EDIT_PANEL_REVERT{"CalloutsEditPanelRevert"};
inline constexpr mvc::Notification<> CALLOUTS_EDIT_PANEL_EDIT_COLOR{"CalloutsEditPanelEditColor"};
inline constexpr mvc::Notification<ColorPick> CALLOUT_BASE_COLOR_CHANGE{"CalloutColorPanelBASE_COLOR_CHANGE"};
inline constexpr mvc::Notification<ColorPick> CALLOUT_TEXT_COLOR_CHANGE{"CalloutColorPanelTEXT_COLOR_CHANGE"};
inline constexpr mvc::Notification<> EDIT_COLOR_PANEL_CLOSE{"EditColorPanelClose"};

/// Refuses a callout's words that are nothing but blanks and line breaks.
inline constexpr const char* EMPTY_CALLOUT_TEXT = "You can't have the text field empty,";

/// The commands on the selected callout: another bubble, isolation, its words, its colours.
void registerCalloutCommands(mvc::Facade& facade);

}  // namespace varnelt::tools
