/*
 * Gives each kind of asset a manager that names its table and hands out the rows it has read.
 * Stamps and frames share a base that also reads their categories and packages, while templates
 * read packages alone. The lists are returned as references into the manager, so a caller sees
 * them change when it is built again and must not keep them longer than the manager lives.
 */
#pragma once

#include <string_view>

#include "catalog/db/manager.h"

/// The managers of the assets database.
namespace varnelt::catalog {

/// How the assets of one kind are grouped into categories and packages.
struct Grouping {
    // Includes categories that no asset is linked to.
    std::vector<Category> allCategories;
    std::vector<Category> usedCategories;  ///< Those that hold an asset.
    std::vector<Package> themes;           ///< The packages that hold an asset of this kind.
    // The links behind `themes`, where a package appears once however many links it has.
    std::vector<AssetPackage> toPackage;
    // One row for each pairing, so an asset in categories 2 and 5 has two rows here.
    std::vector<CategoryLink> toCategory;
};

// A base only, as the protected constructor shows. `Row` fixes what is read from the main table,
// and the grouping is read beside it.
template <class Row>
class GroupedManager : public TableManager<Row> {
public:
    const Grouping& grouping() const { return grouping_; }
    const std::vector<Category>& allCategories() const { return grouping_.allCategories; }
    const std::vector<Category>& usedCategories() const { return grouping_.usedCategories; }
    const std::vector<Package>& themes() const { return grouping_.themes; }

protected:
    // `table` and `type` must mean the same kind: the first picks the rows and categories, the
    // second the packages, and nothing compares them.
    GroupedManager(const Connection& connection, const std::string& table, AssetType type);

private:
    Grouping grouping_;
};

class StampsManager : public GroupedManager<Stamp> {
public:
    explicit StampsManager(const Connection& assets);
    const std::vector<Stamp>& stamps() const { return rows_; }
    /// The same rows: no stamp list holds anything else.
    const std::vector<Stamp>& onlyStamps() const { return rows_; }
    const std::vector<CategoryLink>& stampToCategory() const { return grouping().toCategory; }
    const std::vector<AssetPackage>& stampToPackage() const { return grouping().toPackage; }
};

class FramesManager : public GroupedManager<Frame> {
public:
    explicit FramesManager(const Connection& assets);
    const std::vector<Frame>& frames() const { return rows_; }
    const std::vector<CategoryLink>& frameToCategory() const { return grouping().toCategory; }
    const std::vector<AssetPackage>& frameToPackage() const { return grouping().toPackage; }
};

class FontsManager : public TableManager<Font> {
public:
    explicit FontsManager(const Connection& assets) : TableManager(assets, "font") {}
    const std::vector<Font>& fonts() const { return rows_; }
};

class PatternsManager : public TableManager<Pattern> {
public:
    explicit PatternsManager(const Connection& assets) : TableManager(assets, "pattern") {}
    const std::vector<Pattern>& patterns() const { return rows_; }
};

class PresetsManager : public TableManager<Preset> {
public:
    explicit PresetsManager(const Connection& assets) : TableManager(assets, "preset") {}
    /// By ascending `sort`.
    const std::vector<Preset>& presets() const { return rows_; }

private:
    // Sorts after the rows are in, so a rebuild after a package change ends up in order too.
    void onBuilt() override;
};

class CalloutsManager : public TableManager<Callout> {
public:
    explicit CalloutsManager(const Connection& assets) : TableManager(assets, "callout") {}
    const std::vector<Callout>& callouts() const { return rows_; }
};

class MemesManager : public TableManager<Meme> {
public:
    explicit MemesManager(const Connection& assets) : TableManager(assets, "meme") {}
    const std::vector<Meme>& memes() const { return rows_; }
};

class TemplateMemesManager : public TableManager<TemplateMeme> {
public:
    explicit TemplateMemesManager(const Connection& assets) : TableManager(assets, "template_meme") {}
    const std::vector<TemplateMeme>& templates() const { return rows_; }
};

// Derives from `TableManager` directly, because templates have packages but no category tables; it
// therefore runs the two package statements itself.
class TemplatesManager : public TableManager<Template> {
public:
    explicit TemplatesManager(const Connection& assets);
    const std::vector<Template>& templates() const { return rows_; }
    const std::vector<AssetPackage>& templateToPackage() const { return templateToPackage_; }
    const std::vector<Package>& packages() const { return packages_; }

private:
    std::vector<AssetPackage> templateToPackage_;
    // Only packages that hold a template, so one with nothing but stamps is in
    // `PackagesManager::packs` and not here.
    std::vector<Package> packages_;
};

// Unlike its neighbours it declares edits to its list, so that the list can follow an install or a
// removal without being read again.
class PackagesManager : public TableManager<Package> {
public:
    explicit PackagesManager(const Connection& assets) : TableManager(assets, "package") {}
    const std::vector<Package>& packs() const { return rows_; }

    // An exact match, upper and lower case included.
    bool hasId(std::string_view id) const;
    /// These change the list only.
    void addInstalled(std::string id, std::string name);
    // Does nothing when the id is not listed. `id` must not point into a listed package's own
    // string, because erasing moves the rows while it is still being compared.
    void removeInstalled(std::string_view id);
};

}  // namespace varnelt::catalog
