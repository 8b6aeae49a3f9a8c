/*
 * Text is run through an `XmlCensus` against `themeBounds` before pugixml builds a tree from it,
 * either whole or piece by piece while the archive inflates it. The tree then stays in the
 * `Theme`, and each lookup walks it anew and hands out nodes that point into it. A missing element
 * is a null node whose children and attributes read as empty, so chained lookups need no checks
 * between steps. `themeBounds` is one variable for the whole process, so lifting a bound affects
 * later themes too.
 */
#include "document/package/theme.h"

#include <cstdint>
#include <limits>

#include "catalog/config.h"
#include "document/package/package_bounds.h"
#include "document/package/values.h"
#include "platform/storage/zip_archive.h"

namespace varnelt::document {
namespace {

struct KindName {
    std::string_view name;
    LayerModelType kind;
};

// Besides these and the legacy overlay, a type is skipped: "layer.background", "layer.crop", "layer.compound" (which
// no kind of layer carries) and any other.
constexpr KindName BUILT_KINDS[] = {
    {"layer.stamp", LayerModelType::STAMP},
    {"layer.cutout", LayerModelType::CUTOUT},
    {"layer.user_cutout", LayerModelType::USER_CUTOUT},
    {"layer.callout", LayerModelType::CALLOUT},
    {"layer.text", LayerModelType::TEXT},
    {"layer.frame", LayerModelType::FRAME},
    {"layer.mask", LayerModelType::MASK},
    // Older packages.
    {"com.ostrik.graphics::Callout", LayerModelType::CALLOUT},
    {"com.ostrik.graphics::Frame", LayerModelType::FRAME},
    {"com.ostrik.text::Text", LayerModelType::TEXT},
};
// Kept out of the table because this one name stands for two kinds, which `kindOf` tells apart by
// the layer's content.
constexpr std::string_view LEGACY_OVERLAY = "com.ostrik.graphics::Overlay";

/// What a theme is counted against: the bounds, unless a test lifted one.
XmlLimits themeBounds = PackageBounds::THEME;

// Keeps the census's code, so a caller can still tell a theme that is too large from one that is
// malformed.
Error refused(const Error& census) {
    return {census.code, "theme.xml: " + census.message};
}

}  // namespace

// Expects text that the census has already passed. `load_buffer` copies the text, so the caller's
// buffer may go once this returns.
Result<std::shared_ptr<const Theme>> Theme::parseCounted(std::string_view text) {
    auto theme = std::make_shared<Theme>();
    const pugi::xml_parse_result parsed =
        theme->document_.load_buffer(text.data(), text.size(), pugi::parse_default, pugi::encoding_utf8);
    if (!parsed) return Error{ErrorCode::Invalid, std::string("theme.xml: ") + parsed.description()};
    if (std::string_view(theme->root().name()) != "theme") {
        return Error{ErrorCode::Invalid, "theme.xml: the root is not a theme"};
    }
    return std::shared_ptr<const Theme>(std::move(theme));
}

Result<std::shared_ptr<const Theme>> Theme::parse(std::string_view text) {
    XmlCensus census(themeBounds);
    if (Result<void> counted = census.add(text); !counted) return refused(counted.error());
    return parseCounted(text);
}

Result<std::shared_ptr<const Theme>> Theme::read(const ZipArchive& package) {
    XmlCensus census(themeBounds);
    // `package.read` can fail for the archive's reasons or for the census's. This remembers which,
    // so that only a census error gets the "theme.xml" prefix and an archive error passes
    // unchanged.
    bool counted = true;
    const Result<Bytes> text = package.read("theme.xml", [&](ByteView piece) {
        Result<void> added = census.add(piece);
        counted = bool(added);
        return added;
    });
    if (!text) return counted ? text.error() : refused(text.error());
    return parseCounted(asText(*text));
}

void Theme::liftNodeBound() {
    // The bounds of bytes, attributes and depth stay in force.
    themeBounds.nodes = std::numeric_limits<std::uint64_t>::max();
}

std::string Theme::id() const {
    return xml::textOf(root().child("id"));
}

bool Theme::animated() const {
    // Exactly "1" counts here, unlike `xml::flag`, which wants "true".
    return xml::textOf(root().child("animated")) == "1";
}

std::vector<pugi::xml_node> Theme::layers() const {
    std::vector<pugi::xml_node> layers;
    for (const pugi::xml_node layer : root().child("layout").children("layer")) layers.push_back(layer);
    return layers;
}

pugi::xml_node Theme::crop() const {
    const pugi::xml_node crop = root().child("layout").child("crop");
    // A crop that is empty or holds nothing but text has no element child and is answered as a
    // null node.
    return crop.find_child([](const pugi::xml_node& node) { return node.type() == pugi::node_element; })
               ? crop
               : pugi::xml_node{};
}

pugi::xml_node Theme::background() const {
    return root().child("backgrounds").child("background");
}

std::string Theme::backgroundEntry() const {
    const std::string folder = background().attribute("resource_path").value();
    // A folder "/a" and a file "b.png" join to "/a/b.png". An empty folder still leaves a slash in
    // front, which is stripped as well.
    return std::string(
        catalog::stripLeadingSlash(folder + "/" + background().attribute("background_file_name").value()));
}

std::vector<pugi::xml_node> Theme::callouts() const {
    std::vector<pugi::xml_node> callouts;
    // Several `callouts` groups may stand under the root; their entries are joined in document
    // order.
    for (const pugi::xml_node group : root().children("callouts")) {
        for (const pugi::xml_node callout : group.children("callout")) callouts.push_back(callout);
    }
    return callouts;
}

pugi::xml_node Theme::findOverlay(std::string_view group, int id) const {
    // A stamp or cutout may share its id with a mask; a layer looks among its own kind first.
    for (const bool ownGroup : {true, false}) {
        // The first pass takes the groups whose type equals `group`, the second the others. If id
        // 7 stands in a foreign group and later in the layer's own, the own one is found although
        // it comes second in the document.
        for (const pugi::xml_node overlays : root().children("overlays")) {
            if (ownGroup != (group == overlays.attribute("type").value())) continue;
            for (const pugi::xml_node overlay : overlays.children("overlay")) {
                // `attributeId` reads a missing or unreadable id as 0, so a search for 0 also
                // matches such an overlay.
                if (xml::attributeId(overlay) == id) return overlay;
            }
        }
    }
    return {};
}

std::string maskEntryOf(const pugi::xml_node& overlay) {
    const std::string folder = overlay.attribute("resource_path").value();
    const std::string source = overlay.attribute("source").value();
    return std::string(catalog::stripLeadingSlash(folder.empty() ? source : folder + "/" + source));
}

std::optional<LayerModelType> kindOf(const pugi::xml_node& layer) {
    const pugi::xml_attribute type = layer.attribute("type");
    // The presence of `type` decides, not its content: an empty `type` still hides `name`, matches
    // nothing below and gives no kind.
    const std::string_view name = type ? type.value() : layer.attribute("name").value();
    if (name == LEGACY_OVERLAY) {
        // The mask must hold text; an empty `mask` element still makes a stamp.
        const bool hasMask = !xml::textOf(layer.child("overlay").child("mask")).empty();
        return hasMask ? LayerModelType::MASK : LayerModelType::STAMP;
    }
    for (const auto& [known, kind] : BUILT_KINDS) {
        if (name == known) return kind;
    }
    return std::nullopt;
}

void Theme::liftBounds() {
    constexpr std::uint64_t NONE = std::numeric_limits<std::uint64_t>::max();
    themeBounds = {.bytes = NONE, .nodes = NONE, .attributes = NONE, .depth = NONE};
}

}  // namespace varnelt::document
