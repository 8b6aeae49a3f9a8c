#include "editor/editor_view.h"

#include "context/context.h"
#include "context/drawing/draw.h"
#include "platform/time/event_loop.h"

namespace varnelt::editor {

double editorWidth() {
    const auto& context = context::Context::instance();
    return context.isLandscape() ? context.stageHeight() : context.stageWidth();
}

double editorHeight() {
    const auto& context = context::Context::instance();
    return context.isLandscape() ? context.stageWidth() : context.stageHeight();
}

void StageTurn::start(Scope& owner, const Callback<>& turned) {
    frames_ = 0;
    // The wait ends by itself, so the loop counts as busy until it does: whoever waits for the app to settle waits for
    // the turn too. The token goes with the callback.
    ticker_.start(owner.pending([this, turned, busy = loop().keepBusy()] {
        const auto& context = context::Context::instance();
        const bool wide = context.stageWidth() > context.stageHeight();
        if (wide != context.isLandscape() && ++frames_ < MOST_FRAMES) return;
        // Stopping ends this very callback; what it calls is held apart.
        const Callback<> done = turned;  // NOLINT(performance-unnecessary-copy-initialization): see above
        ticker_.stop();
        done();
    }));
}

void EditorView::onDraw(bool propagate) {
    paintBackdrop();
    ui::View::onDraw(propagate);
}

void EditorView::paintBackdrop() {
    if (backdrop_) removeChild(*backdrop_);
    backdrop_ = context::DrawSprite::drawRect({0, 0, editorWidth(), editorHeight()}, BACKDROP, 1);
    backdrop_->setTouchEnabled(false);
    addChildAt(backdrop_, 0);
}

void EditorView::onPortraitOrientation() {
    setRotation(0);
    setY(0);
    paintBackdrop();
    ui::View::onPortraitOrientation();
}

void EditorView::onLandscapeOrientation() {
    setRotation(-90);
    setY(context::Context::instance().stageHeight());
    paintBackdrop();
    ui::View::onLandscapeOrientation();
}

void EditorMediator::onRemove() {
    view().removeFromParent();
    view().removed(true);
}

}  // namespace varnelt::editor
