#include "ui/view/zooming_panel.h"

#include "platform/time/tween.h"

namespace varnelt::ui {

TweenValues ZoomingPanel::insetValues() const {
    return {.x = x() + zoom_.insetX,
            .y = y() + zoom_.insetY,
            .width = getWidth() - 2 * zoom_.insetX,
            .height = getHeight() - 2 * zoom_.insetY,
            .alpha = 0};
}

void ZoomingPanel::zoomIn() {
    const TweenValues from = insetValues();
    const std::shared_ptr<Bitmap> picture = cloneInSnapshot();
    const TweenValues to{.x = x(), .y = y(), .width = getWidth(), .height = getHeight(), .alpha = 1};
    picture->setPosition(*from.x, *from.y);
    picture->setSize(*from.width, *from.height);
    picture->setAlpha(0);
    opening_ = true;
    const std::weak_ptr<ZoomingPanel> panel = shared<ZoomingPanel>();
    // Bound to the picture: the panel may be closed before it has opened.
    Tween::to(*picture, zoom_.time, to, {.ease = Ease::QuintOut, .onComplete = picture->pending([panel, picture] {
                                             if (const auto open = panel.lock(); open && !open->isDestroyed()) {
                                                 open->opening_ = false;
                                                 return open->restoreFromSnapshot();
                                             }
                                             picture->removeFromParent();
                                             picture->bitmapData().dispose();
                                         })});
}

void ZoomingPanel::zoomOutAndClose() {
    Tween::cancel(snapshot() ? static_cast<const Object&>(*snapshot()) : static_cast<const Object&>(*this));
    const TweenValues to = insetValues();
    const std::shared_ptr<Bitmap> picture = opening_ ? snapshot() : cloneInSnapshot();
    close();
    if (!picture) return;
    Tween::to(*picture, zoom_.time, to, {.ease = Ease::QuintOut, .onComplete = picture->pending([picture] {
                                             picture->removeFromParent();
                                             picture->bitmapData().dispose();
                                         })});
}

}  // namespace varnelt::ui
