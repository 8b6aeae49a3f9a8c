#pragma once

namespace varnelt::mvc {
class Facade;
}

namespace varnelt::tools {

/// Every row of the cutouts: making one, its brush, storing and editing it, the cutouts tab and the layer's panel.
void registerCutouts(mvc::Facade& facade);

}  // namespace varnelt::tools
