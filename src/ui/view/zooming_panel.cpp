/*
 * Opens and closes a panel by animating its snapshot on the parent instead of the panel itself.
 * Opening ends by swapping the picture for the real panel; closing lets the picture outlive the
 * panel or leaves the panel hidden. `opening_` tells a closing call whether a picture is already
 * on its way and can be turned round.
 */
#include "ui/view/zooming_panel.h"

#include "context/drawing/stween.h"
#include "platform/time/tween.h"

namespace varnelt::ui {

// The start of the opening and the end of the closing. The inset counts on both sides, which keeps
// the centre: a 600 by 800 panel at 0, 0 with insets of 60 gives 480 by 680 at 60, 60.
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
    // Weak, so that the animation does not keep a closed panel alive.
    const std::weak_ptr<ZoomingPanel> panel = shared<ZoomingPanel>();
    // Bound to the picture: the panel may be closed before it has opened.
    context::STween::go(*picture, zoom_.time, to,
                        {.ease = Ease::QuintOut, .onComplete = picture->pending([panel, picture] {
                             // A living panel takes its place back and clears the picture through
                             // `restoreFromSnapshot`. Otherwise nobody else is left to do it, and
                             // the callback removes the picture itself.
                             if (const auto open = panel.lock(); open && !open->isDestroyed()) {
                                 open->opening_ = false;
                                 return open->restoreFromSnapshot();
                             }
                             picture->removeFromParent();
                             picture->bitmapData().dispose();
                         })});
}

void ZoomingPanel::zoomOutAndClose() {
    // Target and picture are taken before `close()`, which destroys and detaches the panel.
    const TweenValues to = insetValues();
    const auto picture = leavingPicture();
    close();
    shrink(picture, to, {});
}

void ZoomingPanel::zoomOutAndHide() {
    const std::weak_ptr<ZoomingPanel> panel = shared<ZoomingPanel>();
    shrink(leavingPicture(), insetValues(), [panel] {
        const auto hidden = panel.lock();
        // A panel destroyed while its picture shrinks reports no `COMPLETE`.
        if (!hidden || hidden->isDestroyed()) return;
        // It stays hidden: what it covered takes the touches again.
        hidden->dropCurtain();
        hidden->dispatch(COMPLETE);
    });
}

std::shared_ptr<Bitmap> ZoomingPanel::leavingPicture() {
    // Stops the opening animation, which would otherwise pull the same picture the other way. The
    // casts give both branches one common type.
    Tween::cancel(snapshot() ? static_cast<const Object&>(*snapshot()) : static_cast<const Object&>(*this));
    // During opening the picture is used as it stands, so it shrinks from its current size; a new
    // clone would jump to full size first.
    std::shared_ptr<Bitmap> picture = opening_ ? snapshot() : cloneInSnapshot();
    opening_ = false;
    return picture;
}

void ZoomingPanel::shrink(const std::shared_ptr<Bitmap>& picture, const TweenValues& to, std::function<void()> gone) {
    if (!picture) {
        // Without a picture there is nothing to wait for, but the caller's last step must still
        // run.
        if (gone) gone();
        return;
    }
    // The callback holds the picture, because the panel that made it may be gone by then.
    Tween::to(*picture, zoom_.time, to,
              {.ease = Ease::QuintOut, .onComplete = picture->pending([picture, gone = std::move(gone)] {
                   picture->removeFromParent();
                   picture->bitmapData().dispose();
                   if (gone) gone();
               })});
}

}  // namespace varnelt::ui
