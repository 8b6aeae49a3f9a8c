/*
 * Fills the lists whose items are grouped by category and package, and answers which items belong
 * to a group. `rebuild` takes the items, links and names from the manager; `addFromTemplate` then
 * extends the list's own copies, which is why a later `rebuild` drops the template's assets.
 */
#include "catalog/lists/asset_list_proxy.h"

namespace varnelt::catalog {

template <class Item, class Row>
GroupedListProxy<Item, Row>::GroupedListProxy(std::string_view name, std::shared_ptr<const GroupedManager<Row>> manager)
    : AssetListProxy<Item>(name, std::vector<Row>()), manager_(std::move(manager)) {
    // The base was given no rows, because this call fills `items_` together with the groups.
    rebuild();
}

template <class Item, class Row>
void GroupedListProxy<Item, Row>::rebuild() {
    const Grouping& grouping = manager_->grouping();
    this->items_ = this->itemsOf(manager_->rows());
    links_ = grouping.toCategory;
    categories_.clear();
    for (const Category& category : grouping.usedCategories) categories_.push_back({category.id, category.name});
    packages_.clear();
    for (const Package& package : grouping.themes) packages_.push_back({toId(package.id), package.name});
}

// The result follows the order of the links, and a link whose item is not in the list is passed
// over.
template <class Item, class Row>
ItemList<Item> GroupedListProxy<Item, Row>::inCategory(int categoryId) const {
    ItemList<Item> items;
    for (const CategoryLink& link : links_) {
        if (auto item = link.cid == categoryId ? this->getById(link.aid) : nullptr) items.push_back(std::move(item));
    }
    return items;
}

template <class Item, class Row>
ItemList<Item> GroupedListProxy<Item, Row>::inPackage(int packageId) const {
    ItemList<Item> items;
    for (const AssetPackage& link : manager_->grouping().toPackage) {
        if (auto item = toId(link.pid) == packageId ? this->getById(link.aid) : nullptr)
            items.push_back(std::move(item));
    }
    return items;
}

template <class Item, class Row>
void GroupedListProxy<Item, Row>::addFromTemplate(const Row& row, const PackageZip& package) {
    this->items_.push_back(std::make_shared<Item>(row, package));
    links_.push_back({.aid = row.id, .cid = TEMPLATE_CATEGORY_ID});
}

// The bodies above are visible only here, so a further pair of item and row needs its own line.
template class GroupedListProxy<StampModel, Stamp>;
template class GroupedListProxy<FrameModel, Frame>;

}  // namespace varnelt::catalog
