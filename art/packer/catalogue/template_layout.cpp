/*
 * Reads one `<layout>` of a template's XML into the data that the preview and the package are made
 * from. `readLayout` checks the frame count and the size first, then draws the background once per
 * frame and hands the remaining children, in source order, to a `LayoutReader`. The reader
 * resolves references to the template's own styles and art and to the catalogue's callouts, and
 * numbers new assets as it goes. Checks that fail throw a `Defect`.
 */
#include "packer/catalogue/template_layout.h"

#include <algorithm>

#include "packer/catalogue/source.h"
#include "platform/core/arithmetic.h"

namespace varnelt::packer {
namespace {

/// A still background sets the size of the saved picture, and the editor works within these.
constexpr double MIN_STILL_SIDE = 1000;
constexpr double MAX_SIDE = 2048;
/// What the tile sheet of a saved animation holds.
constexpr int MAX_FRAMES = 10;
/// The assets inside a package are numbered from the template's id times this, which keeps them clear of all others.
constexpr int IDS_PER_TEMPLATE = 100;
/// What a caption's icon shows in its style.
constexpr const char* CAPTION_SAMPLE = "Aa";

/// The transform that an `<animateTransform>` has reached, for a `progress` from 0 to 1.
std::string transformAt(pugi::xml_node animation, double progress) {
    // Each number moves on its own: `rotate` from "0 50 50" to "90 50 50" is "rotate(45 50 50)" at
    // a progress of 0.5.
    const std::vector<std::string> from = splitWords(textAttribute(animation, "from"));
    const std::vector<std::string> to = splitWords(textAttribute(animation, "to"));
    if (from.size() != to.size()) throw Defect("\"from\" and \"to\" differ in length");
    std::string values;
    for (std::size_t i = 0; i < from.size(); ++i) {
        values += (i > 0 ? " " : "") + decimal(std::lerp(parseNumber(from[i]), parseNumber(to[i]), progress));
    }
    return textAttribute(animation, "type") + "(" + values + ")";
}

/// Replaces every `<animateTransform>` under `element` by the transform that it gives its parent.
void freeze(pugi::xml_node element, double progress) {
    // The child is looked up again each round because the last one found has been removed. The
    // animated transform goes behind the one already there and so acts inside it; several
    // animations add up in source order. "translate(10 0)" becomes "translate(10 0) rotate(45)".
    while (const pugi::xml_node animation = element.child("animateTransform")) {
        const std::string transform =
            element.attribute("transform").value() + std::string(" ") + transformAt(animation, progress);
        element.remove_attribute("transform");
        element.append_attribute("transform") = transform.c_str();
        element.remove_child(animation);
    }
    for (const pugi::xml_node child : element.children()) freeze(child, progress);
}

// Draws and numbers the parts of a single layout. Each layout gets a new reader, so the numbers
// start again for each shape of a template. They follow the order of the layers in the source: in
// template 123 the first new asset is 12301.
class LayoutReader {
public:
    LayoutReader(pugi::xml_node source, int templateId, const Packed& packed)
        : source_(source), packed_(packed), lastId_(templateId * IDS_PER_TEMPLATE) {
        // The 100 in the message follows from `MAX_ID` and `IDS_PER_TEMPLATE`, and has to change
        // with them.
        if (lastId_ <= CatalogueWriter::MAX_ID) throw Defect("a template's id must be 100 or more");
    }

    /// The SVG inside `element`, which may use the template's `<defs>`.
    BitmapData draw(pugi::xml_node element, Size size, double progress = 0) const {
        // Works on copies, because freezing rewrites the nodes and the next frame needs the
        // animations again.
        pugi::xml_document drawing;
        drawing.append_copy(source_.child("defs"));
        for (const pugi::xml_node child : element.children()) drawing.append_copy(child);
        freeze(drawing, progress);
        const std::string svg = svgDocument(size, markupInside(drawing));
        return must(renderSvg(asBytes(svg), toInt(size.width), toInt(size.height)));
    }

    // Masks, stamps and captions take the next number; a callout keeps the id that it has in the
    // catalogue.
    Layer readLayer(pugi::xml_node element) {
        const std::string kind = element.name();
        const Rect box = boxAttributes(element);
        const double degrees = numberAttribute(element, "angle", 0);
        if (kind == "mask") {
            if (degrees != 0) throw Defect("a mask cannot be turned; turn the shape inside it");
            return {MaskLayer{++lastId_, maskShape(element, box.size())}, box};
        }
        if (kind == "stamp") return {StampLayer{++lastId_, stampArtwork(element)}, box, degrees};
        if (kind == "callout") return {CalloutLayer{catalogueBubble(element), element.text().get()}, box, degrees};
        if (kind == "caption") return {CalloutLayer{caption(element, box.size()), element.text().get()}, box, degrees};
        throw Defect("a layout has no <" + kind + ">");
    }

private:
    /// The `<style>` or `<art>` that the like-named attribute of `element` refers to.
    pugi::xml_node named(const char* kind, pugi::xml_node element) const {
        const std::string name = textAttribute(element, kind);
        const pugi::xml_node found = source_.find_child_by_attribute(kind, "name", name.c_str());
        if (!found) throw Defect("there is no <" + std::string(kind) + "> named \"" + name + "\"");
        return found;
    }

