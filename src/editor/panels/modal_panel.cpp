#include "editor/panels/modal_panel.h"

#include <utility>

#include "context/back_key_handler.h"
#include "context/context.h"
#include "context/drawing/draw.h"
#include "editor/editor_view.h"
#include "platform/core/arithmetic.h"
#include "platform/display/stage.h"
#include "platform/input/touch.h"
#include "ui/view/static_view.h"

namespace varnelt::editor {

ModalPanel::ModalPanel(double panelWidth, double panelHeight) : PanelView(panelWidth, panelHeight) {}

void ModalPanel::onBuild() {
    hitArea_ = addChild(context::DrawSprite::drawRect());
    background_ = addView(ui::make<ui::SpriteView>(
        context::DrawSprite::drawRect({0, 0, double(toInt(editorWidth())), panelHeight()}, 0x333333, 1)));
    listen(*hitArea_, CLICK, [this] { close(); });
}

void ModalPanel::close() {
    if (std::exchange(closed_, true)) return;
    unlisten(*hitArea_, CLICK);
    outside_.cancel();
    dispatch(CLOSE);
}

void ModalPanel::onAdded() {
    ui::PanelView::onAdded();
    // The menu bar and the layers strip lie above the clear area: a press on them closes the pop-up too, and they
    // still do what they do, so that the strip never opens over a pop-up.
    outside_.cancel();
    stage().addEventListener(PRESS, outside_.pending([this](const TouchEvent& touch) {
        if (!touch.target || !contains(*touch.target)) close();
    }));
    // The back key closes it as a tap outside does, before the editor steps back beneath it.
    context::BackKeyPopUps::add(shared<DisplayObject>(), outside_.pending([this] { close(); }));
    const auto& context = context::Context::instance();
    const Point origin = localToGlobal({});
    hitArea_->graphics().clear();
    if (context.isLandscape()) {
        hitArea_->graphics().drawRect({-origin.x, 0, origin.x + getWidth(), double(context.stageHeight())},
                                      SolidPaint{0xFFFFFF, 0});
    } else {
        hitArea_->graphics().drawRect({-origin.x, -origin.y, double(context.stageWidth()), origin.y + getHeight()},
                                      SolidPaint{0xFFFFFF, 0});
    }
}

}  // namespace varnelt::editor
