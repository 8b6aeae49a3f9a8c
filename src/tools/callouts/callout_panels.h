#pragma once

#include <memory>
#include <optional>

#include "tools/common/layer_edit_panel.h"
#include "tools/common/layer_popups.h"

namespace varnelt::ui {
class TabMenuView;
}

namespace varnelt::tools {

class SingleColorPanel;

/// Bottom panel 8, for the selected callout: its bubble (isolation), EDIT COLOR, OPACITY, REVERT, both flips, COPY
/// and DELETE.
class CalloutsEditPanel : public LayerEditPanel {
public:
    using LayerEditPanel::LayerEditPanel;

protected:
    std::shared_ptr<document::LayerModel> editedLayer() const override;
    std::shared_ptr<catalog::AssetItem> itemOf(const document::LayerModel& layer) const override;
    void buildControls() override;
    /// A caption's is badged as a text's is, since it opens the text presets.
    void showIcon() override;
};

/// The colours of the selected callout on one map: TEXT for its words, BASE for its bubble. A pick is sent when the
/// finger lifts, for the tab that is chosen.
class CalloutColorPanel : public LayerPopup {
public:
    /// None stands for the bubble's own colours.
    CalloutColorPanel(std::optional<Color> baseColor, Color textColor);

    const std::shared_ptr<ui::TabMenuView>& tabs() const { return tabs_; }
    const std::shared_ptr<SingleColorPanel>& colorPanel() const { return colorPanel_; }
    bool onBase() const { return onBase_; }

protected:
    void onDraw(bool propagate) override;

private:
    void choose(bool base);

    std::optional<Color> base_;
    Color text_;
    bool onBase_ = false;
    std::shared_ptr<ui::TabMenuView> tabs_;
    std::shared_ptr<SingleColorPanel> colorPanel_;
};

/// "CalloutAlphaPanelUpdate" while the slider moves and on release.
class CalloutAlphaPanel : public LayerAlphaPanel {
public:
    CalloutAlphaPanel();
};

/// Bottom panel 9, in callout isolation: every callout, and a tap gives the selected one that bubble.
class CalloutsModalPanel : public ui::PanelView {
public:
    using PanelView::PanelView;

protected:
    void onDraw(bool propagate) override;
};

/// The panels and the isolation menu type of callouts.
void offerCalloutPanels();

}  // namespace varnelt::tools
