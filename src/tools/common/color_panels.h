#pragma once

#include <memory>
#include <optional>
#include <vector>

#include "editor/properties/layer_properties.h"
#include "tools/common/color_map.h"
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
}

namespace varnelt::tools {

class ColorPreview;
struct GradientLists;
class GradientMapPointer;
class GradientMapView;
class GradientTypeView;
struct GradientTypeChoice;

/// A colour, or a gradient's lists, chosen in a colour sub-panel.
struct ColorChoice {
    Color color = 0;
    std::vector<double> ratios;
    std::vector<Color> colors;
};

/// What the colour sub-panels raise.
struct ColorViewEvent {
    static constexpr Event<ColorChoice> COLOR_CHANGE{"ColorViewEventColorCHange"};
    static constexpr Event<ColorChoice> GRADIENT_CHANGE{"ColorViewEventGradientChange"};
};

/// One colour map as large as the panel, centred across it. It raises `COLOR_CHANGE` when the finger lifts from the
/// map, and nothing while it moves.
///
///     auto colors = addView(ui::make<SingleColorPanel>(width, height));
///     listen(*colors, ColorViewEvent::COLOR_CHANGE, [this](const ColorChoice& choice) { ... choice.color ... });
///     colors->setColor(current);
class SingleColorPanel : public ui::PanelView {
public:
    using PanelView::PanelView;

    /// Puts the picker on the colour; before the draw, once the map is drawn.
    void setColor(Color color);
    const std::shared_ptr<HSLColorMapView>& colorMap() const { return map_; }

protected:
    void onDraw(bool propagate) override;

private:
    std::shared_ptr<HSLColorMapView> map_;
    std::optional<Color> waiting_;
};

/// A gradient bar over a colour map: pressing a stop puts its colour on the map, and the map recolours the stop. It
/// raises `GRADIENT_CHANGE` with the bar's lists when a pick ends or a touch on the bar ends; the lists are the bar's
/// own, so a picked colour follows the finger on the bar without reaching the host.
class GradientPanel : public ui::PanelView {
public:
    static constexpr double MAP_LOWER = 108;  ///< dp between the map's height and the panel's
    static constexpr double BAR_HEIGHT = 56;  ///< dp
    static constexpr double BAR_ABOVE = 88;   ///< dp from the bar's top to the panel's bottom
    static constexpr double NARROWER = 20;    ///< dp of the map and the bar

    GradientPanel(double width, double height);

    /// Hands the lists to the bar, which keeps and rewrites them.
    void setColorsRatios(std::vector<Color> colors, std::vector<double> ratios);
    /// The bar's first stop becomes the selected one and the map takes its colour.
    void selectFirstPointer();
    void hideGradient();
    void showGradient();
    const std::vector<double>& ratios() const;

    const std::shared_ptr<GradientMapView>& bar() const { return bar_; }
    const std::shared_ptr<HSLColorMapView>& colorMap() const { return map_; }

protected:
    void onDraw(bool propagate) override;

private:
    void raiseChange();

    std::shared_ptr<GradientLists> lists_;
    std::shared_ptr<GradientMapView> bar_;
    std::shared_ptr<HSLColorMapView> map_;
    std::shared_ptr<GradientMapPointer> selected_;
};

/// What tells the forms of the colour panel apart: the names it sends, the height of its column of previews, and
/// who turns it with the screen. A form without a pattern notification offers neither patterns nor its own CLOSE.
struct ColorPanelStyle {
    FillEditing editing;
    double column;  ///< dp
    /// On the turned screen a panel of the host stands itself upright, as a tall strip: the previews stacked at the
    /// top, and the editor of the kind below them. One inside a holder that does so already stays as it is.
    bool turnsInLandscape;
};

/// The colour panel: edits one fill of the selected layer as a single colour, a gradient or a pattern. Previews of the
/// three kinds stand in a column at the right, with the gradient's type below them, and the editor of the chosen kind
/// fills the rest. Its starting values come from the `ColorComplexModel` under its key, whose `fill` is the layer's
/// own: switching kinds writes the kind into that fill at once and has the canvas redraw the layer; every value goes
/// out as a notification for the property commands.
class EditColorPanel : public FillEditorPanel {
public:
    static constexpr double SIDE = 160;           ///< dp that the sub-panel leaves for the previews
    static constexpr double INSET = 20;           ///< dp
    static constexpr double CLOSE_INSET = 10;     ///< dp
    static constexpr double CLOSE_ABOVE = 30;     ///< dp
    static constexpr double CHOOSER_ABOVE = 100;  ///< dp from the chooser's top to the panel's bottom
    static constexpr double STRIP_GAP = 10;       ///< dp between the previews of a strip
    static constexpr mvc::Notification<> CLOSE{"EditColorPanelClose"};

