#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <utility>

#include "platform/core/account.h"
#include "platform/core/bounds.h"
#include "platform/core/result.h"
#include "platform/storage/xml_census.h"

namespace varnelt::inline platform {
class ZipArchive;
}

namespace varnelt::document {

class LayerModel;
class Template;
class Theme;

/// What opening one template package may cost, and so what a picture in the editor may cost, since what it saves must
/// open again: the names by which the document knows the table's numbers (`bounds`), which says what each bounds. A
/// package past these bounds is refused with the build's error: before anything is decoded where its "theme.xml" and
/// the headers of its pictures tell, and otherwise, for what only loading a layer tells, before that layer reaches the
/// canvas. The editor refuses to add what would take a picture past them.
struct PackageBounds {
    static constexpr std::size_t MAX_LAYERS = bounds::LAYERS;
    /// Of one text, in characters.
    static constexpr std::size_t MAX_TEXT = bounds::TEXT_CHARACTERS;
    /// All the texts of a picture together, in characters.
    static constexpr std::size_t MAX_CHARACTERS = bounds::PICTURE_CHARACTERS;
    /// Decoded pictures and drawn layers together.
    static constexpr double MAX_PIXELS = bounds::PICTURE_PIXELS;
    /// Frames of an animated background.
    static constexpr int MAX_FRAMES = bounds::BACKGROUND_FRAMES;
    /// What a view draws of one layer at most, however far the layer is stretched.
    static constexpr double MAX_DRAWN_PIXELS = bounds::LAYER_RASTER_PIXELS;
    /// The entries of a theme's lists of resources together.
    static constexpr std::size_t MAX_RESOURCES = bounds::RESOURCES;
    /// The files of the stamps and callouts that a package carries, in bytes.
    static constexpr std::uint64_t MAX_ARTWORK_BYTES = bounds::PACKAGE_ARTWORK_BYTES;
    /// Stops of one gradient of a style.
    static constexpr std::size_t MAX_GRADIENT_STOPS = bounds::STYLE_GRADIENT_STOPS;
    /// "theme.xml", counted as it is inflated and before any tree of it is made (`XmlCensus`).
    static constexpr XmlLimits THEME{.bytes = bounds::THEME_BYTES,
                                     .nodes = bounds::THEME_NODES,
                                     .attributes = bounds::THEME_ATTRIBUTES,
                                     .depth = bounds::THEME_DEPTH};
    /// Artwork drawn, in elements of its outlines times the side of the raster that each is filled across.
    static constexpr double MAX_ARTWORK_DRAWN = bounds::ARTWORK_DRAWN;
    /// A pixel that a shape of artwork paints, in the units of `MAX_ARTWORK_DRAWN`.
    static constexpr double PAINTED_PIXEL = bounds::ARTWORK_PAINTED_PIXEL;
};

/// What a picture's account allows, by the table's figures: the forecast above refuses a package before any work, and
/// the account, charged where the work is paid, stops whatever the forecast did not foresee. Memory is what the
/// picture's pixels, glyphs, artwork and lines hold at once; work is the time that the picture's work took.
struct PictureAllowance {
    /// From the package's bytes to the last layer on the canvas.
    static Account::Allowance opening();
    /// What one turn of the editor may do to the open picture: a layer added, a text lengthened and drawn.
    static Account::Allowance editing();
    /// The picture drawn at its output size, encoded and written, beside what the editor holds of it.
    static Account::Allowance saving();
};

/// What a picture, or a part of it, costs to open and to save, counted from its models before anything is laid out.
struct PictureCost {
    std::size_t layers = 0;
    std::size_t characters = 0;
    /// Of the pictures decoded and drawn, each at the size at which it is drawn in the picture's own pixels.
    double pixels = 0;
    /// Of the artwork drawn, as `PackageBounds::MAX_ARTWORK_DRAWN` counts it.
    double artwork = 0;

    PictureCost& operator+=(const PictureCost& other);
    PictureCost& operator-=(const PictureCost& other);
};

/// The characters of a text, not its bytes.
std::size_t charactersIn(std::string_view text);

/// One layer, as built: its pictures, the artwork and texts that it draws, and its characters.
PictureCost costOf(const LayerModel& layer);
/// The background and every layer.
PictureCost costOf(const Template& document);
/// What `added` costs beside the layers of `document`: its artwork counts only at a side at which no layer of the
/// document draws it already, as a copy of the same size shares their raster.
PictureCost costBeside(const Template& document, const LayerModel& added);
/// Of that, the pixels of the background, or of its frames, and of the masks' pictures and photos, as decoded.
double picturesOf(const Template& document);
/// The build's error when `cost` is past a bound; `what` names the cost in the trace. The one rule that opening a
/// package (from its text, and as its layers are built), the editor's admission of a new layer or a longer text and
/// the save all ask.
Result<void> withinBounds(const PictureCost& cost, const std::string& what);

/// Refuses a theme with too many layers, too long a text, too many frames, resources or stops of a gradient, whose
/// stamps and callouts carry too much artwork, or whose
/// background and mask pictures would decode to more than the bound. Answers with the pixels that those pictures take.
/// The error's message is the user's.
Result<double> checkPackage(const Theme& theme, const ZipArchive& package);

/// Drawing a layer's artwork once it is built: layers that show one artwork at one size draw it once, and share what
/// it drew, so they count once, by the `artwork` and the `side`.
struct ArtworkDrawing {
    const void* artwork = nullptr;
    long side = 0;
    double cost = 0;  ///< As `PackageBounds::MAX_ARTWORK_DRAWN` counts it.
};
/// None for a layer without vector artwork.
std::optional<ArtworkDrawing> artworkDrawingOf(const LayerModel& layer);

/// The artwork that layers draw together, each artwork at each side once.
class DrawnArtwork {
public:
    /// What `layer` draws beyond the layers added before it.
    double add(const LayerModel& layer);

private:
    std::set<std::pair<const void*, long>> drawn_;
};

/// The pixels that a layer takes once built, beyond those `checkPackage` counted: the picture of a stamp or a
/// cutout, and the artwork of either or of a callout, and a free text or a callout's, as drawn at the layer's scale.
double builtPixels(const LayerModel& layer);

/// For the tests that show what the process of a package's trial does without these bounds: from now on, and for the
/// rest of the process, artwork counts by its elements alone, not by what its shapes paint, and frame layers count
/// none of the background that they are drawn across.
void liftOverdrawBounds();

}  // namespace varnelt::document
