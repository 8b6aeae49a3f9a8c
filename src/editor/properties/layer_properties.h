#pragma once

#include <optional>
#include <vector>

#include "mvc/actors.h"
#include "mvc/notification.h"
#include "platform/core/color.h"
#include "platform/core/geometry.h"
#include "platform/display/graphics.h"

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

/// A gradient as its editors show it: the angle is the plain one, before any inversion.
struct GradientChange {
    std::vector<Color> colors;
    std::vector<double> ratios;  ///< 0..255
    GradientType type = GradientType::Linear;
    double angle = 0;  ///< Degrees.
    bool inverted = false;
};

/// What a colour panel sends: a plain colour, or a gradient.
struct ColorPanelChanges {
    mvc::Notification<Color> color;
    mvc::Notification<GradientChange> gradient;
};
inline constexpr ColorPanelChanges FONT_FACE_PANEL{mvc::Notification<Color>{"FontFacePanelColorChange"},
                                                   mvc::Notification<GradientChange>{"FontFacePanelGradientChange"}};
inline constexpr ColorPanelChanges EDIT_COLOR_PANEL{mvc::Notification<Color>{"EditColorPanelColorChange"},
                                                    mvc::Notification<GradientChange>{"EditColorPanelGradientChange"}};
inline constexpr ColorPanelChanges OUTLINE_PANEL{mvc::Notification<Color>{"OutlinePanelColorChange"},
                                                 mvc::Notification<GradientChange>{"OutlinePanelGradientChange"}};
inline constexpr ColorPanelChanges TEXT_SHADOW_COLOR_PANEL{
    mvc::Notification<Color>{"TextShadowColorPanelColorChange"},
    mvc::Notification<GradientChange>{"TextShadowColorPanelGradientChange"}};
inline constexpr ColorPanelChanges STAMP_SHADOW_COLOR_PANEL{
    mvc::Notification<Color>{"StampShadowColorPanelColorChange"},
    mvc::Notification<GradientChange>{"StampShadowColorPanelGradientChange"}};

/// The sliders and the position pad of a shadow editor. Each slider sends its 0..1.
struct ShadowAnglePanelChanges {
    mvc::Notification<double> alpha;
    mvc::Notification<double> blur;
    mvc::Notification<double> spread;
    /// The shadow's offset, as the pad shows it.
    mvc::Notification<Point> position;
};
inline constexpr ShadowAnglePanelChanges TEXT_SHADOW_ANGLE_PANEL{
    mvc::Notification<double>{"TextShadowAnglePanelAlpha"}, mvc::Notification<double>{"TextShadowAnglePanelBlur"},
    mvc::Notification<double>{"TextShadowAnglePanelSpread"}, mvc::Notification<Point>{"TextShadowAnglePanelPosition"}};
inline constexpr ShadowAnglePanelChanges STAMP_SHADOW_ANGLE_PANEL{
    mvc::Notification<double>{"StampShadowAnglePanelAlpha"}, mvc::Notification<double>{"StampShadowAnglePanelBlur"},
    mvc::Notification<double>{"StampShadowAnglePanelSpread"},
    mvc::Notification<Point>{"StampShadowAnglePanelPosition"}};

// The text's options: opacity, line spacing by steps of 0.1, outline size and shadow intensity.
inline constexpr mvc::Notification<double> LAYER_OPTIONS_PANEL_LAYER_OPACITY{"LayerOptionsPanelLayerOpacity"};
inline constexpr mvc::Notification<> LAYER_OPTIONS_PANEL_SPACING_MINUS{"LayerOptionsPanelSpacingMinus"};
inline constexpr mvc::Notification<> LAYER_OPTIONS_PANEL_SPACING_PLUS{"LayerOptionsPanelSacingPlus"};
inline constexpr mvc::Notification<double> LAYER_OPTIONS_PANEL_OUTLINE_SIZE{"LayerOptionsPanelOutlienSize"};
inline constexpr mvc::Notification<double> LAYER_OPTIONS_PANEL_SHADOW_INTENSITY{"LayerOptionsPanelShadowIntesity"};
// The outline's own options.
inline constexpr mvc::Notification<double> OUTLINE_OPTIONS_PANEL_SIZE{"OutlineOptionsPanelSize"};
inline constexpr mvc::Notification<double> OUTLINE_OPTIONS_PANEL_OPACITY{"OutlineOptionsPanelOpacity"};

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

enum class FlipAxis { X, Y };

/// Turns the selected layer over along its class's axis and has the canvas redraw it. A mask's photo is not turned
/// over vertically, though the redraw is asked for all the same.
template <FlipAxis AXIS>
class FlipCommand : public mvc::Command {
public:
    static constexpr FlipAxis axis = AXIS;
    void execute();
};
class FlipXCommand final : public FlipCommand<FlipAxis::X> {};
class FlipYCommand final : public FlipCommand<FlipAxis::Y> {};

/// One command for each property of the selected layer: opacity, line spacing, outline, face colour or gradient, tint,
/// shadow, the flips and the deletion. Each writes the selected layer, by its kind, as the value comes (nothing is
/// clamped), and has the canvas redraw it. Without a selection of a kind that it serves, it does nothing at all; a
/// layer that the template locks is neither flipped nor deleted.
void registerLayerProperties(mvc::Facade& facade);

}  // namespace varnelt::editor
