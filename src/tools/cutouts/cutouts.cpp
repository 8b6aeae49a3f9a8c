#include "tools/cutouts/cutouts.h"

#include "tools/cutouts/cutout_maker.h"
#include "tools/cutouts/cutouts_tab.h"

namespace varnelt::tools {

void registerCutouts(mvc::Facade& facade) {
    registerCutoutMaker(facade);
    registerCutoutsTab(facade);
}

}  // namespace varnelt::tools
