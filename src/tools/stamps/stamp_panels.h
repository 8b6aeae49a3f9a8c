#pragma once

#include <memory>

#include "tools/common/layer_edit_panel.h"

namespace varnelt::tools {

/// Bottom panel 3, for the selected stamp: its icon, which opens the gallery on its stamps, and EDIT COLOR, OPACITY,
/// REVERT, the two FLIPs, COPY and DELETE.
class EditStampPanel : public LayerEditPanel {
public:
    using LayerEditPanel::LayerEditPanel;

protected:
    std::shared_ptr<document::LayerModel> editedLayer() const override;
    std::shared_ptr<catalog::AssetItem> itemOf(const document::LayerModel& layer) const override;
    void buildControls() override;
};

/// Bottom panel 4, for the frame: the same without COPY, and its icon opens the gallery on its frames to replace it.
class EditFramePanel : public LayerEditPanel {
public:
    using LayerEditPanel::LayerEditPanel;

protected:
    std::shared_ptr<document::LayerModel> editedLayer() const override;
    std::shared_ptr<catalog::AssetItem> itemOf(const document::LayerModel& layer) const override;
    void buildControls() override;
};

/// Offers both panels under their ids.
void offerStampPanels();

}  // namespace varnelt::tools
