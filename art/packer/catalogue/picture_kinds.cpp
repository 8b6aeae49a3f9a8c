/*
 * Packs photos, stamps, frames, patterns and cutouts. Each pack function decodes its source,
 * stores the picture with a smaller one for lists, and adds one row for the asset. Photos and
 * patterns also go into Packed, for the kinds that are packed after them.
 */
#include <algorithm>
#include <array>
#include <cmath>

#include "packer/catalogue/kinds.h"
#include "packer/catalogue/source.h"
#include "platform/image/codecs.h"

namespace varnelt::packer {
namespace {

/// The editor shrinks a picture whose shorter side is under this, and any more would only grow the archive.
constexpr double PHOTO_SHORT_SIDE = 1000;
constexpr double PHOTO_MAX_SIDE = 2048;
constexpr Size PHOTO_THUMBNAIL{320, 320};

/// In a saved picture, ids up to this mean cutouts.
constexpr int LAST_CUTOUT_ID = 100;
constexpr double STICKER_SIDE = 360;
/// Brings the icons' 16 units to 320 pixels, inside a margin for the outline.
constexpr std::string_view STICKER_TRANSFORM = R"svg(transform="translate(20 20) scale(20)")svg";

constexpr double PATTERN_ICON_SIDE = 128;
constexpr double CUTOUT_ICON_SIDE = 96;

struct FrameShape {
    const char* name;
    Size size;
};
constexpr std::array FRAME_SHAPES{FrameShape{"square", {768, 768}}, FrameShape{"tall", {768, 1024}},
                                  FrameShape{"wide", {1024, 768}}};

/// The part of `photo` that "x y width height" describes.
BitmapData croppedTo(const BitmapData& photo, std::string_view crop) {
    const std::vector<std::string> words = splitWords(crop);
    if (words.size() != 4) throw Defect("\"crop\" needs x, y, width and height");
    const Rect area{parseNumber(words[0]), parseNumber(words[1]), parseNumber(words[2]), parseNumber(words[3])};
    // A crop of "700 0 200 100" on an 800 × 600 photo meets it in an area only 100 wide, which
    // differs from the one asked for.
    if (photo.rect().intersected(area) != area) throw Defect("\"crop\" reaches beyond the photo");
    return must(photo.cropped(area));
}

/// An icon of the icon package as a movie. Its outline lies outside the "colorBox", so a tint leaves it alone.
Bytes stickerOf(const Asset& asset) {
    const std::string colour = textAttribute(asset.line, "colour");
    pugi::xml_document icon;
    icon.load_string(iconSvg(asset.roots, textAttribute(asset.line, "icon"), colour).c_str());
    // Begins inside a tag: the transform and the ">" complete the opening <g> that each use below
    // starts. Only the inside of the icon is taken, as its root element would bring its own size.
    const std::string shapes = " " + std::string(STICKER_TRANSFORM) + ">\n" + markupInside(icon.document_element());

    std::string content;
    // The same shapes are laid beneath in the outline's colour. Their stroke of 1.1 units becomes
    // 22 at the scale of 20, and the 11 of it that lie outside the shape fit into the margin of
    // 20.
    if (const std::string outline = asset.line.attribute("outline").value(); !outline.empty()) {
        content += "<g fill=\"" + outline + "\" stroke=\"" + outline +
                   R"(" stroke-width="1.1" stroke-linejoin="round")" + shapes + "</g>\n";
    }
    content += R"(<g id="colorBox" fill=")" + colour + "\"" + shapes + "</g>\n";
    return toBytes(svgDocument({STICKER_SIDE, STICKER_SIDE}, content));
}

}  // namespace

void packPhoto(const Asset& asset, Packed& packed) {
    BitmapData photo = must(decodeImage(readFile(asset.source())));
    if (const pugi::xml_attribute crop = asset.line.attribute("crop")) photo = croppedTo(photo, crop.value());
    const double longSide = std::max(photo.width(), photo.height());
    const double shortSide = std::min(photo.width(), photo.height());
    // The smallest limit wins, so a photo is never enlarged. One of 4000 × 3000 gets a longer side
    // of 1334, rounded up so that the shorter one does not drop below 1000. One of 6000 × 1000 is
    // held to 2048, though its shorter side then falls to 341.
    photo = fitted(photo, std::min({longSide, std::ceil(longSide * PHOTO_SHORT_SIDE / shortSide), PHOTO_MAX_SIDE}));

    asset.addRow("meme", {{"file", asset.addFile("photo.jpg", jpeg(photo))},
                          {"thumb", asset.addFile("thumb.jpg", jpeg(covering(photo, PHOTO_THUMBNAIL)))},
                          {"name", textAttribute(asset.line, "name")}});
    // Later kinds get the cropped and reduced photo, not the source.
    packed.photos.emplace(asset.id, photo);
}

