#pragma once

#include <algorithm>
#include <memory>

#include "context/view_model.h"
#include "document/style/fill.h"
#include "editor/properties/layer_properties.h"
#include "tools/colour/patterns/pattern_panel.h"
#include "tools/common/upright_panel.h"

namespace varnelt::catalog {
class PatternModel;
}

namespace varnelt::tools {

struct ColorChoice;
class GradientTypeView;
struct GradientTypeChoice;

/// However low or narrow a panel, each of its parts keeps a pixel.
inline double atLeastOne(double pixels) {
    return std::max(1.0, pixels);
}

/// What a fill editor sends and reads: the names of its changes, the pattern it picks (none: it offers no patterns),
/// the grid of those patterns, and the key of its model.
struct FillEditing {
    editor::ColorPanelChanges changes;
    const mvc::Notification<std::shared_ptr<catalog::PatternModel>>* pattern;
    PatternPanel::Kind grid;
    context::ViewModelKey key;
};

/// The common part of the panels that edit one fill of the selected layer as a single colour, a gradient or a
/// pattern: the editor of each kind, the reading of the `ColorComplexModel` whose `fill` is the layer's own, the
/// sending of every value, and the strip of the gradient's type and direction that stands in for the stop bar. The
/// panels around it choose the kind with controls of their own and show the fill in previews of their own.
class FillEditorPanel : public UprightPanel {
public:
    enum Kind { NONE = 0, SINGLE_COLOR = 1, GRADIENT = 2, PATTERN = 3 };

    /// The editor of the kind shown, or null.
    const std::shared_ptr<ui::View>& kindEditor() const { return kindEditor_; }
    const std::shared_ptr<GradientTypeView>& typeStrip() const { return strip_; }

protected:
    FillEditorPanel(double width, double height, const FillEditing& editing)
        : UprightPanel(width, height), editing_(editing) {}

    void onModelAvailable() override;

    /// The kind of the editor shown.
    int shownKind() const;
    /// Shows the model's kind as chosen, without a choice being raised, and shows editor `kind` afresh.
    virtual void chooseQuietly(int kind) = 0;
    /// The fill changed, or a new one arrived, as `kind`: the previews follow. `NONE` is the whole fill.
    virtual void showFill(const document::Fill& fill, int kind) = 0;

    /// The edited fill; null while the model has none.
    document::Fill* fill() const;
    /// Removes the editor of the kind, and the strip with it.
    void removeKindEditor();
    /// Puts the editor of `kind` in `frame` of the content, and writes the kind into the fill; false for a kind it
    /// does not edit.
    bool addKindEditor(int kind, const Rect& frame);
    /// Opens the strip of the gradient's type at `frame` of the content, hiding the stop bar; false when no gradient
    /// is being edited.
    bool openTypeStrip(const Rect& frame);
    virtual void closeTypeStrip();

private:
    void colorPicked(const ColorChoice& choice);
    void gradientEdited(const ColorChoice& choice);
    void typeChanged(const GradientTypeChoice& choice);

    const FillEditing& editing_;
    std::shared_ptr<ui::View> kindEditor_;
    std::shared_ptr<GradientTypeView> strip_;
};

}  // namespace varnelt::tools
