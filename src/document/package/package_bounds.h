#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <utility>

#include "platform/core/account.h"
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
/// open again. A package past these bounds is refused with the build's error: before anything is decoded where its
/// "theme.xml" and the headers of its pictures tell, and otherwise, for what only loading a layer tells, before that
/// layer reaches the canvas. The editor refuses to add what would take a picture past them.
struct PackageBounds {
    /// A hundred times the layers of the fullest shipped template, and more than anybody adds by hand.
    static constexpr std::size_t MAX_LAYERS = 500;
    /// Ten times what the text entry lets the user type, in characters.
    static constexpr std::size_t MAX_TEXT = 1500;
    /// All the texts of a picture together, in characters: a hundred texts as long as the entry lets them be. Each
    /// character is laid out at every size that a callout's fitting tries, and a word may take a line picture of its
    /// own, on the screen and again in the save.
    static constexpr std::size_t MAX_CHARACTERS = 15'000;
    /// Decoded pictures and drawn layers together: 256 MB at four bytes a pixel, fifteen times the largest shipped
    /// template and several times a picture of a 2048² photo with ten layers.
    static constexpr double MAX_PIXELS = 64'000'000;
    /// Frames of an animated background. A save captures one on each 100 ms step of the animation before it writes
    /// them, so these take 2 s of the save; twice the frames of the catalogue's animated template.
    static constexpr int MAX_FRAMES = 20;
    /// What a view draws of one layer at most, however far the layer is stretched.
    static constexpr double MAX_DRAWN_PIXELS = 16 << 20;
    /// The entries of a theme's lists of resources together. A layer uses one at most, so what a save writes holds no
    /// more than the layers; the rest leaves room for the fonts that shipped ones list. Each entry is an asset that the
    /// editor's lists take in, looked for among all the others.
    static constexpr std::size_t MAX_RESOURCES = 2 * MAX_LAYERS;
    /// The files of the stamps and callouts that a package carries, in bytes. Each is read, and its artwork parsed
    /// and recorded, once however many layers show it, but each other one again: four of the largest movies that may
    /// be read, and some hundred times what any shipped template carries.
    static constexpr std::uint64_t MAX_ARTWORK_BYTES = 4 << 20;
    /// Stops of one gradient: one for each place that a ratio of 0..255 names, forty times the most of any shipped
    /// style and more than fit side by side on the gradient editor's bar. Every stop is blended over each line of a
    /// text, its outline and its shadow, on the screen and in the save.
    static constexpr std::size_t MAX_GRADIENT_STOPS = 256;
    /// "theme.xml", counted as it is inflated and before any tree of it is made (`XmlCensus`). The fullest package
    /// that the bounds above let through, all its layers callouts of the most characters with shadows of the longest
    /// gradients, and every resource that it may list a callout whose style fills with three of them, takes 29 MB,
    /// 48,000 elements and texts, 8,000 attributes and elements five deep; a layer of the saved form writes about 60
    /// elements and texts. These leave room above that.
    static constexpr XmlLimits THEME{.bytes = 64 << 20, .nodes = 250'000, .attributes = 50'000, .depth = 32};
    /// Artwork drawn, in elements of its outlines times the side of the raster that each is filled across, which
    /// takes this machine about 2 ns, and in pixels that its shapes paint (`PAINTED_PIXEL` each): half a second of
    /// it, each artwork counted once at each side at which it is drawn. A package can name its own artwork at as many
    /// sizes as it has layers, and its artwork can paint the raster over and over with a few elements, and nothing
    /// else would stop either before the work was done.
    static constexpr double MAX_ARTWORK_DRAWN = 250'000'000;
    /// A pixel that a shape of artwork paints, blended with a gradient at half opacity, in the units of
    /// `MAX_ARTWORK_DRAWN`: about as long as an element filled across a side. Each shape counts by its bounds.
    static constexpr double PAINTED_PIXEL = 1;
};

/// What a picture's account allows: the forecast above refuses a package before any work, and the account, charged
/// where the work is paid, stops whatever the forecast did not foresee. Memory is what the picture's pixels, glyphs,
/// artwork and lines hold at once; work is the time that the picture's work took. With what the app itself holds, an
/// opening stays within 3 s and 500 MB, and a save within 5 s and 700 MB: the opening may take all of its 3 s, since a
/// picture within the bounds may need most of them, and what the forecasts foresee is refused before that.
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
