#pragma once

namespace varnelt::mvc {
class Facade;
}

namespace varnelt::tools {

/// Callouts: the gallery tab, adding and copying, the edit panel with callout isolation, and the commands on the
/// selected callout.
void registerCallouts(mvc::Facade& facade);

}  // namespace varnelt::tools
