#pragma once

#include <algorithm>
#include <memory>
#include <vector>

#include "catalog/db/asset_managers.h"
#include "catalog/items/item_models.h"
#include "mvc/actors.h"

namespace varnelt::catalog {

template <class Item>
using ItemList = std::vector<std::shared_ptr<Item>>;

/// The first item with that id, or null.
template <class Item>
std::shared_ptr<Item> findById(const ItemList<Item>& items, int id) {
    const auto found = std::ranges::find_if(items, [id](const auto& item) { return item->id() == id; });
    return found == items.end() ? nullptr : *found;
}

/// The items of one kind that the editor offers, from its opening to its closing. Removal releases them.
template <class Item>
class AssetListProxy : public mvc::Proxy {
public:
    using Items = ItemList<Item>;

    /// The first item with that id, or null.
    std::shared_ptr<Item> getById(int id) const { return findById(items_, id); }

protected:
    template <class Row>
    AssetListProxy(std::string_view name, const std::vector<Row>& rows) : Proxy(name), items_(itemsOf(rows)) {}

    template <class Row>
    static Items itemsOf(const std::vector<Row>& rows) {
        Items items;
        for (const Row& row : rows) items.push_back(std::make_shared<Item>(row));
        return items;
    }

    static void release(Items& items) {
        for (const auto& item : std::exchange(items, {})) item->release();
    }

    void selectById(int id) {
        for (const auto& item : items_) item->setSelected(item->id() == id);
    }

    void onRemove() override { release(items_); }

    Items items_;
};

struct CategoryModel {
    int id = 0;
    std::string name;
};
using StampCategoryModel = CategoryModel;
using FrameCategoryModel = CategoryModel;

/// The category of the assets that came with the open template.
inline constexpr int TEMPLATE_CATEGORY_ID = -100;

/// A list whose items also belong to categories and packages.
template <class Item, class Row>
class GroupedListProxy : public AssetListProxy<Item> {
public:
    const std::vector<CategoryModel>& categories() const { return categories_; }
    const std::vector<CategoryModel>& packages() const { return packages_; }

    /// Starts afresh from the manager, without the template's assets.
    void rebuild();

protected:
    GroupedListProxy(std::string_view name, std::shared_ptr<const GroupedManager<Row>> manager);

    ItemList<Item> inCategory(int categoryId) const;
    ItemList<Item> inPackage(int packageId) const;
    void addFromTemplate(const Row& row, const PackageZip& package);

    std::vector<CategoryModel> categories_;

private:
    std::shared_ptr<const GroupedManager<Row>> manager_;
    std::vector<CategoryModel> packages_;
    std::vector<CategoryLink> links_;
};

}  // namespace varnelt::catalog