void packStamp(const Asset& asset, Packed&) {
    if (asset.id <= LAST_CUTOUT_ID) throw Defect("a stamp's id must be above " + std::to_string(LAST_CUTOUT_ID));
    Artwork stamp = loadArtwork(asset.line.attribute("icon") ? stickerOf(asset) : readFile(asset.source()));
    // A source that is itself a picture is stored as a PNG even if the line does not ask for it.
    const bool raster = asset.line.attribute("raster").as_bool() || stamp.movie->picture();
    const std::string file = raster ? asset.addFile("stamp.png", png(drawMovie(*stamp.movie, 1)))
                                    : asset.addFile("stamp.svg", std::move(stamp.file));
    // The icon is drawn from the movie, which is still there after the file has been moved into
    // the archive.
    asset.addRow("stamp", {{"swf", file}, {"icon", asset.addFile("icon.png", iconOf(*stamp.movie))}});
}

void packFrame(const Asset& asset, Packed&) {
    SqlParameters row;
    for (const FrameShape& shape : FRAME_SHAPES) {
        const Path source = asset.source(shape.name);
        // A frame has one source for each shape, so an error has to name the one at fault rather
        // than the line as a whole.
        blaming(source, [&] {
            Artwork frame = loadArtwork(readFile(source));
            if (frame.movie->declaredSize() != shape.size) {
                throw Defect("must measure " + decimal(shape.size.width) + " × " + decimal(shape.size.height));
            }
            const std::string name = shape.name;
            // The shape's name makes the column: "tall" fills "tall_swf".
            row.emplace(name + "_swf", asset.addFile(name + ".svg", std::move(frame.file)));
            if (name == "square") row.emplace("icon", asset.addFile("icon.png", iconOf(*frame.movie)));
        });
    }
    asset.addRow("frame", row);
}

void packPattern(const Asset& asset, Packed& packed) {
    Artwork pattern = loadArtwork(readFile(asset.source()));
    const bool animated = pattern.movie->totalFrames() > 1;
    if (animated && packed.styles.patterns.empty()) throw Defect("the first pattern is the default and must be still");

    const BitmapData tile = drawMovie(*pattern.movie, PATTERN_ICON_SIDE / pattern.movie->declaredSize().height);
    BitmapData icon = must(BitmapData::opaque(PATTERN_ICON_SIDE, PATTERN_ICON_SIDE));
    // A tile narrower than the icon is repeated across it: one 64 wide is placed at 0 and 64. The
    // loop ends because drawMovie makes no picture narrower than one pixel. Merging keeps the
    // opaque ground under translucent parts.
    for (double x = 0; x < icon.width(); x += tile.width()) icon.copyPixels(tile, tile.rect(), {x, 0}, CopyMode::Merge);

    asset.addRow("pattern", {{"swf", asset.addFile("pattern.svg", std::move(pattern.file))},
                             {"icon", asset.addFile("icon.png", png(icon))},
                             {"name", asset.source().stem().string()},
                             {"animated", int(animated)}});
    // Presets and other later kinds can find the pattern by this id, which is why patterns come
    // before them.
    packed.styles.patterns.emplace(asset.id, Pattern{asset.id, pattern.movie});
}

void packCutout(const Asset& asset, Packed&) {
    const BitmapData cutout = trimmed(drawMovie(*loadArtwork(readFile(asset.source())).movie, 1));
    Bytes picture = png(cutout);
    Bytes icon = png(fitted(cutout, CUTOUT_ICON_SIDE));
    const std::string gid = std::to_string(asset.id);
    // The sizes have to be taken before both pictures are moved away below.
    asset.addRow("cutout", {{"gid", gid}, {"size", std::ssize(picture) + std::ssize(icon)}});
    // Goes past Asset::addFile because cutouts share one folder: id 12 becomes "cutouts/12.png"
    // and "cutouts/12_t.png". The row holds no paths, only the id that both names are built from.
    asset.writer.addFile("cutouts/" + gid + ".png", std::move(picture));
    asset.writer.addFile("cutouts/" + gid + "_t.png", std::move(icon));
}

}  // namespace varnelt::packer
