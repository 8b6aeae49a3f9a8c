#pragma once

#include "platform/time/tween.h"
#include "ui/view/view.h"

namespace varnelt::ui {

/// A full-screen panel that opens and closes over what is under it with a picture of itself: growing from a smaller
/// rectangle and fading in, and the other way round. While it opens, the panel itself is hidden.
class ZoomingPanel : public PanelView {
public:
    /// How far in, on each side, the picture starts or ends, in pixels; and how long it takes.
    struct Zoom {
        double insetX;
        double insetY;
        Duration time;
    };
    /// The full-screen previews'.
    static Zoom previewZoom() { return {dp(90), dp(120), std::chrono::milliseconds(400)}; }
    /// The help pages'.
    static constexpr Zoom OVERLAY_ZOOM{60, 60, std::chrono::milliseconds(200)};

    ZoomingPanel(double width, double height, Zoom zoom) : PanelView(width, height), zoom_(zoom) {}

    /// Once it is drawn and on its parent.
    void zoomIn();
    /// Destroys the panel at once; its picture shrinks and fades on the parent, and then goes.
    void zoomOutAndClose();
    bool opening() const { return opening_; }

private:
    TweenValues insetValues() const;

    Zoom zoom_;
    bool opening_ = false;
};

}  // namespace varnelt::ui
