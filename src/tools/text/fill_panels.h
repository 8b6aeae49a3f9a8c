#pragma once

#include <memory>
#include <vector>

#include "context/view_model.h"
#include "editor/properties/layer_properties.h"
#include "tools/common/fill_editor.h"
#include "ui/buttons/interactive_group.h"
#include "ui/view/view.h"

namespace varnelt::catalog {
class PatternModel;
}
namespace varnelt::document {
struct Fill;
}
namespace varnelt::ui {
class RegularButton;
class Slider;
class TextView;
}  // namespace varnelt::ui

namespace varnelt::tools {

class ColorPreview;
struct ColorChoice;
class GradientTypeView;
struct GradientTypeChoice;

/// What tells the face's fill editor from the outline's.
struct FillPanelStyle {
    FillEditing editing;
    /// Whether it has the OPTIONS page.
    bool options;
    /// dp from the top of the first button to the bottom of the last, in portrait.
    double column;
};

/// A fill editor of the selected text: buttons for ONE COLOR, GRADIENT and PATTERN (and OPTIONS, for the outline) at
/// the side, a swatch of the fill under them, and the editor of the chosen kind filling the rest. It opens on the
/// editor of the fill's own kind. Its model's `fill` is the text's own, so switching kinds writes the kind into it at
/// once; every value goes out as a notification for the property commands. On the turned screen it stands upright,
/// its buttons two by two in the bottom right corner and the editor above them. While the gradient editor shows, a tap
/// on the swatch opens the gradient's type and direction in place of the stop bar.
class FillPanel : public FillEditorPanel {
public:
    /// The outline's page, after the kinds.
    static constexpr int OPTIONS = PATTERN + 1;
    static constexpr double GAP = 10;             ///< dp
    static constexpr double SWATCH_ABOVE = 30;    ///< dp between the swatch and the buttons on the turned screen
    static constexpr double BUTTON_WIDTH = 140;   ///< dp
    static constexpr double BUTTON_HEIGHT = 50;   ///< dp
    static constexpr double DIRECTION_SIZE = 16;  ///< dp
    static constexpr double STRIP_ABOVE = 108;    ///< dp from the strip's top to the editor's bottom

    /// Removes the editor shown and shows editor `id`; `NONE` only removes it.
    void showPanel(int id);
    int shownPanel() const { return shown_; }

    const std::shared_ptr<ui::View>& editor() const { return editor_; }
    const std::vector<std::shared_ptr<ui::RegularButton>>& buttons() const { return buttons_; }
    const std::shared_ptr<ColorPreview>& swatch() const { return swatch_; }
    const std::shared_ptr<ui::TextView>& direction() const { return direction_; }
    const std::shared_ptr<GradientTypeView>& strip() const { return typeStrip(); }

protected:
    FillPanel(double width, double height, const FillPanelStyle& style)
        : FillEditorPanel(width, height, style.editing), style_(style) {}

    void onDraw(bool propagate) override;
    void onAdded() override;
    void onPortraitOrientation() override { layOut(); }
    void onLandscapeOrientation() override { layOut(); }
    void chooseQuietly(int kind) override;
    void showFill(const document::Fill& fill, int kind) override;
    void closeTypeStrip() override;

private:
    void layOut();
    /// Where the editor of the kind goes.
    Rect editorFrame() const;
    void chosen(const std::shared_ptr<ui::IIGroupable>& button);
    void openStrip();

    const FillPanelStyle& style_;
    std::vector<std::shared_ptr<ui::RegularButton>> buttons_;
    ui::InteractiveGroup group_;
    std::shared_ptr<ColorPreview> swatch_;
    std::shared_ptr<ui::View> editor_;
    int shown_ = NONE;
    int last_ = NONE;
    std::shared_ptr<ui::TextView> direction_;
};

/// The face of the selected text.
class FontFacePanel : public FillPanel {
public:
    static const FillPanelStyle STYLE;
    FontFacePanel(double width, double height) : FillPanel(width, height, STYLE) {}
};

/// The outline of the selected text, with its size and opacity on the OPTIONS page.
class OutlinePanel : public FillPanel {
public:
    static const FillPanelStyle STYLE;
    OutlinePanel(double width, double height) : FillPanel(width, height, STYLE) {}
};

/// The outline's size and opacity, on two sliders that send their value when the finger lifts.
class OutlineOptionsPanel : public ui::PanelView {
public:
    static constexpr double COLUMN = 195;  ///< dp
    static constexpr double LEFT = 30;     ///< dp

    using PanelView::PanelView;

    const std::shared_ptr<ui::Slider>& size() const { return size_; }
    const std::shared_ptr<ui::Slider>& opacity() const { return opacity_; }

protected:
    void onDraw(bool propagate) override;
    void onAdded() override;

private:
    std::shared_ptr<ui::Slider> size_;
    std::shared_ptr<ui::Slider> opacity_;
};

}  // namespace varnelt::tools
