#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "mvc/notification.h"

namespace varnelt::catalog {
class PresetModel;
}
namespace varnelt::document {
class TextLayerModel;
}
namespace varnelt::mvc {
class Facade;
}

namespace varnelt::tools {

struct NewText {
    std::shared_ptr<document::TextLayerModel> model;
};
struct PresetChoice {
    std::shared_ptr<catalog::PresetModel> model;
};

inline constexpr mvc::Notification<> CALLOUTS_PANEL_NEW_TEXT{"CalloutsPanelNewTexT"};
inline constexpr mvc::Notification<> EDIT_TEXT_PANEL_ADD_TEXT{"EditTextPanelAddText"};
inline constexpr mvc::Notification<> CALLOUTS_EDIT_PANEL_ADD_TEXT{"CalloutsEditPanelAddText"};
inline constexpr mvc::Notification<> EDIT_TEXT_PANEL_DUPLICATE{"EditTextPanelDuplicate"};
inline constexpr mvc::Notification<> LAYER_OPTIONS_PANEL_COPY{"LayerOptionsPanelCopy"};
inline constexpr mvc::Notification<> LAYER_OPTIONS_PANEL_ADD{"LayerOptionsPanelAdd"};
inline constexpr mvc::Notification<> LAYER_OPTIONS_PANEL_EDIT{"LayerOptionsPanelEdit"};
inline constexpr mvc::Notification<> EDIT_TEXT_PANEL_EDIT_TEXT{"EditTextPanelEditTExt"};
/// The new text that DONE made, to be styled and shown.
inline constexpr mvc::Notification<NewText> ADD_NEW_TEXT_EXEC{"AddNewTextCommandExec"};
/// A tap in the style grid.
inline constexpr mvc::Notification<PresetChoice> EDIT_TEXT_STYLE_PANEL_SELECT{"EditTextStylePanelSelect"};

/// The words of a text are refused, or questioned, with these.
inline constexpr std::string_view EMPTY_TEXT = "You can't have the text field empty.";
inline constexpr std::string_view LONG_LINE =
    "Your text contains no line breaks resulting in one continuous text line extending beyond the canvas edge making "
    "it hard to manipulate. Do you want to continue? Tap Cancel to edit the text, manually adding line breaks.";
/// Characters on one line before the question.
inline constexpr int LONGEST_LINE = 25;

/// Whether a line of `text` is longer than `LONGEST_LINE`. CR, LF and CR LF each end a line.
bool hasLongLine(std::string_view text);
/// Without the spaces, tabs and line breaks at its end.
std::string trimEnd(std::string_view text);

/// The rows of new, edited and copied texts and of their style presets.
void registerTextCommands(mvc::Facade& facade);

}  // namespace varnelt::tools
