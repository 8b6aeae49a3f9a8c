/*
 * Pairs the lists of the asset managers with the SQL that fills them, and holds the few edits made
 * to a list in memory. Categories come from tables of each kind's own, while packages come from
 * shared tables narrowed by `:type`.
 */
#include "catalog/db/asset_managers.h"

#include <algorithm>

namespace varnelt::catalog {
namespace {

constexpr const char* SELECT_PACKAGE_LINKS = "SELECT * FROM asset_package WHERE type=:type";
// The join gives a package once for each linked asset, and the grouping folds these: three stamps
// in one package list it once.
constexpr const char* SELECT_PACKAGES =
    "SELECT package.id, package.name FROM package JOIN asset_package ON package.id = asset_package.pid "
    "WHERE asset_package.type = :type GROUP BY package.id";

SqlParameters ofType(AssetType type) {
    return {{":type", static_cast<std::int64_t>(type)}};
}

}  // namespace

// The body is visible in this source only, which is enough for the stamps and frames below; a
// grouped manager defined in another source would need an instantiation here.
template <class Row>
GroupedManager<Row>::GroupedManager(const Connection& connection, const std::string& table, AssetType type)
    : TableManager<Row>(connection, table) {
    // `stamp` gives `cat_stamps` and `stamp_category`. Table names cannot be bound as SQL
    // parameters, so they are joined into the text and must come from code.
    const std::string categories = "cat_" + table + "s";
    const std::string links = table + "_category";
    const std::string selectCategories =
        "SELECT " + categories + ".id," + categories + ".parent_id," + categories + ".name FROM " + categories;
    this->select(grouping_.allCategories, connection, selectCategories);
    // The inner join drops a category without links, and the grouping folds the repeats.
    this->select(grouping_.usedCategories, connection,
                 selectCategories + " JOIN " + links + " ON " + links + ".cid = " + categories + ".id GROUP BY " +
                     categories + ".id");
    this->select(grouping_.themes, connection, SELECT_PACKAGES, ofType(type));
    this->select(grouping_.toPackage, connection, SELECT_PACKAGE_LINKS, ofType(type));
    this->select(grouping_.toCategory, connection, "SELECT id,aid,cid FROM " + links);
}

StampsManager::StampsManager(const Connection& assets) : GroupedManager(assets, "stamp", AssetType::STAMP) {}

FramesManager::FramesManager(const Connection& assets) : GroupedManager(assets, "frame", AssetType::FRAME) {}

void PresetsManager::onBuilt() {
    // Stable, so presets with an equal `sort` keep the order they were read in.
    std::ranges::stable_sort(rows_, {}, &Preset::sort);
}

TemplatesManager::TemplatesManager(const Connection& assets) : TableManager(assets, "template") {
    select(templateToPackage_, assets, SELECT_PACKAGE_LINKS, ofType(AssetType::TEMPLATE));
    select(packages_, assets, SELECT_PACKAGES, ofType(AssetType::TEMPLATE));
}

bool PackagesManager::hasId(std::string_view id) const {
    return std::ranges::find(rows_, id, &Package::id) != rows_.end();
}

void PackagesManager::addInstalled(std::string id, std::string name) {
    // Does not look for the id first: adding it twice lists it twice, and `removeInstalled` then
    // drops both.
    rows_.push_back({std::move(id), std::move(name)});
}

void PackagesManager::removeInstalled(std::string_view id) {
    std::erase_if(rows_, [id](const Package& package) { return package.id == id; });
}

}  // namespace varnelt::catalog
