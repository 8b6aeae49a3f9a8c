#pragma once

#include <memory>

#include "tools/common/layer_edit_panel.h"
#include "tools/common/layer_popups.h"
#include "ui/list/thumbnail_renderer.h"

namespace varnelt::mvc {
class Facade;
}

namespace varnelt::tools {

/// Bottom panel 1, for the selected text: its style (text isolation), ADD TEXT, OPACITY, both flips, COPY and
/// DELETE. The style button shows the text as the canvas draws it.
class EditTextPanel : public LayerEditPanel {
public:
    using LayerEditPanel::LayerEditPanel;

protected:
    std::shared_ptr<document::LayerModel> editedLayer() const override;
    void buildControls() override;
    void showIcon() override;
};

/// "TextAlphaPanelUpdate" while the slider moves and on release.
class TextAlphaPanel : public LayerAlphaPanel {
public:
    TextAlphaPanel();
};

/// A style preset's icon, fitted into 90 % of its cell. The preset keeps its icon for the next showing.
class PresetRenderer : public ui::ThumbnailRenderer {
public:
    PresetRenderer(ui::ListItem item, int index, int width, int height);

protected:
    void loadPicture(Callback<Result<BitmapData>> done) override;
};

/// Bottom panel 12, in text isolation: the grid of style presets. A tap restyles the text and leaves no mark.
class EditTextStylePanel : public ui::PanelView {
public:
    using PanelView::PanelView;

protected:
    void onDraw(bool propagate) override;
};

/// The text panels, the isolation menu type and the commands that enter isolation.
void registerTextPanels(mvc::Facade& facade);

}  // namespace varnelt::tools
