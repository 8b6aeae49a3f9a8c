#pragma once

#include "platform/time/tween.h"
#include "ui/view/view.h"

namespace varnelt::ui {

/// A full-screen panel that opens and closes over what is under it with a picture of itself: growing from a smaller
/// rectangle and fading in, and the other way round. While it opens, the panel itself is hidden.
class ZoomingPanel : public PanelView {
public:
    static constexpr Duration ZOOM_TIME = std::chrono::milliseconds(400);
    static constexpr double INSET_X = 90;
    static constexpr double INSET_Y = 120;

    using PanelView::PanelView;

    /// Once it is drawn and on its parent.
    void zoomIn();
    /// Destroys the panel at once; its picture shrinks and fades on the parent, and then goes.
    void zoomOutAndClose();
    bool opening() const { return opening_; }

private:
    TweenValues insetValues() const;

    bool opening_ = false;
};

}  // namespace varnelt::ui
