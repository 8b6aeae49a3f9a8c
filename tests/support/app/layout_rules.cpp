#include "support/app/layout_rules.h"

#include "context/resources/resources.h"
#include "ui/buttons/simple_button.h"
#include "ui/dialogs/modal_box.h"
#include "ui/view/view.h"
#include "ui/widgets/slider.h"

namespace varnelt::test {
namespace {

bool isControl(const DisplayObject& object) {
    return dynamic_cast<const ui::SimpleButton*>(&object) || dynamic_cast<const ui::Slider*>(&object);
}

std::optional<Rect> frameOf(const DisplayObject& object) {
    if (const auto* panel = dynamic_cast<const ui::PanelView*>(&object)) {
        return Rect{0, 0, panel->getWidth(), panel->getHeight()};
    }
    // A pop-up's band is its first child.
    const Sprite* parent = object.parent();
    if (parent && dynamic_cast<const ui::ModalBox*>(parent) && parent->displayChildren().front().get() == &object) {
        // Reading the drawing changes nothing.
        if (auto* band = dynamic_cast<Sprite*>(const_cast<DisplayObject*>(&object))) return band->graphics().bounds();
    }
    return std::nullopt;
}

std::optional<Size> ownSizeOf(const BitmapData& pixels) {
    if (pixels.name().empty()) return std::nullopt;
    const BitmapData own = context::Resources::instance().getBitmapData(pixels.name());
    if (!own) return std::nullopt;
    return own.size();
}

}  // namespace

LayoutRules appLayoutRules() {
    return {.isControl = isControl, .frameOf = frameOf, .ownSizeOf = ownSizeOf, .allowances = {}};
}

}  // namespace varnelt::test
