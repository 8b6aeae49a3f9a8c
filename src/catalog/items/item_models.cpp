/*
 * Builds the catalogue's items from their database rows. Each constructor picks a `Kind`, the
 * settings by which the shared base classes tell one sort of item from another, and passes it down
 * with the row and the package. What a class's own getters return is copied from the row, so they
 * do not depend on it afterwards.
 */
#include "catalog/items/item_models.h"

#include "catalog/config.h"

namespace varnelt::catalog {
namespace {

// Sets the id once more after `asStamp`, so that the item has the cutout's own id whatever the
// conversion put there.
Stamp filesOf(const Cutout& row) {
    Stamp stamp = row.asStamp();
    stamp.id = row.id;
    return stamp;
}

}  // namespace

StampModel::StampModel(const Stamp& row, PackageZip package)
    : SingleFileItem({.name = "Stamp", .entryName = Config::resolveStampTemplate}, row, std::move(package)) {}

// Goes through the constructor that `StampModel` inherits, because its public one fixes the kind
// and leaves no room for `installed`.
CutoutModel::CutoutModel(const Cutout& row, PackageZip package)
    : StampModel({.name = "Stamp", .installed = row.preinstalled}, filesOf(row), std::move(package)),
      gid_(row.gid),
      preinstalled_(row.preinstalled) {}

FrameModel::FrameModel(const Frame& row, PackageZip package)
    : AssetItem({.name = "Frame", .entryName = Config::resolveFrameTemplate, .keepsIconWhenDisposed = true}, row.id,
                row.icon, std::move(package)),
      row_(row) {}

FontModel::FontModel(const Font& row, PackageZip package)
    : FontModel({.name = "Font",
                 .entryName = Config::resolveFontTemp,
                 .loadsOnce = true,
                 .keepsIconWhenDisposed = true,
                 .smoothsIcon = true},
                row, std::move(package)) {}

FontModel::FontModel(const Kind& kind, const Font& row, PackageZip package)
    : SingleFileItem(kind, row, std::move(package)), row_(row) {}

// The row is a temporary that carries the name alone; `FontModel` keeps a copy of it for
// `fontName`.
FontDefaultModel::FontDefaultModel()
    : FontModel({.name = "Font", .hasIcon = false}, {.name = std::string(FONT_NAME)}, nullptr) {}

PatternModel::PatternModel(const Pattern& row, PackageZip package)
    : SingleFileItem({.name = "Pattern", .entryName = Config::resolvePatternTemp, .loadsOnce = true}, row,
                     std::move(package)),
      animated_(row.animated) {}

PresetModel::PresetModel(const Preset& row)
    : AssetItem({.name = "Preset", .loadsOnce = true, .smoothsIcon = true}, row.id, row.icon, nullptr), xml_(row.xml) {}

CalloutModel::CalloutModel(const Callout& row, PackageZip package)
    : SingleFileItem({.name = "Callout", .keepsIconWhenDisposed = true, .completesWithoutFile = true}, row,
                     std::move(package)),
      xml_(row.xml) {}

}  // namespace varnelt::catalog
