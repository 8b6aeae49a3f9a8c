/*
 * Writes a layout as a zip: the assets in folders, and `theme.xml`, which describes them and
 * places the layers. Constructing a `PackageWriter` does most of the work: each layer goes to the
 * `add` overload for its content, which stores files in the archive and appends the matching nodes
 * to the XML. `finish` must come last, since only then is the XML complete and can fill the entry
 * reserved for it.
 */
#include <algorithm>

#include "packer/catalogue/source.h"
#include "packer/catalogue/template_layout.h"
#include "platform/storage/zip_archive.h"

namespace varnelt::packer {
namespace {

constexpr int SHEET_COLUMNS = 5;
constexpr double FRAME_MILLISECONDS = 100;
constexpr double MASK_ICON_SIDE = 48;

constexpr const char* OVERLAY_LAYER = "com.ostrik.graphics::Overlay";
constexpr const char* CALLOUT_LAYER = "com.ostrik.graphics::Callout";

/// The frames row by row. A single frame is its own sheet.
BitmapData tileSheet(const std::vector<BitmapData>& frames) {
    // Seven frames make 5 columns and (7 + 4) / 5 = 2 rows; frame 5, counted from 0, starts the
    // second row. `frames` must not be empty, and the size of the first is taken for all.
    const int count = int(frames.size());
    const int columns = std::min(count, SHEET_COLUMNS);
    const int rows = (count + columns - 1) / columns;
    const Rect frame = frames.front().rect();
    BitmapData sheet = must(BitmapData::opaque(frame.width * columns, frame.height * rows));
    for (int i = 0; i < count; ++i) {
        const int row = i / columns;
        sheet.copyPixels(frames[i], frame, {frame.width * (i % columns), frame.height * row});
    }
    return sheet;
}

class PackageWriter {
public:
    explicit PackageWriter(const TemplateLayout& layout) : theme_(document_.append_child("theme")) {
        archive_.put("theme.xml", {});  // Reserves the first place.
        // Shipped themes name their id twice; the app reads the first.
        appendValue(theme_, "id", layout.templateId);
        appendValue(theme_, "id", layout.templateId);
        appendValue(theme_, "name", layout.name);
        addAnimation(layout.backgroundFrames);
        layout_ = theme_.append_child("layout");
        addBackground(layout);
        callouts_ = theme_.append_child("callouts");
        for (const Layer& layer : layout.layers) {
            // The type of the content picks the overload. `layout_` and `callouts_` must exist by
            // now, because the overloads append to them.
            std::visit([&](const auto& content) { add(layer, content); }, layer.content);
        }
    }

    Bytes finish() {
        archive_.put("theme.xml", toBytes(markupOf(theme_)));
        return must(archive_.serialize());
    }

private:
    void addAnimation(const std::vector<BitmapData>& frames) {
        appendValue(theme_, "animated", frames.size() > 1 ? "1" : "0");
        if (frames.size() == 1) return;
        // The size of one frame, not of the whole sheet, so that a reader can cut the sheet up
        // again. A still background gets only the flag above.
        appendValue(theme_, "bg_frame_width", frames.front().width());
        appendValue(theme_, "bg_frame_height", frames.front().height());
        appendValue(theme_, "bg_frame_delay", FRAME_MILLISECONDS);
        appendValue(theme_, "bg_frames", double(frames.size()));
    }

    void addBackground(const TemplateLayout& layout) {
        const std::string name = layout.jpegBackground ? "01.jpg" : "01.png";
        const BitmapData sheet = tileSheet(layout.backgroundFrames);
        archive_.put("backgrounds/" + name, layout.jpegBackground ? jpeg(sheet) : png(sheet));
        pugi::xml_node background = theme_.append_child("backgrounds").append_child("background");
        background.append_attribute("background_file_name") = name.c_str();
        background.append_attribute("resource_path") = "backgrounds";
    }

    // The mask was drawn at the size of its box, so passing that as the unscaled size gives a
    // scale of 1.
    void add(const Layer& layer, const MaskLayer& mask) {
        const std::string entry = addResource(overlays("Mask").append_child("overlay"), "masks", mask.id, "mask.png",
                                              png(mask.shape), png(fitted(mask.shape, MASK_ICON_SIDE)));
        // An overlay that names a mask file is a mask; any other is a stamp.
        appendValue(addLayer(OVERLAY_LAYER, layer, mask.id, layer.box.size()).child("overlay"), "mask", "/" + entry);
    }

