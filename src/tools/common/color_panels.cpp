#include "tools/common/color_panels.h"

#include "platform/core/arithmetic.h"

namespace varnelt::tools {

void SingleColorPanel::onDraw(bool propagate) {
    map_ = addView(ui::make<HSLColorMapView>(getWidth(), getHeight()));
    listen(*map_, ColorMapEvent::PICK_END,
           [this](Color color) { dispatch(ColorViewEvent::COLOR_CHANGE, ColorChoice{.color = color}); });
    PanelView::onDraw(propagate);
    map_->setX(halve(getWidth() - map_->getWidth()));
    if (waiting_) map_->setColor(*std::exchange(waiting_, std::nullopt));
}

void SingleColorPanel::setColor(Color color) {
    if (map_ && map_->isDrawn()) return map_->setColor(color);
    waiting_ = color;
}

}  // namespace varnelt::tools
