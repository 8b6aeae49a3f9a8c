#pragma once

namespace varnelt::mvc {
class Facade;
}

namespace varnelt::tools {

/// Texts: the entry screen and its menu type, the commands of new, edited, copied and restyled texts, the text edit
/// panel with text isolation, and the view-model builders of texts and callouts.
void registerText(mvc::Facade& facade);

}  // namespace varnelt::tools
