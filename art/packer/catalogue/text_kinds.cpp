#include "packer/catalogue/kinds.h"
#include "packer/catalogue/lettering.h"
#include "packer/catalogue/source.h"
#include "platform/text/fonts.h"

namespace varnelt::packer {
namespace {

/// The font list shows a font's icon unscaled, on a dark row that is 60 dp high.
constexpr double FONT_ICON_SIZE = 34;
/// A preset's sample is drawn at this font size and then reduced to an icon.
constexpr double PRESET_SAMPLE_SIZE = 120;

TextStyle readStyleFile(const Path& file, const StyleLibrary& library) {
    return blaming(file, [&] { return readTextStyle(readXml(file).document_element(), library); });
}

}  // namespace

void packFont(const Asset& asset, Packed& packed) {
    const std::string name = textAttribute(asset.line, "name");
    // A text in "Roboto" is taken to be in the built-in font, and its font is never loaded.
    if (name == "Roboto" || packed.styles.fonts.contains(name)) throw Defect("the name \"" + name + "\" is taken");
    const Path source = asset.source();
    Bytes file = readFile(source);
    must(Fonts::add(name, file));

    const Font font = measureFont(asset.id, name);
    const BitmapData icon = drawText({.font = font, .face = {Color{0xFFFFFF}, 1}}, name, FONT_ICON_SIZE);
    const std::string path = asset.addFile("font" + source.extension().string(), std::move(file));
    asset.addRow("font", {{"swf", path},
                          {"ttf", path},
                          {"icon", asset.addFile("icon.png", png(icon))},
                          {"name", name},
                          {"offsetX", font.sideRoom},
                          {"offsetW", 2 * font.sideRoom}});
    packed.styles.fonts.emplace(name, font);
}

void packPreset(const Asset& asset, Packed& packed) {
    const TextStyle style = readStyleFile(asset.source(), packed.styles);
    const BitmapData sample = drawText(style, textAttribute(asset.line, "sample"), PRESET_SAMPLE_SIZE);
    asset.addRow("preset", {{"xml", presetMarkup(style)},
                            {"icon", asset.addFile("icon.png", png(fitted(sample, ICON_SIDE)))},
                            {"sort", ++packed.presetCount}});
}

void packCallout(const Asset& asset, Packed& packed) {
    Bubble bubble = makeBubble(asset.id, readFile(asset.source()), readStyleFile(asset.source("style"), packed.styles),
                               textAttribute(asset.line, "sample"));
    asset.addRow("callout", {{"swf", asset.addFile("callout.svg", bubble.artwork.file)},
                             {"icon", asset.addFile("icon.png", bubble.icon)},
                             {"xml", presetMarkup(bubble.style)}});
    packed.callouts.emplace(asset.id, std::move(bubble));
}

}  // namespace varnelt::packer
