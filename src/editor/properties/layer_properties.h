#pragma once

#include <optional>

#include "mvc/notification.h"
#include "platform/core/color.h"

namespace varnelt::mvc {
class Facade;
}

namespace varnelt::editor {

/// A tint from the stamp and frame pop-ups: none puts the layer's own colours back.
struct Tint {
    std::optional<Color> color;
};

// What the panels send for the selected layer. An opacity is the slider's 0..1.
inline constexpr mvc::Notification<double> STAMP_ALPHA_PANEL_UPDATE{"StampAlphaPanelUpdate"};
inline constexpr mvc::Notification<double> FRAME_ALPHA_PANEL_UPDATE{"FrameAlphaPanelUpdate"};
inline constexpr mvc::Notification<double> TEXT_ALPHA_PANEL_UPDATE{"TextAlphaPanelUpdate"};
inline constexpr mvc::Notification<double> CALLOUT_ALPHA_PANEL_UPDATE{"CalloutAlphaPanelUpdate"};
inline constexpr mvc::Notification<Tint> STAMP_COLOR_PANEL_COLOR_CHANGE{"StampColorPanelCOLOR_CHANGE"};

/// The flips and the deletes of the panels, by the panel that sends them.
struct PanelActions {
    mvc::Notification<> flipX;
    std::optional<mvc::Notification<>> flipY;
    std::optional<mvc::Notification<>> remove;
};
inline constexpr PanelActions LAYER_OPTIONS_PANEL{mvc::Notification<>{"LayerOptionsPanelFlipX"},
                                                  mvc::Notification<>{"LayerOptionsPanelFlipY"}, std::nullopt};
inline constexpr PanelActions EDIT_TEXT_PANEL{mvc::Notification<>{"EditTextPanelFlipX"},
                                              mvc::Notification<>{"EditTextPanelFlipY"},
                                              mvc::Notification<>{"EditTextPanelDelete"}};
inline constexpr PanelActions EDIT_STAMP_PANEL{mvc::Notification<>{"EditStampPanelFlipX"},
                                               mvc::Notification<>{"EditStampPanelFlipY"},
                                               mvc::Notification<>{"EditStampPanelDelete"}};
inline constexpr PanelActions EDIT_CUTOUT_PANEL{mvc::Notification<>{"EditCutoutPanelFlipX"},
                                                mvc::Notification<>{"EditCutoutPanelFlipY"},
                                                mvc::Notification<>{"EditCutoutPanelDelete"}};
inline constexpr PanelActions CALLOUTS_EDIT_PANEL{mvc::Notification<>{"CalloutsEditPanelFlipX"},
                                                  mvc::Notification<>{"CalloutsEditPanelFlipY"},
                                                  mvc::Notification<>{"CalloutsEditPanelDelete"}};
inline constexpr PanelActions EDIT_FRAME_PANEL{mvc::Notification<>{"EditFramePanelFlipX"},
                                               mvc::Notification<>{"EditFramePanelFlipY"},
                                               mvc::Notification<>{"EditFramePanelDelete"}};
inline constexpr PanelActions FACE_PANEL{mvc::Notification<>{"FacePanelFlipX"}, std::nullopt, std::nullopt};

/// One command for each property of the selected layer: opacity, tint, the flips and the deletion. Each writes the
/// selected layer, by its kind, and has the canvas redraw it. Without a selection of a kind that it serves, it does
/// nothing at all; a layer that the template locks is neither flipped nor deleted.
void registerLayerProperties(mvc::Facade& facade);

}  // namespace varnelt::editor