    void add(const Layer& layer, const StampLayer& stamp) {
        const Movie& movie = *stamp.artwork.movie;
        addResource(overlays("Stamp").append_child("overlay"), "stamps", stamp.id, "stamp.svg", stamp.artwork.file,
                    iconOf(movie));
        const pugi::xml_node element = addLayer(OVERLAY_LAYER, layer, stamp.id, movie.declaredSize());
        element.child("overlay").append_child("mask");
        // Overwrites the "false" that `addLayer` wrote, which masks and callouts keep.
        element.child("stageLock").text() = "true";
    }

    void add(const Layer& layer, const CalloutLayer& callout) {
        const Bubble& bubble = callout.bubble;
        // A bubble used by several layers is stored once, while each use still gets a layer of its
        // own.
        if (!callouts_.find_child_by_attribute("id", std::to_string(bubble.id).c_str())) {
            const pugi::xml_node resource = callouts_.append_child("callout");
            addResource(resource, "callouts", bubble.id, "callout.svg", bubble.artwork.file, bubble.icon);
            appendPreset(resource, bubble.style);
        }
        pugi::xml_node element = addLayer(CALLOUT_LAYER, layer, bubble.id, bubble.artwork.movie->declaredSize());
        appendValue(element, "autofill", "true");
        // CDATA lets the text keep ampersands and angle brackets as they are.
        element.append_child("text").append_child(pugi::node_cdata).set_value(callout.text.c_str());
    }

    // `unscaled` is the asset's own size and must not be zero: a stamp of 150 × 100 in a box of
    // 300 × 100 gets an `sX` of 2 and an `sY` of 1.
    pugi::xml_node addLayer(const char* kind, const Layer& layer, int id, Size unscaled) {
        pugi::xml_node element = layout_.append_child("layer");
        element.append_attribute("name") = kind;
        appendValue(element, "locked", "false");
        appendValue(element.append_child("overlay"), "overlay_id", id);
        appendValue(element, "stageLock", "false");
        appendValue(element, "alpha", 1.0);
        appendValue(element, "sX", layer.box.width / unscaled.width);
        appendValue(element, "sY", layer.box.height / unscaled.height);
        appendValue(element, "angle", layer.degrees);
        // The place where the layer's own corner lands after turning. With an angle it differs
        // from the corner of `box`, which would put the layer in the wrong place.
        const Point corner = layer.placement().map(Point{});
        appendValue(element, "x", corner.x);
        appendValue(element, "y", corner.y);
        appendValue(element, "visible", "true");
        return element;
    }

    /// Stores an asset with its icon, describes both in `resource`, and returns the asset's entry name.
    std::string addResource(pugi::xml_node resource, const std::string& kind, int id, const std::string& name,
                            Bytes file, Bytes icon) {
        // Mask 12301 is stored as `masks/12301/mask.png` with `icon.png` beside it. `resource`
        // must be a new node, since the attributes are appended and replace nothing.
        const std::string folder = kind + "/" + std::to_string(id);
        archive_.put(folder + "/" + name, std::move(file));
        archive_.put(folder + "/icon.png", std::move(icon));
        resource.append_attribute("id") = id;
        resource.append_attribute("source") = name.c_str();
        resource.append_attribute("icon") = "icon.png";
        resource.append_attribute("resource_path") = folder.c_str();
        return folder + "/" + name;
    }

    // Finds the group for `type` or makes it at first use, so a theme has at most one group of
    // each type.
    pugi::xml_node overlays(const char* type) {
        if (const pugi::xml_node group = theme_.find_child_by_attribute("overlays", "type", type)) return group;
        pugi::xml_node group = theme_.append_child("overlays");
        group.append_attribute("type") = type;
        return group;
    }

    ZipArchive archive_;
    // Must be declared before `theme_`, which is initialised from it; the other nodes are handles
    // into it as well.
    pugi::xml_document document_;
    pugi::xml_node theme_;
    pugi::xml_node layout_;
    pugi::xml_node callouts_;
};

}  // namespace

Bytes packageOf(const TemplateLayout& layout) {
    return PackageWriter(layout).finish();
}

}  // namespace varnelt::packer
