#include "support/app/layout_rules.h"

#include <algorithm>
#include <array>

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

/// One side of a fault. What is left empty fits anything.
struct Party {
    std::string className;  ///< With as many of the namespaces as it takes.
    std::string image;      ///< A name, or a folder that ends in "/".
};

bool fits(const Party& party, const Sighting& sighting) {
    if (!party.className.empty() && !("::" + sighting.className).ends_with("::" + party.className)) return false;
    if (party.image.empty()) return true;
    return party.image.ends_with('/') ? sighting.image.starts_with(party.image) : sighting.image == party.image;
}

LayoutAllowance allow(std::string name, std::string reason, std::vector<LayoutFault::Kind> kinds, Party view,
                      Party other = {}) {
    return {std::move(name), std::move(reason), [=](const LayoutFault& fault) {
                return std::ranges::find(kinds, fault.kind) != kinds.end() && fits(view, fault.view) &&
                       (!fault.other || fits(other, *fault.other));
            }};
}

using Kind = LayoutFault::Kind;

/// Pictures that their screens stretch to a size of their own, whatever the picture's.
constexpr std::array STRETCHED{
    "gallery/menu-background",          // to the stage's width by the menu's height
    "editor/stamp-background",          // to a grid cell, and tiled behind the canvas
    "editor/stamp-background-border",   // to a grid cell
    "editor/add-new-text",              // to the first cell of the callouts' grid
    "editor/create-new-cutout",         // to the first two cells of the cutouts' grid
    "editor/add-more-cutout",           //
    "gallery/asset-background",         // to a cell of MY STUFF's cutouts
    "gallery/asset-background-border",  //
    "gallery/my-zumbos-mark-delete",    // over a cell that is marked for deleting
    "help/",                            // help and news pages, fitted to the screen
};

std::vector<LayoutAllowance> allowances() {
    std::vector<LayoutAllowance> allowed{
        allow("tabs overlap",
              "a tab's face reaches 20 px to the left of its box, under its neighbour, and the first "
              "one's beyond the menu",
              {Kind::OutsideStage, Kind::OutsideHolder}, {"NineSliceBitmap", "tab-button"}),
        allow("layers help button", "the layers strip's help button stands left of the strip, over the canvas",
              {Kind::OutsideHolder}, {"Bitmap", "editor/help-icon"}, {"LayersPanelView"}),
    };
    for (const char* image : STRETCHED) {
        allowed.push_back(allow("stretched picture", std::string(image) + " is stretched to its place",
                                {Kind::ScaledPicture}, {"Bitmap", image}));
    }
    return allowed;
}

}  // namespace

LayoutRules appLayoutRules() {
    return {.isControl = isControl, .frameOf = frameOf, .ownSizeOf = ownSizeOf, .allowances = allowances()};
}

}  // namespace varnelt::test
