#include "document/package/package_bounds.h"

#include <algorithm>
#include <cmath>
#include <set>
#include <string>
#include <unordered_map>

#include "catalog/config.h"
#include "context/errors.h"
#include "document/layers/callout_layer_model.h"
#include "document/layers/mask_layer_model.h"
#include "document/layers/stamp_layer_model.h"
#include "document/layers/text_layer_model.h"
#include "document/package/style_xml.h"
#include "document/package/theme.h"
#include "document/package/values.h"
#include "document/template.h"
#include "platform/core/trace.h"
#include "platform/image/codecs.h"
#include "platform/image/picture_segments.h"
#include "platform/movie/movie.h"
#include "platform/storage/zip_archive.h"

namespace varnelt::document {
namespace {

Error refusal(const std::string& cause) {
    trace("Template: " + cause);
    return {ErrorCode::TooLarge, context::EditorErrorMessage::TOO_LARGE};
}

/// The pixels of each picture that the package holds, read once however many layers use it.
class StoredPixels {
public:
    explicit StoredPixels(const ZipArchive& package) : package_(package) {}

    /// None for an entry that is missing or no picture: its loading fails, and costs nothing. Only as much of the
    /// entry is inflated as leads to its header, and none of it is kept.
    double of(const std::string& entry) {
        const auto [known, added] = sizes_.try_emplace(entry, 0);
        if (added && package_.contains(entry)) {
            StoredPixelsReader header;
            static_cast<void>(package_.scan(entry, [&](ByteView piece) -> Result<void> {
                if (header.add(piece)) return Error{ErrorCode::Invalid, "read as far as its header"};
                return {};
            }));
            known->second = double(header.pixels().value_or(0));
        }
        return known->second;
    }

private:
    const ZipArchive& package_;
    std::unordered_map<std::string, double> sizes_;
};

/// Whether what artwork paints over itself and what frames draw are counted: unless a test lifted that.
bool overdrawCounted = true;

/// What a frame draws over a background of `background` pixels: all of it, and no more than a view draws of a layer.
double framePixels(double background) {
    if (!overdrawCounted) return 0;
    return std::min(background, PackageBounds::MAX_DRAWN_PIXELS);
}

/// The most stops of any gradient in the theme, its layers' fills and its callouts' presets alike.
std::size_t mostGradientStops(const Theme& theme) {
    struct Walker final : pugi::xml_tree_walker {
        bool for_each(pugi::xml_node& node) override {
            if (node.type() == pugi::node_element && xml::isGradientFill(node)) {
                most = std::max(most, xml::gradientStopsIn(xml::textOf(node)));
            }
            return true;
        }
        std::size_t most = 0;
    } walker;
    theme.root().traverse(walker);
    return walker.most;
}

/// The entries of all the theme's lists of resources.
std::size_t resourcesIn(const Theme& theme) {
    constexpr std::string_view lists[] = {"backgrounds", "overlays", "callouts", "frames", "fonts", "patterns"};
    std::size_t count = 0;
    for (const pugi::xml_node list : theme.root().children()) {
        if (std::ranges::find(lists, std::string_view(list.name())) == std::end(lists)) continue;
        for (const pugi::xml_node entry : list.children()) count += entry.type() == pugi::node_element;
    }
    return count;
}

/// The bytes of the files that the package carries for its own stamps and callouts, as their entries claim, each once.
std::uint64_t artworkIn(const Theme& theme, const ZipArchive& package) {
    std::set<std::string> entries;
    for (const pugi::xml_node group : theme.root().children("overlays")) {
        if (std::string_view(group.attribute("type").value()) != "Stamp") continue;
        for (const pugi::xml_node overlay : group.children("overlay")) {
            entries.insert("stamps/" + std::string(overlay.attribute("id").value()) + "/" +
                           overlay.attribute("source").value());
        }
    }
    for (const pugi::xml_node callout : theme.callouts()) {
        const std::string folder = callout.attribute("resource_path").value();
        entries.insert((folder.empty() ? "" : folder + "/") + callout.attribute("source").value());
    }
    std::uint64_t bytes = 0;
    for (const std::string& entry : entries)
        bytes += package.claimedSize(catalog::stripLeadingSlash(entry)).value_or(0);
    return bytes;
}

}  // namespace

std::size_t charactersIn(std::string_view text) {
    return std::ranges::count_if(text, [](char byte) { return (static_cast<unsigned char>(byte) & 0xC0) != 0x80; });
}

Result<double> checkPackage(const Theme& theme, const ZipArchive& package) {
    // Layers of a kind that is not built are passed over, and cost nothing.
    std::vector<pugi::xml_node> layers = theme.layers();
    std::erase_if(layers, [](const pugi::xml_node& layer) { return !kindOf(layer); });
    StoredPixels pictures(package);
    const double background = pictures.of(theme.backgroundEntry());
    PictureCost cost{.layers = layers.size(), .pixels = background};
    if (Result<void> within = withinBounds(cost, "the package"); !within) return within.error();
    if (const int frames = xml::integer(theme.root(), "bg_frames").value_or(0);
        theme.animated() && frames > PackageBounds::MAX_FRAMES) {
        return refusal("the background has " + std::to_string(frames) + " frames");
    }
    if (const std::size_t resources = resourcesIn(theme); resources > PackageBounds::MAX_RESOURCES) {
        return refusal("the package lists " + std::to_string(resources) + " resources");
    }
    if (const std::uint64_t artwork = artworkIn(theme, package); artwork > PackageBounds::MAX_ARTWORK_BYTES) {
        return refusal("its stamps and callouts carry " + std::to_string(artwork) + " bytes");
    }
    if (const std::size_t stops = mostGradientStops(theme); stops > PackageBounds::MAX_GRADIENT_STOPS) {
        return refusal("a gradient has " + std::to_string(stops) + " stops");
    }
    // The frames are cut from the sheet where they were stored, so it cannot be read reduced as a still one is.
    if (theme.animated() && cost.pixels > double(MAX_WHOLE_PIXELS)) return refusal("the sheet of frames is too large");
    for (const pugi::xml_node& layer : layers) {
        const std::size_t length = charactersIn(xml::textOf(layer.child("text")));
        if (length > PackageBounds::MAX_TEXT) return refusal("a text of " + std::to_string(length) + " characters");
        cost.characters += length;
        // A frame is drawn across the whole picture, each frame layer as it is built, though the last one stays.
        if (kindOf(layer) == LayerModelType::FRAME) cost.pixels += framePixels(background);
        if (kindOf(layer) == LayerModelType::MASK) {
            const int id = xml::integer(layer.child("overlay"), "overlay_id").value_or(0);
            if (const pugi::xml_node overlay = theme.findOverlay("Mask", id)) {
                cost.pixels += pictures.of(maskEntryOf(overlay));
            }
            if (const pugi::xml_node photo = layer.child("photo"))
                cost.pixels += pictures.of(xml::textOf(photo.child("fileName")));
        }
        if (Result<void> within = withinBounds(cost, "the package"); !within) return within.error();
    }
    return cost.pixels;
}

namespace {

/// An area of unstretched pixels, stretched by the placement's scale, and no more than a view draws.
double drawn(double area, const Placement& placement) {
    const double pixels = std::abs(area * placement.scaleX * placement.scaleY);
    return std::isfinite(pixels) ? std::min(pixels, PackageBounds::MAX_DRAWN_PIXELS) : PackageBounds::MAX_DRAWN_PIXELS;
}

}  // namespace

std::optional<ArtworkDrawing> artworkDrawingOf(const LayerModel& layer) {
    const auto* artwork = dynamic_cast<const ArtworkLayerModel*>(&layer);
    const auto* movie = artwork ? dynamic_cast<const Movie*>(artwork->instance().get()) : nullptr;
    if (!movie || movie->outlineElements() == 0) return std::nullopt;
    const Size size = artwork->instanceSize();
    const double side =
        std::max(std::abs(size.width * artwork->placement.scaleX), std::abs(size.height * artwork->placement.scaleY));
    // A view draws no more than its bound of pixels, whatever the stretch.
    const double shown = std::isfinite(side) ? std::min(side, std::sqrt(PackageBounds::MAX_DRAWN_PIXELS)) : 0;
    const long pixels = std::max(1L, std::lround(shown));
    // Each shape is filled across the raster, and what it paints is blended pixel by pixel: artwork of few elements
    // may still paint its raster many times over.
    const double painted =
        overdrawCounted ? movie->paintedAreas() * drawn(size.width * size.height, artwork->placement) : 0;
    return ArtworkDrawing{movie->artworkIdentity(), pixels,
                          double(movie->outlineElements()) * double(pixels) + painted * PackageBounds::PAINTED_PIXEL};
}

double DrawnArtwork::add(const LayerModel& layer) {
    const std::optional<ArtworkDrawing> drawing = artworkDrawingOf(layer);
    return drawing && drawn_.insert({drawing->artwork, drawing->side}).second ? drawing->cost : 0;
}

double builtPixels(const LayerModel& layer) {
    if (const auto* text = dynamic_cast<const TextLayerModel*>(&layer)) {
        // Before its layout, a text is taken to need a square of its font's size for each character, which holds its
        // lines, their outlines and its shadow.
        return drawn(double(charactersIn(text->text)) * text->fontSize * text->fontSize, text->placement);
    }
    const auto* artwork = dynamic_cast<const ArtworkLayerModel*>(&layer);
    if (!artwork) return 0;
    const Size size = artwork->instanceSize();
    double pixels = drawn(size.width * size.height, artwork->placement);
    if (const auto* stamp = dynamic_cast<const StampLayerModel*>(&layer)) {
        const BitmapData picture = stamp->picture();
        pixels += double(picture.width()) * picture.height();
    }
    if (const auto* callout = dynamic_cast<const CalloutLayerModel*>(&layer)) {
        // A callout's text is drawn into its box at the bubble's scale: its lines, their outlines and its shadow take
        // about the box once more, by what a save measures, and no more than a view draws of one layer.
        const Rect& box = callout->textRect();
        pixels += drawn(box.width * box.height, callout->placement);
    }
    return pixels;
}

namespace {

/// In the account's units of work.
constexpr std::int64_t work(std::int64_t milliseconds) {
    return milliseconds * (Account::Allowance::SECOND / 1000);
}

}  // namespace

Account::Allowance PictureAllowance::opening() {
    return {.memory = bounds::OPENING_MEMORY, .work = work(bounds::OPENING_MS), .what = "the opening"};
}

Account::Allowance PictureAllowance::editing() {
    return {.memory = bounds::EDITING_MEMORY, .work = work(bounds::EDITING_MS), .perTurn = true, .what = "the editing"};
}

Account::Allowance PictureAllowance::saving() {
    return {.memory = bounds::SAVING_MEMORY, .work = work(bounds::SAVING_MS), .what = "the save"};
}

PictureCost& PictureCost::operator+=(const PictureCost& other) {
    layers += other.layers;
    characters += other.characters;
    pixels += other.pixels;
    artwork += other.artwork;
    return *this;
}

PictureCost& PictureCost::operator-=(const PictureCost& other) {
    layers -= std::min(layers, other.layers);
    characters -= std::min(characters, other.characters);
    pixels = std::max(0.0, pixels - other.pixels);
    artwork = std::max(0.0, artwork - other.artwork);
    return *this;
}

namespace {

double pixelsOf(const BitmapData& picture) {
    return double(picture.width()) * picture.height();
}

std::size_t charactersOf(const LayerModel& layer) {
    if (const auto* text = dynamic_cast<const TextLayerModel*>(&layer)) return charactersIn(text->text);
    if (const auto* callout = dynamic_cast<const CalloutLayerModel*>(&layer)) {
        return charactersIn(callout->constrainedText.text);
    }
    return 0;
}

}  // namespace

PictureCost costOf(const LayerModel& layer) {
    const std::optional<ArtworkDrawing> drawing = artworkDrawingOf(layer);
    PictureCost cost{.layers = 1,
                     .characters = charactersOf(layer),
                     .pixels = builtPixels(layer),
                     .artwork = drawing ? drawing->cost : 0};
    if (const auto* mask = dynamic_cast<const MaskLayerModel*>(&layer)) {
        cost.pixels += pixelsOf(mask->mask) + pixelsOf(mask->photo());
    }
    return cost;
}

PictureCost costOf(const Template& document) {
    PictureCost cost{.pixels = picturesOf(document)};
    const BackgroundLayerModel& shown = *document.background();
    const double background = pixelsOf(shown.getFrames().empty() ? shown.getBitmap() : shown.getFrames().front());
    DrawnArtwork drawn;
    for (const auto& layer : document.layers) {
        const double frame = layer->type() == LayerModelType::FRAME ? framePixels(background) : 0;
        cost += {.layers = 1,
                 .characters = charactersOf(*layer),
                 .pixels = builtPixels(*layer) + frame,
                 .artwork = drawn.add(*layer)};
    }
    return cost;
}

PictureCost costBeside(const Template& document, const LayerModel& added) {
    PictureCost cost = costOf(added);
    DrawnArtwork drawn;
    for (const auto& layer : document.layers) drawn.add(*layer);
    cost.artwork = drawn.add(added);
    return cost;
}

double picturesOf(const Template& document) {
    const BackgroundLayerModel& background = *document.background();
    double pixels = 0;
    for (const BitmapData& frame : background.getFrames()) pixels += pixelsOf(frame);
    if (background.getFrames().empty()) pixels = pixelsOf(background.getBitmap());
    for (const auto& layer : document.layers) {
        if (const auto* mask = dynamic_cast<const MaskLayerModel*>(layer.get())) {
            pixels += pixelsOf(mask->mask) + pixelsOf(mask->photo());
        }
    }
    return pixels;
}

Result<void> withinBounds(const PictureCost& cost, const std::string& what) {
    if (cost.layers > PackageBounds::MAX_LAYERS)
        return refusal(what + " would have " + std::to_string(cost.layers) + " layers");
    if (cost.characters > PackageBounds::MAX_CHARACTERS) {
        return refusal(what + " would hold " + std::to_string(cost.characters) + " characters");
    }
    if (cost.pixels > PackageBounds::MAX_PIXELS) return refusal(what + " would take too many pixels");
    if (cost.artwork > PackageBounds::MAX_ARTWORK_DRAWN) return refusal(what + " would draw too much artwork");
    return {};
}

void liftOverdrawBounds() {
    overdrawCounted = false;
}

}  // namespace varnelt::document
