#include "packer/catalogue/kinds.h"
#include "packer/catalogue/lettering.h"
#include "packer/catalogue/source.h"
#include "platform/display/sprite.h"
#include "platform/text/fonts.h"

namespace varnelt::packer {
namespace {

/// The font list shows a font's icon unscaled, on a dark row that is 60 dp high.
constexpr double FONT_ICON_SIZE = 34;
/// A preset's sample is drawn at this font size and then reduced to an icon.
constexpr double PRESET_SAMPLE_SIZE = 120;
/// The preset grid's cells are dark grey. A sample whose ink is darker than this, on a scale of 0 to 1, would vanish
/// in them: it is shown on a white card, as it would stand on a caption band.
constexpr double DARKEST_READABLE_INK = 0.2;
constexpr double CARD_MARGIN = 0.25 * PRESET_SAMPLE_SIZE;
constexpr double CARD_RADIUS = 0.15 * PRESET_SAMPLE_SIZE;

/// How light the visible pixels of `picture` are on average, weighted by their opacity.
double inkLightness(const BitmapData& picture) {
    double light = 0;
    double opacity = 0;
    for (const Argb pixel : picture.pixels()) {
        const double alpha = (pixel >> 24) / 255.0;
        const double luma = 0.2126 * (pixel >> 16 & 0xFF) + 0.7152 * (pixel >> 8 & 0xFF) + 0.0722 * (pixel & 0xFF);
        light += alpha * luma / 255;
        opacity += alpha;
    }
    return opacity > 0 ? light / opacity : 1;
}

BitmapData readableInTheGrid(BitmapData sample) {
    if (inkLightness(sample) >= DARKEST_READABLE_INK) return sample;
    const auto card = std::make_shared<Shape>();
    const Rect area{0, 0, sample.width() + 2 * CARD_MARGIN, sample.height() + 2 * CARD_MARGIN};
    card->graphics().drawRoundRect(area, CARD_RADIUS, SolidPaint{0xFFFFFF});
    BitmapData picture = must(BitmapData::transparent(area.width, area.height));
    picture.draw(*card);
    picture.draw(sample, {.matrix = Matrix{}.translate(CARD_MARGIN, CARD_MARGIN)});
    return picture;
}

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
    const BitmapData sample =
        readableInTheGrid(drawText(style, textAttribute(asset.line, "sample"), PRESET_SAMPLE_SIZE));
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
