#pragma once

#include <concepts>
#include <cstdint>
#include <string>

/// One record for each table. Paths are relative to the assets folder, or name a file of a template package.
namespace varnelt::catalog {

/// The field of a text column. Numbers are `int`, read as 32 bits, and dates milliseconds since 1970.
using String = std::string;

/// Which table a package's link points into. The numbers are stored.
enum class AssetType { FRAME = 1, STAMP, FONT, PATTERN, PRESET, TEMPLATE, CALLOUT };

/// What a saved picture was made from. The numbers are stored.
enum class ZeVevuzType { TEMPLATE = 1, PHOTO, CAMERA, GIF, TEMPLATE_MEME };

struct Package {
    std::string id;
    std::string name;
};

/// Puts the asset `aid` into the package `pid`.
struct AssetPackage {
    int id = 0;
    int aid = 0;
    std::string pid;
    AssetType type{};
};

struct Category {
    int id = 0;
    int parent_id = 0;
    std::string name;
};
using CategoryStamps = Category;
using CategoryFrames = Category;

/// Puts the asset `aid` into the category `cid`.
struct CategoryLink {
    int id = 0;
    int aid = 0;
    int cid = 0;
};
using StampCategory = CategoryLink;
using FrameCategory = CategoryLink;

struct Stamp {
    int id = 0;
    std::string swf;  ///< The movie or picture.
    std::string icon;
    bool cutout = false;        ///< Not stored: the record stands for a cutout.
    bool preinstalled = false;  ///< Not stored: and for a shipped one.
};

struct Frame {
    int id = 0;
    std::string square_swf;
    std::string wide_swf;
    std::string tall_swf;
    std::string icon;
};

struct Font {
    int id = 0;
    std::string swf;  ///< The font file, which registers the font under `name`.
    std::string ttf;
    std::string icon;
    std::string name;  ///< What the font registers as, and what texts ask for.
    /// Pixels at font size 90: the glyphs' shift to the right, the first line's shift down, extra width and height.
    int offsetX = 0, offsetY = 0, offsetW = 0, offsetH = 0;
    /// Space characters put before and after every line.
    int leftSpace = 0, rightSpace = 0;
};

struct Pattern {
    int id = 0;
    std::string swf;
    std::string png;
    std::string icon;
    std::string name;
    bool animated = false;
};

struct Preset {
    int id = 0;
    std::string xml;  ///< The style document; empty when there is none.
    std::string icon;
    int sort = 0;
};

struct Callout {
    int id = 0;
    std::string swf;
    std::string icon;
    std::string xml;  ///< The style document of its text; empty when there is none.
};

/// A template that an asset package installed. The chooser offers `TemplateMeme`s, not these.
struct Template {
    int id = 0;
    std::string file;
    std::string thumb;
    std::string preview;
    std::string name;
    int frames = 0;
    bool animated = false;
};

struct TemplateMeme {
    int id = 0;
    std::string file;  ///< The square package.
    std::string file_landscape;
    std::string file_portrait;
    std::string thumb;
};

/// A sample photo.
struct Meme {
    int id = 0;
    std::string file;
    std::string thumb;
    std::string name;
};

struct Cutout {
    int id = 0;
    std::string gid;
    int size = 0;               ///< Bytes of the picture and its icon.
    bool preinstalled = false;  ///< Not stored: true for the rows of the assets database.

    /// Under the negated id.
    Stamp asStamp() const;
};

/// A saved picture.
struct ZeVevuz {
    int id = 0;
    std::string gid;   ///< Names its folder.
    std::string name;  ///< The stem of its files' names.
    std::string title;
    int width = 0, height = 0;  ///< Of one frame, when it is animated.
    ZeVevuzType type{};
    int size = 0;  ///< Bytes of its files.
    bool animated = false;
    int frames = 0;
    int framerate = 0;
    std::int64_t date = 0;  ///< Milliseconds since 1970.
};

/// A record of one of the tables above, which the mapping functions read and store.
template <class Row>
concept IEntry = std::same_as<Row, Package> || std::same_as<Row, AssetPackage> || std::same_as<Row, Category> ||
    std::same_as<Row, CategoryLink> || std::same_as<Row, Stamp> || std::same_as<Row, Frame> ||
    std::same_as<Row, Font> || std::same_as<Row, Pattern> || std::same_as<Row, Preset> || std::same_as<Row, Callout> ||
    std::same_as<Row, Template> || std::same_as<Row, TemplateMeme> || std::same_as<Row, Meme> ||
    std::same_as<Row, Cutout> || std::same_as<Row, ZeVevuz>;

}  // namespace varnelt::catalog
