#pragma once

#include "catalog/db/rows.h"
#include "catalog/items/asset_item.h"

/// The kinds of `AssetItem`. One that is made with a package has its files in that package, and nowhere else.
namespace varnelt::catalog {

class StampModel : public SingleFileItem {
public:
    explicit StampModel(const Stamp& row, PackageZip package = {});

protected:
    using SingleFileItem::SingleFileItem;
};

/// The editor's item. The gallery's is `saved::CutoutModel`. With a gid that is not valid it has no files.
class CutoutModel : public StampModel {
public:
    explicit CutoutModel(const Cutout& row, PackageZip package = {});

    const std::string& gid() const { return gid_; }
    /// False for the user's own.
    bool preinstalled() const { return preinstalled_; }

private:
    std::string gid_;
    bool preinstalled_;
};

/// A frame has one movie for each shape of picture.
class FrameModel : public AssetItem {
public:
    explicit FrameModel(const Frame& row, PackageZip package = {});

    const std::string& squareSwfFilename() const { return row_.square_swf; }
    const std::string& tallSwfFilename() const { return row_.tall_swf; }
    const std::string& wideSwfFilename() const { return row_.wide_swf; }
    AssetFile swfSquarePath() const { return locate(row_.square_swf); }
    AssetFile swfTallPath() const { return locate(row_.tall_swf); }
    AssetFile swfWidePath() const { return locate(row_.wide_swf); }

private:
    Frame row_;
};

/// Its icon is a sample of the font. `FontLoader` makes the font itself usable.
class FontModel : public SingleFileItem {
public:
    explicit FontModel(const Font& row, PackageZip package = {});

    const std::string& fontName() const { return row_.name; }
    /// As `Font` explains them.
    int offsetX() const { return row_.offsetX; }
    int offsetY() const { return row_.offsetY; }
    int offsetW() const { return row_.offsetW; }
    int offsetH() const { return row_.offsetH; }
    int leftSpace() const { return row_.leftSpace; }
    int rightSpace() const { return row_.rightSpace; }

protected:
    FontModel(const Kind& kind, const Font& row, PackageZip package);

private:
    Font row_;
};

/// The built-in font. It has the id 0 and no files, and `load()` always completes at once.
class FontDefaultModel : public FontModel {
public:
    static constexpr std::string_view FONT_NAME = "DefaultFont";

    FontDefaultModel();
};

class PatternModel : public SingleFileItem {
public:
    explicit PatternModel(const Pattern& row, PackageZip package = {});

    bool animated() const { return animated_; }

private:
    bool animated_;
};

class PresetModel : public AssetItem {
public:
    explicit PresetModel(const Preset& row);

    /// The text of the style document, whose root is `preset`.
    const std::string& xml() const { return xml_; }

private:
    std::string xml_;
};

class CalloutModel : public SingleFileItem {
public:
    explicit CalloutModel(const Callout& row, PackageZip package = {});

    /// The text of the style document for the callout's text; empty when it has none.
    const std::string& presetXML() const { return xml_; }
    /// A template's caption: a box for words, with at most a plain plate behind them, that only its package holds.
    /// Every bubble that a template uses is one of the catalogue's, which the list takes instead of the package's.
    bool isCaption() const { return bool(packageZip()); }

private:
    std::string xml_;
};

}  // namespace varnelt::catalog
