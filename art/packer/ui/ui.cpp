/*
 * Renders the sketches named in the manifest to PNG files and packs them into one zip archive per
 * screen bucket, plus a common one. packUi first registers the lettering fonts, then builds one
 * Sketchbook that serves both the loose pictures and packArchives. Sizes come from the manifest or
 * the sketchbook, and a bad name or an empty sketch stops the work with a Failure. packFonts is
 * independent of all this and copies files unchanged.
 */
#include "packer/ui/ui.h"

#include <array>

#include "packer/ui/sketchbook.h"
#include "platform/core/arithmetic.h"
#include "platform/image/codecs.h"
#include "platform/movie/movie.h"
#include "platform/storage/zip_archive.h"
#include "platform/text/fonts.h"

namespace varnelt::packer {
namespace {

// The position in this list ties a bucket to its archive in packArchives, and the value names both
// the zip file and the "pixels-N" attribute.
constexpr std::array BUCKETS{240, 320, 480, 560};
/// The bucket in which a dp is a pixel.
constexpr double BASE_BUCKET = 320;

// A missing attribute reads as an empty string, so it does not match a non-empty value.
bool has(pugi::xml_node line, const char* attribute, std::string_view value) {
    return line.attribute(attribute).value() == value;
}

// An exact "pixels-N" size wins and is not scaled. Otherwise a dp size of 100 by 50 becomes 150 by
// 75 in bucket 480 and 75 by 37.5 in bucket 240; renderPng does the rounding. A size in px is the
// same in each bucket.
Size pixelsIn(int bucket, pugi::xml_node line, const Roots& roots) {
    if (const auto exact = line.attribute(("pixels-" + std::to_string(bucket)).c_str())) {
        return parseSize(exact.value(), roots.manifest());
    }
    const Size size = parseSize(line.attribute("size").value(), roots.manifest());
    const double scale = has(line, "unit", "px") ? 1 : bucket / BASE_BUCKET;
    return {size.width * scale, size.height * scale};
}

Bytes renderPng(const std::string& svg, Size size, const std::string& name) {
    const auto picture = orFail(renderSvg(asBytes(svg), roundHalfUp(size.width), roundHalfUp(size.height)), name);
    if (!picture.visibleBounds()) throw Failure(name, "the sketch draws nothing");
    return orFail(encodePng(picture), name);
}

void writeArchive(const ZipArchive& archive, const std::string& name, const Roots& roots) {
    const Path file = roots.out / "res" / (name + ".zip");
    writeFile(file, orFail(archive.serialize(), file));
}

void packArchives(pugi::xml_node ui, const Sketchbook& sketchbook, const Roots& roots) {
    ZipArchive common;
    std::array<ZipArchive, BUCKETS.size()> buckets;

    const Path constants = locate(roots, ui.child("constants").attribute("file").value());
    readXml(constants);  // The app would not start with a damaged one.
    // Each bucket archive gets its own copy; the common archive holds images only.
    for (auto& archive : buckets) archive.put("constants/constants.xml", readFile(constants));

    for (const auto line : ui.children("image")) {
        const std::string name = line.attribute("name").value();
        if (name.find('.') != std::string::npos) {
            throw Failure(roots.manifest(), "the app would cut the name \"" + name + "\" at its dot");
        }
        const std::string entry = "images/" + name + ".png";
        const std::string svg = sketchbook.svg(name);
        // A common image is rendered once, at the sketch's own size, and stays out of the bucket
        // archives.
        if (has(line, "archive", "common")) {
            common.put(entry, renderPng(svg, sketchbook.size(name), name));
            continue;
        }
        for (std::size_t i = 0; i < BUCKETS.size(); ++i) {
            buckets[i].put(entry, renderPng(svg, pixelsIn(BUCKETS[i], line, roots), name));
        }
    }

    // Nothing is written until all images are rendered, so a sketch that fails above leaves the
    // archives on disk untouched.
    writeArchive(common, "common", roots);
    for (std::size_t i = 0; i < BUCKETS.size(); ++i) writeArchive(buckets[i], std::to_string(BUCKETS[i]), roots);
}

}  // namespace

void packFonts(pugi::xml_node ui, const Roots& roots) {
    for (const auto line : ui.children("font")) {
        const Path file = locate(roots, line.attribute("file").value());
        // Only the file name is kept, so fonts from different folders need different names.
        writeFile(roots.out / "fonts" / file.filename(), readFile(file));
    }
}

void packUi(pugi::xml_node ui, const Roots& roots) {
    for (const auto line : ui.children("lettering")) {
        const Path file = locate(roots, line.attribute("file").value());
        // The font is registered under its file name without the extension, before any sketch is
        // rendered.
        orFail(Fonts::add(file.stem().string(), readFile(file)), file);
    }

    const Sketchbook sketchbook(roots, ui);
    for (const auto line : ui.children("picture")) {
        const std::string name = line.attribute("name").value();
        writeFile(roots.out / (name + ".png"), renderPng(sketchbook.svg(name), sketchbook.size(name), name));
    }
    packArchives(ui, sketchbook, roots);
}

}  // namespace varnelt::packer
