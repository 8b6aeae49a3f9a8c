#pragma once

#include <memory>

#include "mvc/notification.h"
#include "tools/common/layer_edit_panel.h"

namespace varnelt::tools {

// What the cutout layer's panel sends besides the layer properties.
inline constexpr mvc::Notification<> EDIT_CUTOUT_PANEL_DUPLICATE{"EditCutoutPanelDuplicate"};
inline constexpr mvc::Notification<> EDIT_CUTOUT_PANEL_EDIT{"EditCutoutPanelEdit"};
inline constexpr mvc::Notification<> EDIT_CUTOUT_PANEL_ICON_TAP{"EditCutoutPanelIconTap"};

/// Bottom panel 16, for the selected cutout: its icon, which opens the gallery on its cutouts, then EDIT, OPACITY, the
/// two FLIPs, COPY and DELETE.
class EditCutoutPanel : public LayerEditPanel {
public:
    using LayerEditPanel::LayerEditPanel;

protected:
    std::shared_ptr<document::LayerModel> editedLayer() const override;
    std::shared_ptr<catalog::AssetItem> itemOf(const document::LayerModel& layer) const override;
    void buildControls() override;
};

/// Adding a cutout from the tab, copying a cutout layer, the tab again from the panel's icon, and the panel. A cutout
/// is read afresh for every add; it joins the picture only while the editor visit that asked for it is open, and a
/// copy only while its source is in the picture. One that cannot be read or decoded says "Error loading cutout.".
void registerCutoutLayerActions(mvc::Facade& facade);

}  // namespace varnelt::tools
