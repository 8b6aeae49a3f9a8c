#include "support/app/layout_rules.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "context/resources/resources.h"
#include "platform/display/stage.h"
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
    std::string image;      ///< A name; with "*" at its end, the start of one.
    std::string label;
    /// The end of the class name of a view that holds it.
    std::string within;
};

bool isA(const std::string& className, const std::string& name) {
    return ("::" + className).ends_with("::" + name);
}

bool heldBy(const Sighting& sighting, const std::string& name) {
    const auto* object = dynamic_cast<const DisplayObject*>(sighting.object.get());
    for (const Sprite* parent = object ? object->parent() : nullptr; parent; parent = parent->parent()) {
        if (classNameOf(*parent).ends_with(name)) return true;
    }
    return false;
}

bool fits(const Party& party, const Sighting& sighting) {
    if (!party.className.empty() && !isA(sighting.className, party.className)) return false;
    if (!party.label.empty() && sighting.label != party.label) return false;
    if (!party.within.empty() && !heldBy(sighting, party.within)) return false;
    if (party.image.empty()) return true;
    if (!party.image.ends_with('*')) return sighting.image == party.image;
    return sighting.image.starts_with(std::string_view(party.image).substr(0, party.image.size() - 1));
}

LayoutAllowance allow(std::string name, std::string reason, std::vector<LayoutFault::Kind> kinds, Party view,
                      Party other = {}) {
    return {std::move(name), std::move(reason), [=](const LayoutFault& fault) {
                return std::ranges::find(kinds, fault.kind) != kinds.end() && fits(view, fault.view) &&
                       (!fault.other || fits(other, *fault.other));
            }};
}

using Kind = LayoutFault::Kind;

Rect stageRect() {
    return {0, 0, double(stage().stageWidth()), double(stage().stageHeight())};
}

/// Pictures that their screens stretch to a size of their own, whatever the picture's.
constexpr std::array STRETCHED{
    "gallery/menu-background",                  // to the stage's width by the menu's height
    "editor/stamp-background",                  // to a grid cell, and tiled behind the canvas
    "editor/stamp-background-border",           // to a grid cell
    "editor/add-new-text",                      // to the first cell of the callouts' grid
    "editor/create-new-cutout",                 // to the first two cells of the cutouts' grid
    "editor/add-more-cutout",                   //
    "gallery/asset-background",                 // to a cell of MY STUFF's cutouts
    "gallery/asset-background-border",          //
    "gallery/my-zumbos-mark-delete",            // over a cell that is marked for deleting
    "help/*",                                   // help and news pages, fitted to the screen
    "background",                               // behind the social pickers
    "editor/font-list-item-background",         // to the width of a font's row
    "editor/font-list-item-background-active",  //
    "gallery/album-background",                 // to the width of an album's row
};

std::vector<LayoutAllowance> allowances() {
    std::vector<LayoutAllowance> allowed{
        {"tabs overlap",
         "a tab's face reaches 20 px to the left of its box, under its neighbour, and the first "
         "one's beyond the menu",
         [](const LayoutFault& fault) {
             if (fault.kind != Kind::OutsideStage && fault.kind != Kind::OutsideHolder) return false;
             if (!fits({"NineSliceBitmap", "tab-button"}, fault.view)) return false;
             const Rect box = fault.kind == Kind::OutsideHolder ? fault.box : stageRect();
             const Rect& drawn = fault.view.drawn;
             return drawn.x >= box.x - 21 && drawn.y >= box.y - 1 && drawn.right() <= box.right() + 1 &&
                    drawn.bottom() <= box.bottom() + 1;
         }},
        allow("overlays tabs in landscape", "the four tabs stand in two rows of 76 dp in a menu 76 dp high",
              {Kind::OutsideHolder}, {.within = "OverlaysPanel"}, {"TabMenuView"}),
        {"filter bar separators", "the online gallery's filter labels are parted by separators 1 px wide",
         [](const LayoutFault& fault) {
             return fault.kind == Kind::ScaledPicture && fits({"Bitmap", "step-menu-separator"}, fault.view) &&
                    std::abs(fault.view.drawn.width - 1) < 0.5;
         }},
        allow("colour map knob",
              "the knob is centred on the picked colour, so at the map's edge half of it lies beyond, also beyond "
              "the stage where the map lies near its edge",
              {Kind::OutsideHolder, Kind::OutsideStage}, {"Sprite", "", "", "HSLColorMapView"}),
        allow("autofill note",
              "the note stands 30 dp below the checkbox, which is shorter than the align buttons "
              "beside it, so its first line touches their bottom",
              {Kind::TextOverControl},
              {"TextField", "", "NOTE: Uncheck AUTOFILL if you want to add your own line breaks."},
              {"SimpleImageButton"}),
        allow("closed layers strip",
              "in landscape the closed strip hides behind the menu bar, partly beyond the "
              "stage's edge",
              {Kind::OutsideStage}, {.within = "LayersPanelView"}),
        allow("layer row highlight",
              "a layer row's highlight frame stands 5 dp out from the row, and its arrows "
              "above and below it",
              {Kind::OutsideHolder}, {"Bitmap", "editor/layer-order-*"}, {"LayerRenderer"}),
        allow("rate box picture",
              "off the 1x scale the rate box's picture is smoothed and scaled by the UI scale factor",
              {Kind::ScaledPicture}, {"Bitmap", "gallery/ratebox-image"}),
        allow("flip buttons shrunk",
              "on the turned screen the text options' flip buttons shrink to the room that "
              "the spacing control and EDIT TEXT leave",
              {Kind::ScaledPicture}, {"Bitmap", "editor/flip-*", "", "LayerOptionsPanel"}),
        allow("tablet style grid",
              "on a tablet the text styles' grid is as wide as the screen less 30 dp, wider than "
              "the panel host that holds it, and is centred on the screen",
              {Kind::OutsideHolder}, {}, {"EditTextStylePanel"}),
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
