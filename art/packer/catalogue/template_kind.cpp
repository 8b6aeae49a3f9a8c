/*
 * Turns one template of the manifest into its catalogue row. `packTemplate` reads the template's
 * XML once, then has `readLayout` and `packageOf` build a zip for each of the three shapes; the
 * portrait layout also yields the thumbnail. The photo, the callouts and the styles come from
 * `packed`, so they have to be in it before a template is packed.
 */
#include <array>

#include "packer/catalogue/source.h"
#include "packer/catalogue/template_layout.h"
#include "platform/core/arithmetic.h"
#include "platform/text/text_field.h"

namespace varnelt::packer {
namespace {

/// The chooser's cells are 150 × 200 dp, and stretch whatever they are given.
constexpr Size THUMBNAIL{300, 400};
// In thumbnail pixels, which the chooser shows at half size: the badge measures 38 × 22 dp there.
constexpr Rect BADGE{10, 10, 76, 44};
constexpr double BADGE_FONT_SIZE = 32;

struct Variant {
    std::string_view shape;
    const char* suffix;
    const char* column;
};
// The portrait zip of template 123 is `123_p.zip` and goes into the column `file_portrait`.
constexpr std::array VARIANTS{Variant{"square", "", "file"}, Variant{"portrait", "_p", "file_portrait"},
                              Variant{"landscape", "_l", "file_landscape"}};

/// The layer at the size of its box, not yet turned.
BitmapData pictureOf(const Layer& layer, const BitmapData& photo) {
    const Size size = layer.box.size();
    if (const auto* callout = std::get_if<CalloutLayer>(&layer.content)) {
        return drawBubble(callout->bubble, callout->text, size);
    }
    if (const auto* stamp = std::get_if<StampLayer>(&layer.content)) {
        return must(renderSvg(stamp->artwork.file, toInt(size.width), toInt(size.height)));
    }
    // The photo shows through the mask's opaque pixels only. A new kind of layer needs its own
    // branch above, because `std::get` throws for whatever is not a mask.
    BitmapData masked = covering(photo, size);
    masked.copyAlpha(std::get<MaskLayer>(layer.content).shape, masked.rect(), {});
    return masked;
}

/// A thumbnail stands still, so that of an animated template says what it will make.
void markAsAnimated(BitmapData& thumbnail) {
    const auto badge = std::make_shared<Sprite>();
    badge->graphics().drawRoundRect(BADGE, BADGE.height / 4, SolidPaint{0x000000, 0.8});
    const auto label = badge->addChild(
        std::make_shared<TextField>(TextFormat{.size = BADGE_FONT_SIZE, .color = 0xFFFFFF, .bold = true}, "GIF"));
    label->setPosition(BADGE.center() - label->localBounds().center());
    thumbnail.draw(*badge);
}

Bytes thumbnailOf(const TemplateLayout& layout, const BitmapData& photo) {
    BitmapData thumbnail = covering(previewOf(layout, photo), THUMBNAIL);
    if (layout.backgroundFrames.size() > 1) markAsAnimated(thumbnail);
    return jpeg(thumbnail);
}

}  // namespace

BitmapData previewOf(const TemplateLayout& layout, const BitmapData& photo) {
    // The clone keeps the layers out of the layout's own first frame.
    BitmapData preview = layout.backgroundFrames.front().clone();
    for (const Layer& layer : layout.layers) preview.draw(pictureOf(layer, photo), {.matrix = layer.placement()});
    return preview;
}

void packTemplate(const Asset& asset, Packed& packed) {
    const auto photo = packed.photos.find(toInt(numberAttribute(asset.line, "photo")));
    if (photo == packed.photos.end()) throw Defect("the manifest has no photo " + textAttribute(asset.line, "photo"));
    const pugi::xml_document source = readXml(asset.source());

    SqlParameters row;
    for (const Variant& variant : VARIANTS) {
        const TemplateLayout layout =
            readLayout(source.document_element(), std::string(variant.shape), asset.id, packed);
        row.emplace(variant.column,
                    asset.addFile(std::to_string(asset.id) + variant.suffix + ".zip", packageOf(layout)));
        if (variant.shape == "portrait")
            row.emplace("thumb", asset.addFile("thumb.jpg", thumbnailOf(layout, photo->second)));
    }
    // Reached only when all three shapes were read and packed; a `Defect` in one of them leaves
    // the catalogue without the row.
    asset.addRow("template_meme", row);
}

}  // namespace varnelt::packer
