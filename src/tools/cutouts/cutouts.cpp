/*
 * Gathers the cutout tools' separate registrations into one call, handing the same facade to each,
 * so that the application need not know the parts.
 */
#include "tools/cutouts/cutouts.h"

#include "tools/cutouts/brush_panel.h"
#include "tools/cutouts/cutout_edit.h"
#include "tools/cutouts/cutout_layer_actions.h"
#include "tools/cutouts/cutout_maker.h"
#include "tools/cutouts/cutouts_tab.h"

namespace varnelt::tools {

void registerCutouts(mvc::Facade& facade) {
    registerCutoutMaker(facade);
    registerCutoutsTab(facade);
    registerBrush(facade);
    registerCutoutLayerActions(facade);
    registerCutoutEdit(facade);
}

}  // namespace varnelt::tools
