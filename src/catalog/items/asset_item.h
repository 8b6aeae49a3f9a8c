#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "catalog/asset_file.h"
#include "platform/core/object.h"
#include "platform/image/bitmap_data.h"

namespace varnelt::catalog {

/// An asset that the editor offers. It knows where its files lie, and holds its icon while a cell shows it.
/// Nothing is read before it is asked for.
class AssetItem : public Object {
public:
    int id() const { return id_; }
    /// The template package that the asset came with; null for an installed one.
    const PackageZip& packageZip() const { return package_; }

    /// As the row has it, which is also how a saved picture's template names it.
    const std::string& iconFilename() const { return iconFilename_; }
    AssetFile iconPath() const { return locate(iconFilename_); }

    /// Shared with the item, which disposes it: clone it to keep it. It can be empty even when `loaded`.
    BitmapData icon() const { return icon_; }
    bool loaded() const { return loaded_; }
    /// Whether cells draw the icon smoothed: those of fonts and presets are samples of text.
    bool smoothsIcon() const { return kind_.smoothsIcon; }

    /// For cells: loads the icon and raises `COMPLETE` or `ERROR`. Fonts, patterns and presets share a load that is
    /// under way, and complete inside the call when they are loaded; the others read again.
    void load();
    /// For whoever waits: answers on a later turn with a copy of the icon, whatever cells do to the item meanwhile.
    void load(Callback<Result<BitmapData>> done);

    /// Abandons the loads that nobody waits for.
    void stopLoading();
    /// Stops, and gives the icon up; frames, fonts and callouts go on holding its pixels. It can be loaded again.
    void dispose();
    /// As `dispose`, but every kind frees the pixels.
    void destroy();
    /// For the list that lets go of the item: destroys it and forgets the package.
    void release();

    /// The list's current choice.
    bool selected() const { return selected_; }
    void setSelected(bool selected) { selected_ = selected; }

protected:
    /// What differs between the kinds of item.
    struct Kind {
        std::string_view name;
        /// The entry that holds a file in a package. Null when that is the file's own name.
        std::string (*entryName)(int id, std::string_view file) = nullptr;
        /// False for files in the user-content folder.
        bool installed = true;
        bool hasIcon = true;
        bool loadsOnce = false;
        bool keepsIconWhenDisposed = false;
        bool smoothsIcon = false;
        /// An icon file that cannot be read raises `COMPLETE` too, with the item not loaded.
        bool completesWithoutFile = false;
    };

    AssetItem(const Kind& kind, int id, std::string iconFilename, PackageZip package);

    AssetFile locate(const std::string& filename) const;

private:
    void startLoad();
    void finishLoad(const Result<BitmapData>& icon);

    Kind kind_;
    int id_;
    std::string iconFilename_;
    bool cameWithPackage_;
    PackageZip package_;
    BitmapData icon_;
    bool loaded_;
    bool selected_ = false;
    int loadsUnderWay_ = 0;
    std::vector<Callback<Result<BitmapData>>> waiting_;
    Scope loading_{scope()};
};

/// An item whose asset is a single file.
class SingleFileItem : public AssetItem {
public:
    const std::string& swfFilename() const { return filename_; }
    AssetFile swfPath() const { return locate(filename_); }

protected:
    template <class Row>
    SingleFileItem(const Kind& kind, const Row& row, PackageZip package)
        : AssetItem(kind, row.id, row.icon, std::move(package)), filename_(row.swf) {}

private:
    std::string filename_;
};

}  // namespace varnelt::catalog
