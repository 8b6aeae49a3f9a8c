#pragma once

#include <cstddef>
#include <cstdint>

/// What input from outside may cost: every number about size that a check of a package, a picture, a font, an
/// artwork, a text, an archive, a file or a cache reads, in one place. Each check reads its number from here, under a
/// name of its own where its readers know one; where two numbers look alike but bound different things, their lines
/// say how. The figures that users meet are those that the README lists.
namespace varnelt::inline platform::bounds {

// ---- A picture: what opening one template package may cost, and so what a picture in the editor may cost, since
// ---- what it saves must open again.

/// Layers of a picture: a hundred times the layers of the fullest shipped template, and more than anybody adds by hand.
inline constexpr std::size_t LAYERS = 500;
/// Characters of one text: ten times what the text entry lets the user type.
inline constexpr std::size_t TEXT_CHARACTERS = 1500;
/// All the texts of a picture together, in characters: a hundred texts as long as the entry lets them be. Each
/// character is laid out at every size that a callout's fitting tries, and a word may take a line picture of its own,
/// on the screen and again in the save.
inline constexpr std::size_t PICTURE_CHARACTERS = 15'000;
/// Decoded pictures and drawn layers of a picture together: 256 MB at four bytes a pixel, fifteen times the largest
/// shipped template and several times a picture of a 2048² photo with ten layers. No one bitmap holds more either.
inline constexpr std::int64_t PICTURE_PIXELS = 64'000'000;
/// Frames of an animated background, whether a package's sheet says so or a saved animation's: a save captures one
/// on each 100 ms step of the animation before it writes them, so these take 2 s of the save; twice the frames of the
/// catalogue's animated template.
inline constexpr int BACKGROUND_FRAMES = 20;
/// What a view draws of one layer at most, however far the layer is stretched, and what a package's layer is counted
/// at most: no more than this many pixels and no side longer than `LAYER_RASTER_SIDE`.
inline constexpr std::int64_t LAYER_RASTER_PIXELS = 16 << 20;
inline constexpr int LAYER_RASTER_SIDE = 4096;
/// What the views of one picture may draw, in screen pixels. The package's count takes a text as a square of its size
/// for each character, and views draw its lines, their outlines and its shadow in up to twice as many: half of what a
/// picture may hold keeps the views of the heaviest within the opening's memory, on any screen.
inline constexpr std::int64_t VIEW_PIXELS = PICTURE_PIXELS / 2;
/// The entries of a theme's lists of resources together. A layer uses one at most, so what a save writes holds no more
/// than the layers; the rest leaves room for the fonts that shipped ones list. Each entry is an asset that the editor's
/// lists take in, looked for among all the others.
inline constexpr std::size_t RESOURCES = 2 * LAYERS;
/// The files of the stamps and callouts that a package carries, in bytes. Each is read, and its artwork parsed and
/// recorded, once however many layers show it, but each other one again: four of the largest artwork files that may be
/// read (`SVG_BYTES`), and some hundred times what any shipped template carries.
inline constexpr std::uint64_t PACKAGE_ARTWORK_BYTES = 4 << 20;
/// Stops of one gradient of a text's style, a layer's fill or a callout's preset: one for each place that a ratio of
/// 0..255 names, forty times the most of any shipped style and more than fit side by side on the gradient editor's
/// bar. Every stop is blended over each line of a text, its outline and its shadow, on the screen and in the save. An
/// SVG's gradients are another thing, bounded by `SVG_GRADIENT_STOPS`.
inline constexpr std::size_t STYLE_GRADIENT_STOPS = 256;
/// A package's "theme.xml", counted as it is inflated and before any tree of it is made: bytes, elements and texts,
/// attributes, and the depth of its elements. The fullest package that the bounds above let through, all its layers
/// callouts of the most characters with shadows of the longest gradients, and every resource that it may list a
/// callout whose style fills with three of them, takes 29 MB, 48,000 elements and texts, 8,000 attributes and
/// elements five deep; a layer of the saved form writes about 60 elements and texts. These leave room above that.
inline constexpr std::uint64_t THEME_BYTES = 64 << 20;
inline constexpr std::uint64_t THEME_NODES = 250'000;
inline constexpr std::uint64_t THEME_ATTRIBUTES = 50'000;
inline constexpr std::uint64_t THEME_DEPTH = 32;
/// Artwork drawn, in elements of its outlines times the side of the raster that each is filled across, which takes
/// this machine about 2 ns, and in pixels that its shapes paint (`ARTWORK_PAINTED_PIXEL` each): half a second of it,
/// each artwork counted once at each side at which it is drawn. A package can name its own artwork at as many sizes as
/// it has layers, and its artwork can paint the raster over and over with a few elements, and nothing else would stop
/// either before the work was done.
inline constexpr double ARTWORK_DRAWN = 250'000'000;
/// A pixel that a shape of artwork paints, blended with a gradient at half opacity, in the units of `ARTWORK_DRAWN`:
/// about as long as an element filled across a side. Each shape counts by its bounds.
inline constexpr double ARTWORK_PAINTED_PIXEL = 1;

// ---- What a picture's account allows, in bytes held at once and milliseconds of the work's processor time. With
// ---- what the app itself holds, an opening stays within 3 s and 500 MB, and a save within 5 s and 700 MB.

/// From the package's bytes to the last layer on the canvas: the opening may take all of its 3 s, since a picture
/// within the bounds may need most of them, and what the package's counts foresee is refused before that.
inline constexpr std::int64_t OPENING_MEMORY = std::int64_t(360) << 20;
inline constexpr std::int64_t OPENING_MS = 3000;
/// What one turn of the editor may do to the open picture: a layer added, a text lengthened and drawn.
inline constexpr std::int64_t EDITING_MEMORY = std::int64_t(360) << 20;
inline constexpr std::int64_t EDITING_MS = 1000;
/// The picture drawn at its output size, encoded and written, beside what the editor holds of it.
inline constexpr std::int64_t SAVING_MEMORY = std::int64_t(500) << 20;
inline constexpr std::int64_t SAVING_MS = 3500;

/// What the process that tries a package before the editor opens it may hold: resident bytes and bytes of address
/// space, past which it is ended and the package refused. Twice an opening's figures and more; the build with the
/// sanitizers doubles the first and sets no second, since they reserve address space that they never use.
inline constexpr std::int64_t TRIAL_RESIDENT_BYTES = std::int64_t(1024) << 20;
inline constexpr std::int64_t TRIAL_ADDRESS_BYTES = std::int64_t(8192) << 20;

// ---- Pictures: bitmaps and the files they are decoded from.

/// One bitmap's side, in pixels; its pixels are bounded by `PICTURE_PIXELS`, which no picture may pass.
inline constexpr int BITMAP_SIDE = 16384;
/// The most pixels that a picture is decoded at whole: Qt holds no more than 128 MB of one, so a larger one arrives
/// halved until it fits. What must keep every pixel where it was stored, such as a sheet of frames, cannot be larger.
inline constexpr std::int64_t WHOLE_PIXELS = 32'000'000;
/// The pixels that a file's header may claim: beyond this, even reading a picture reduced takes too much time and
/// memory.
inline constexpr std::int64_t STORED_PIXELS = 128 << 20;
/// Scans of one JPEG that the walk of its segments reads. Real files have about ten.
inline constexpr std::size_t JPEG_SCANS = 100;
/// What a JPEG's scans may go over together, in coefficients, each scan a pass over every block of its components:
/// about half a second of decoding here. A 48-megapixel photo in the usual ten scans of a progressive file goes over
/// some 400 million, and one of full colour at every pixel some 700 million.
inline constexpr std::int64_t JPEG_SCANNED_COEFFICIENTS = 1 << 30;
/// What a progressive JPEG's coefficients may hold while it decodes, under any account or none: those of a photo of
/// the most pixels read, in the usual colour of a quarter of the pixels for each of its two colour components.
inline constexpr std::int64_t JPEG_HELD_COEFFICIENT_BYTES = 384 << 20;
/// A chunk that says how a PNG's pixels look and is larger than this, in bytes, is no such thing anyone writes: a saved
/// copy leaves it out.
inline constexpr std::uint32_t KEPT_PNG_CHUNK_BYTES = 1 << 20;
/// A chunk of a PNG that its decoder reads whole (not the picture data, which it reads in pieces, nor one that it
/// steps over), in bytes: past this the picture is refused before it is decoded, and the decoder takes no more for one
/// that it inflates (a colour profile). libpng's own default, which Qt's reader
/// kept; what a saved copy keeps is bounded apart, by `KEPT_PNG_CHUNK_BYTES`.
inline constexpr std::uint32_t PNG_CHUNK_BYTES = 8'000'000;
/// Chunks of a PNG that its decoder keeps beyond those that say how its pixels look (texts, suggested palettes and
/// chunks of other programs): none, since nothing reads them.
inline constexpr std::uint32_t PNG_CACHED_CHUNKS = 0;
/// A filter's amount from a document, in pixels of its margin, and its passes: these bound the margin, and so the
/// memory, that one can ask for.
inline constexpr double FILTER_AMOUNT = 1024;
inline constexpr int FILTER_PASSES = 3;

// ---- Artwork: SVG files, the movies made of them, and what draws them.

/// One SVG file, in bytes.
inline constexpr std::size_t SVG_BYTES = 1 << 20;
/// Elements of one SVG file, and how deep they nest.
inline constexpr int SVG_ELEMENTS = 5000;
inline constexpr int SVG_DEPTH = 24;
/// Stops of one gradient of an SVG. These are kept in the artwork's recording and filled with each shape that uses
/// them, at every size drawn, where a style's stops (`STYLE_GRADIENT_STOPS`) are laid into one ramp for a text; no
/// shipped artwork has more than a few.
inline constexpr int SVG_GRADIENT_STOPS = 64;
/// Characters of any value of an SVG but a path's or polygon's points.
inline constexpr std::size_t SVG_VALUE_LENGTH = 256;
/// The magnitude of any number of an artwork, its coordinates among them.
inline constexpr double ARTWORK_NUMBER = 1e6;
/// Points of all the outlines of one artwork, and dashes of its strokes.
inline constexpr double ARTWORK_POINTS = 100'000;
inline constexpr double ARTWORK_DASHES = 10'000;
/// Filling a shape takes time by the square of its edges' length: this bounds that, in widths plus heights of the
/// artwork, squared.
inline constexpr double ARTWORK_EDGE_COST = 100 * 100;
/// The area of all an artwork's shapes' bounds together, in areas of the artwork.
inline constexpr double ARTWORK_OVERDRAW = 200;
/// The bytes that rasters of artwork shared between layers hold together; past it, each layer draws its own.
inline constexpr std::int64_t SHARED_RASTER_BYTES = 256 << 20;
/// The steps that a shared drawing may record, which its key holds and each look-up compares.
inline constexpr std::size_t SHARED_RASTER_STEPS = 4096;

// ---- Painting.

/// A vector picture's raster that the picture cache keeps, in pixels: a larger picture is mostly out of sight, and is
/// painted afresh where it shows. The cache's rasters together hold no more than the bytes after it.
inline constexpr double CACHED_RASTER_PIXELS = 4 << 20;
inline constexpr std::int64_t PICTURE_CACHE_BYTES = 96 << 20;
/// Past this many pixels around one outline, the painter fills it, in bands of its own.
inline constexpr double AREA_FILLED_PIXELS = 1 << 22;
/// The lines that one curve becomes when its coverage is swept; past it the curve is many pixels long and still within
/// the tolerance.
inline constexpr int CURVE_PIECES = 1024;

// ---- Text and fonts.

/// A font file, in bytes, and the units of its em that its header may claim.
inline constexpr std::size_t FONT_FILE_BYTES = 32 << 20;
inline constexpr std::uint32_t FONT_UNITS_PER_EM = 16384;
/// Emoji pictures kept for every picture, in bytes: some fifteen hundred emoji at the size at which their fonts store
/// them, and reductions of thousands more. A picture that draws more different ones makes each of them again for
/// every text, since the texts draw them in turn and the oldest go first.
inline constexpr std::size_t EMOJI_BYTES = 96 << 20;
/// Emoji glyphs whose shapes are kept: more than the fonts of a run hold pictures for.
inline constexpr std::size_t EMOJI_SHAPES = 1 << 16;
/// Lines whose measures a typeface keeps: fitting a text into a box measures the same few hundred lines over and over.
inline constexpr std::int64_t REMEMBERED_LINES = 4096;
/// Glyphs' outlines that a typeface keeps, of all the texts in one font: a script has at most a few hundred that its
/// texts use.
inline constexpr std::int64_t REMEMBERED_OUTLINES = 2048;
/// A line's width in pixels, within what Qt's fixed-point numbers hold.
inline constexpr double LINE_WIDTH = 8e6;
/// Characters of a paragraph laid out unbroken: a longer one may be wider than Qt can measure, so it is broken even in
/// a field that does not wrap.
inline constexpr std::int64_t UNBROKEN_CHARACTERS = 4096;
/// Of a run of touching glyphs, as many as are filled as one outline: a word of one script, of any length, is cut only
/// past this.
inline constexpr int GLYPHS_TOGETHER = 48;
/// The pictures of a text's lines, each: no side longer and no more pixels than a layer's raster, of which they are
/// parts, so that a line stretched far is drawn smaller.
inline constexpr double LINE_RASTER_SIDE = LAYER_RASTER_SIDE;
inline constexpr double LINE_RASTER_PIXELS = LAYER_RASTER_PIXELS;
/// The sizes that fitting a text into its box may try.
inline constexpr int FITTING_STEPS = 1000;

// ---- Archives, files and what the app is sent.

/// A zip archive's entries, one entry inflated, and all of them inflated together, in bytes.
inline constexpr std::size_t ZIP_ENTRIES = 20'000;
inline constexpr std::uint64_t ZIP_ENTRY_BYTES = 128 << 20;
inline constexpr std::uint64_t ZIP_TOTAL_BYTES = 512 << 20;
/// A file read whole from the disk, in bytes.
inline constexpr std::uint64_t FILE_BYTES = 512 << 20;
/// A saved picture's title, in bytes; longer ones are cut at a whole character. Of a theme, only the first bytes after
/// it are read for its title: the title, written with the id before it, many times over.
inline constexpr std::size_t TITLE_BYTES = 255;
inline constexpr std::size_t THEME_TITLE_READ_BYTES = 64 << 10;
/// A response's body from a server, in bytes, unless a request asks for less, and the redirects that a request follows.
inline constexpr std::size_t HTTP_BODY_BYTES = 32 << 20;
inline constexpr int HTTP_REDIRECTS = 5;
/// A web address that a service names, such as a photo's, in bytes.
inline constexpr std::size_t WEB_ADDRESS_BYTES = 4096;
/// What the browser sends back to the sign-in's redirect: a request's head and body, in bytes, and connections open at
/// once.
inline constexpr std::int64_t REDIRECT_HEAD_BYTES = 8 << 10;
inline constexpr std::int64_t REDIRECT_BODY_BYTES = 8 << 10;
inline constexpr int REDIRECT_CONNECTIONS = 16;

}  // namespace varnelt::inline platform::bounds
