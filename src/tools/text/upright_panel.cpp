/*
 * Creates the panel's single content view on first use and turns it by 90 degrees in landscape,
 * where an 800 by 400 panel reports an upright size of 400 by 800.
 */
#include "tools/text/upright_panel.h"

#include "context/context.h"

namespace varnelt::tools {

ui::View& UprightPanel::content() {
    if (!content_) content_ = addView(ui::make<ui::View>());
    return *content_;
}

Size UprightPanel::upright() const {
    if (context().isLandscape()) return {double(boundsHeight()), double(boundsWidth())};
    return {double(boundsWidth()), double(boundsHeight())};
}

void UprightPanel::standUp() {
    content().setRotation(context().isLandscape() ? 90 : 0);
}

}  // namespace varnelt::tools
