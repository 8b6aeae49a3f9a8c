/*
 * Sets up callouts in one call: the facade goes to the gallery and the commands, then the panels
 * are offered.
 */
#include "tools/callouts/callout_tool.h"

#include "tools/callouts/callout_commands.h"
#include "tools/callouts/callout_gallery.h"
#include "tools/callouts/callout_panels.h"

namespace varnelt::tools {

void registerCallouts(mvc::Facade& facade) {
    registerCalloutGallery(facade);
    registerCalloutCommands(facade);
    offerCalloutPanels();
}

}  // namespace varnelt::tools