    EditColorPanel(double width, double height, const ColorPanelStyle& style)
        : FillEditorPanel(width, height, style.editing), style_(style) {
        staysFlat(!style.turnsInLandscape);
    }

    /// Shows sub-panel `id` afresh; any other id only takes the sub-panel and the chooser away.
    void showPanel(int id);

    int shownPanel() const;
    const std::shared_ptr<ui::View>& currentPanel() const { return kindEditor(); }
    const std::shared_ptr<GradientTypeView>& gradientTypeView() const { return typeStrip(); }
    const std::shared_ptr<ColorPreview>& patternButton() const { return _patternButton; }
    const std::shared_ptr<ColorPreview>& singleButton() const { return _singleButton; }
    const std::shared_ptr<ColorPreview>& gradientButton() const { return _gradientButton; }
    const std::shared_ptr<ColorPreview>& gradTypeButton() const { return _gradTypeButton; }
    const std::shared_ptr<ui::RegularButton>& closeButton() const { return _closeButton; }
    const ui::InteractiveGroup& group() const { return _btnGroup; }

protected:
    void onDraw(bool propagate) override;
    void onAdded() override;
    void onPortraitOrientation() override { layOut(); }
    void onLandscapeOrientation() override { layOut(); }
    void chooseQuietly(int kind) override;
    void showFill(const document::Fill& fill, int kind) override;

    std::shared_ptr<ui::RegularButton> _closeButton;
    std::shared_ptr<ColorPreview> _patternButton;
    std::shared_ptr<ColorPreview> _singleButton;
    std::shared_ptr<ColorPreview> _gradientButton;
    std::shared_ptr<ColorPreview> _gradTypeButton;
    ui::InteractiveGroup _btnGroup;
    std::shared_ptr<ui::View> _container;

private:
    void layOut();
    /// On the turned screen the panel is a tall strip, upright.
    bool strip() const { return context().isLandscape(); }
    bool turnsItself() const { return style_.turnsInLandscape && context().isLandscape(); }
    /// Where the editor of the kind goes.
    Rect subPanelFrame() const;
    void switchTo(const std::shared_ptr<ui::IIGroupable>& preview);
    void toggleChooser();

    const ColorPanelStyle& style_;
    /// Of the stack of previews, in a strip.
    double rowHeight_ = 0;
};

/// Bottom panel 10: the face of the selected callout's text.
class CalloutEditColor : public EditColorPanel {
public:
    static const ColorPanelStyle STYLE;
    CalloutEditColor(double width, double height);
};

/// Bottom panel 11: the face of the selected text.
class TextEditFaceColorPanel : public EditColorPanel {
public:
    static const ColorPanelStyle STYLE;
    TextEditFaceColorPanel(double width, double height);
};

/// The colour view of the stamp shadow editor: single colour and gradient only, and no CLOSE of its own.
class StampShadowColorPanel : public EditColorPanel {
public:
    static const ColorPanelStyle STYLE;
    StampShadowColorPanel(double width, double height);
};

/// The colour view of the text shadow editor, alike but for its names and key.
class TextShadowColorPanel : public EditColorPanel {
public:
    static const ColorPanelStyle STYLE;
    TextShadowColorPanel(double width, double height);
};

/// Offers panels 10 and 11.
void offerColorPanels();

}  // namespace varnelt::tools