    BitmapData maskShape(pugi::xml_node element, Size size) const {
        if (!element.first_child()) return must(BitmapData::transparent(size.width, size.height, opaqueArgb(0)));
        BitmapData shape = draw(element, size);
        if (!shape.visibleBounds()) throw Defect("the mask would show nothing of the photo");
        return shape;
    }

    // The artwork keeps the size given on `<art>` and is scaled to the layer's box later. Unlike
    // in `draw`, the `<defs>` are not copied in, so an `<art>` must hold whatever it refers to.
    Artwork stampArtwork(pugi::xml_node element) const {
        const pugi::xml_node art = named("art", element);
        return loadArtwork(toBytes(svgDocument(boxAttributes(art).size(), markupInside(art))));
    }

    Bubble catalogueBubble(pugi::xml_node element) const {
        const auto found = packed_.callouts.find(toInt(numberAttribute(element, "id")));
        if (found == packed_.callouts.end())
            throw Defect("the manifest has no callout " + textAttribute(element, "id"));
        return found->second;
    }

    /// A caption is a callout whose bubble is invisible or a plain plate, so that any text fits itself into its place.
    Bubble caption(pugi::xml_node element, Size size) {
        const auto rectangle = [](const Rect& rect) {
            return "<rect x=\"" + decimal(rect.x) + "\" y=\"" + decimal(rect.y) + "\" width=\"" + decimal(rect.width) +
                   "\" height=\"" + decimal(rect.height) + "\" ";
        };
        const Rect whole{0, 0, size.width, size.height};
        const double padding = numberAttribute(element, "padding", 0);
        std::string content;
        if (const std::string plate = element.attribute("plate").value(); !plate.empty()) {
            content += "<g id=\"colorBox\">" + rectangle(whole) + "fill=\"" + plate + "\"/></g>\n";
        }
        // This invisible box marks the place of the text. It is inset twice as far sideways as
        // above and below.
        content += rectangle(whole.inflated(-2 * padding, -padding)) + "id=\"textBox\" fill=\"none\"/>\n";
        // The icon stands for the style in the callout's panel, whatever the user writes: with the template's own words
        // it would show them after they were changed.
        return makeBubble(++lastId_, toBytes(svgDocument(size, content)),
                          readTextStyle(named("style", element), packed_.styles), CAPTION_SAMPLE);
    }

    pugi::xml_node source_;
    const Packed& packed_;
    // The last number given out, so it is raised before each use.
    int lastId_;
};

// One pixel decides the shape: 1080 × 1081 already counts as portrait. A portrait layout of 900 ×
// 1200 passes when animated, but as a still its shorter side is under 1000.
void checkSize(const std::string& shape, Size size, bool animated) {
    const std::string actual = size.width > size.height   ? "landscape"
                               : size.width < size.height ? "portrait"
                                                          : "square";
    if (actual != shape) throw Defect("the " + shape + " layout has the size of a " + actual + " one");
    if (std::max(size.width, size.height) > MAX_SIDE) throw Defect("the " + shape + " layout is too large");
    if (!animated && std::min(size.width, size.height) < MIN_STILL_SIDE) {
        throw Defect("the " + shape + " layout is too small");
    }
}

}  // namespace

Matrix Layer::placement() const {
    // The layer is centred on the origin, turned, and then moved to the centre of its box; in
    // another order it would swing about a different point. A 200 × 100 box at (100, 50) has its
    // centre at (200, 100); turned by 90 degrees, its own top left corner lands on (250, 0).
    const Point center = box.center();
    return Matrix{}.translate(-box.width / 2, -box.height / 2).rotate(toRadians(degrees)).translate(center.x, center.y);
}

TemplateLayout readLayout(pugi::xml_node source, const std::string& shape, int templateId, const Packed& packed) {
    const pugi::xml_node element = source.find_child_by_attribute("layout", "shape", shape.c_str());
    if (!element) throw Defect("there is no " + shape + " layout");
    if (std::ranges::distance(element.children("mask")) != 1) throw Defect("the " + shape + " layout needs one <mask>");
    const int frames = toInt(numberAttribute(source, "frames", 1));
    if (frames < 1 || frames > MAX_FRAMES) throw Defect("\"frames\" must lie between 1 and " + decimal(MAX_FRAMES));
    const Size size = boxAttributes(element).size();
    checkSize(shape, size, frames > 1);

    LayoutReader reader(source, templateId, packed);
    TemplateLayout layout{.templateId = templateId,
                          .name = textAttribute(source, "name"),
                          .jpegBackground = source.attribute("background").value() == std::string_view("jpg")};
    const pugi::xml_node background = element.child("background");
    for (int frame = 0; frame < frames; ++frame) {
        BitmapData picture = must(BitmapData::opaque(size.width, size.height));
        // Four frames are drawn at 0, 0.25, 0.5 and 0.75. The end is left out, because in a loop
        // that closes on its start it would show the first frame twice.
        picture.draw(reader.draw(background, size, double(frame) / frames));
        layout.backgroundFrames.push_back(picture);
    }
    for (const pugi::xml_node child : element.children()) {
        // Only the first `<background>` is skipped; a second one reaches `readLayer`, which
        // rejects it.
        if (child != background) layout.layers.push_back(reader.readLayer(child));
    }
    return layout;
}

}  // namespace varnelt::packer
