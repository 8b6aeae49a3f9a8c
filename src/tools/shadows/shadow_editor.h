#pragma once

#include <memory>

#include "context/view_model.h"
#include "editor/properties/layer_properties.h"
#include "mvc/notification.h"
#include "tools/shadows/shadow_pad.h"
#include "ui/view/view.h"

namespace varnelt::ui {
class RegularButton;
class Slider;
class TextView;
}  // namespace varnelt::ui

namespace varnelt::tools {

// What opens and closes the two shadow editors. Nothing in the editor sends the first two.
inline constexpr mvc::Notification<> EDIT_STAMP_PANEL_SHADOW{"EditStampPanelShadow"};
inline constexpr mvc::Notification<> EDIT_TEXT_PANEL_SHADOW{"EditTextPanelshadow"};
inline constexpr mvc::Notification<> STAMP_SHADOW_PANEL_CLOSE{"StampShadowPanelClose"};
inline constexpr mvc::Notification<> TEXT_SHADOW_PANEL_CLOSE{"TextShadowPanelClose"};

/// What tells the stamp's shadow editor from the text's: the names it sends, the keys it asks, its pad's sample and
/// its colour view.
struct ShadowEditorKind {
    editor::ShadowAnglePanelChanges changes;
    mvc::Notification<> close;
    context::ViewModelKey intensity;
    context::ViewModelKey position;
    ShadowPad::Style pad;
    std::shared_ptr<ui::View> (*colorView)(double width, double height);
    /// A `ShadowAnglePanel` of this kind.
    std::shared_ptr<ui::View> (*angleView)(double width, double height);
};
extern const ShadowEditorKind STAMP_SHADOW;
extern const ShadowEditorKind TEXT_SHADOW;

/// The shadow view: sliders for the shadow's intensity, spread and blur, which send their value when the finger lifts,
/// and the pad, which sends every move of the shadow. It shows the values of its `ShadowViewModel`.
class ShadowAnglePanel : public ui::PanelView {
public:
    static constexpr double CAPTION_SIZE = 18;  ///< dp
    static constexpr double COLUMN_INSET = 10;  ///< dp
    /// The sliders' length on the turned screen.
    static constexpr double LANDSCAPE_SLIDER = 200;  ///< dp
    static constexpr double CAPTION_GAP = 4;         ///< dp
    static constexpr double SLIDER_GAP = 20;         ///< dp

    ShadowAnglePanel(double width, double height, const ShadowEditorKind& kind)
        : PanelView(width, height), kind_(kind) {}

    ui::Slider& intensity() const { return *intensity_; }
    ui::Slider& spread() const { return *spread_; }
    ui::Slider& blur() const { return *blur_; }
    ShadowPad& pad() const { return *pad_; }

protected:
    void onDraw(bool propagate) override;
    void onAdded() override;
    void onModelAvailable() override;

private:
    void layOut();

    const ShadowEditorKind& kind_;
    std::shared_ptr<ui::Slider> intensity_;
    std::shared_ptr<ui::Slider> spread_;
    std::shared_ptr<ui::Slider> blur_;
    std::shared_ptr<ui::TextView> caption_;
    std::shared_ptr<ShadowPad> pad_;
};

/// The shadow view of the stamp's shadow editor.
class StampShadowAnglePanel final : public ShadowAnglePanel {
public:
    StampShadowAnglePanel(double width, double height) : ShadowAnglePanel(width, height, STAMP_SHADOW) {}
};

/// The shadow view of the text's shadow editor.
class TextShadowAnglePanel final : public ShadowAnglePanel {
public:
    TextShadowAnglePanel(double width, double height) : ShadowAnglePanel(width, height, TEXT_SHADOW) {}
};

/// A shadow editor: the shadow view or the colour view, a toggle between them above the panel, and CLOSE. It opens on
/// the shadow view. It keeps no values: each view reads the layer through its view models when it is built, and
/// sends every change at once to the shadow commands.
class ShadowPanel : public ui::PanelView {
public:
    enum View { NONE = 0, COLOR = 1, SHAODW = 2 };
    static constexpr double BUTTON_INSET = 10;  ///< dp
    static constexpr double ABOVE = 30;         ///< dp, between the buttons and the panel's top.
    static constexpr double VIEW_INSET = 20;    ///< dp
    static constexpr double NARROWER = 60;      ///< dp, of the shadow view in portrait.

    /// Removes the view shown and builds view `id`, which is remembered unless it is `NONE`.
    void showPanel(int id);
    int shown() const { return current_; }
    const std::shared_ptr<ui::View>& view() const { return view_; }
    const std::shared_ptr<ui::RegularButton>& colorButton() const { return color_; }
    const std::shared_ptr<ui::RegularButton>& shadowButton() const { return shadow_; }
    const std::shared_ptr<ui::RegularButton>& closeButton() const { return close_; }

protected:
    ShadowPanel(double width, double height, const ShadowEditorKind& kind) : PanelView(width, height), kind_(kind) {}

    void onDraw(bool propagate) override;
    void onAdded() override;
    void changeOrientation() override;

private:
    /// The panel's size as it stands on the screen.
    struct Frame {
        double width;
        double height;
    };
    Frame frame() const;
    void layOut();

    const ShadowEditorKind& kind_;
    /// Turned upright on the turned screen.
    std::shared_ptr<ui::View> content_;
    std::shared_ptr<ui::RegularButton> color_;
    std::shared_ptr<ui::RegularButton> shadow_;
    std::shared_ptr<ui::RegularButton> close_;
    std::shared_ptr<ui::View> view_;
    int current_ = NONE;
};

/// Bottom panel 14: the selected stamp's (or cutout's) shadow. CLOSE goes back to the stamp panel.
class StampShadowPanel : public ShadowPanel {
public:
    StampShadowPanel(double width, double height) : ShadowPanel(width, height, STAMP_SHADOW) {}
};

/// Bottom panel 15: the selected text's shadow. CLOSE goes back to the text panel.
class TextShadowPanel : public ShadowPanel {
public:
    TextShadowPanel(double width, double height) : ShadowPanel(width, height, TEXT_SHADOW) {}
};

/// Offers panels 14 and 15 and the shadow editors' view models, and registers the commands that open and close them.
void registerShadowEditors(mvc::Facade& facade);

}  // namespace varnelt::tools
