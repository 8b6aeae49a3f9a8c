#pragma once

#include <memory>

#include "ui/view/view.h"

namespace varnelt::tools {

/// A bottom panel whose content stands upright on the turned screen, where the host lies along the screen's edge:
/// the panel's children go into `content()`, laid out in the `upright()` frame, and `standUp()` turns the content
/// for the orientation. The same content lies flat in portrait, and always in a panel that `staysFlat`, whose holder
/// turns it already.
class UprightPanel : public ui::PanelView {
protected:
    using PanelView::PanelView;

    /// Made at the first call, which the panel's draw makes before its children.
    ui::View& content();
    /// The panel's size as it stands on the screen.
    Size upright() const;
    void standUp();
    void staysFlat(bool flat) { flat_ = flat; }

private:
    /// Whether the content stands up on the turned screen.
    bool turns() const;

    bool flat_ = false;
    std::shared_ptr<ui::View> content_;
};

}  // namespace varnelt::tools
