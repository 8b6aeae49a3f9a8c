/*
 * Keeps the children in one container made on demand; `turns` decides both its rotation and the
 * swap of width and height in `upright`, so the two agree.
 */
#include "tools/common/upright_panel.h"

#include "context/context.h"

namespace varnelt::tools {

ui::View& UprightPanel::content() {
    if (!content_) content_ = addView(ui::make<ui::View>());
    return *content_;
}

Size UprightPanel::upright() const {
    if (turns()) return {double(boundsHeight()), double(boundsWidth())};
    return {double(boundsWidth()), double(boundsHeight())};
}

void UprightPanel::standUp() {
    content().setRotation(turns() ? 90 : 0);
}

bool UprightPanel::turns() const {
    return !flat_ && context().isLandscape();
}

}  // namespace varnelt::tools
