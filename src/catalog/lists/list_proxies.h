#pragma once

#include <functional>

#include "catalog/db/user_managers.h"
#include "catalog/lists/asset_list_proxy.h"

/// The editor's seven lists.
///
/// Each `loadTemplateAssets` adds the assets that came with the open template. `theme` is the root element of its
/// "theme.xml", from which a list picks out its own groups.
namespace varnelt::catalog {

class StampListProxy : public GroupedListProxy<StampModel, Stamp> {
public:
    static constexpr std::string_view NAME = "StampListProxy";
    explicit StampListProxy(std::shared_ptr<const StampsManager> manager)
        : GroupedListProxy(NAME, std::move(manager)) {}

    /// The installed stamps, then the template's.
    const Items& stamps() const { return items_; }
    std::shared_ptr<StampModel> findStamp(int id) const { return getById(id); }
    Items getStamps(int categoryId) const { return inCategory(categoryId); }
    Items getStampsPackage(int packageId) const { return inPackage(packageId); }

    void loadTemplateAssets(const pugi::xml_node& theme, const PackageZip& package);
};

class CutoutListProxy : public AssetListProxy<CutoutModel> {
public:
    static constexpr std::string_view NAME = "CutoutListProxy";
    explicit CutoutListProxy(const CutoutsManager& manager);

    /// The user's cutouts, newest first, then the shipped ones.
    Items all() const;
    /// The template's, then `all`.
    Items allAndTemplate() const;
    const Items& cutoutsAssets() const { return items_; }

    /// Puts a cutout first among the user's. `CutoutAssetsProxy::add` has given the row its id.
    std::shared_ptr<CutoutModel> add(const Cutout& row);

    /// Looks among the template's cutouts and then among the user's.
    std::shared_ptr<CutoutModel> getUserCutout(int id) const;
    std::shared_ptr<CutoutModel> getAssetsCutout(int id) const { return getById(id); }
    std::shared_ptr<CutoutModel> getTemplateCutout(int id) const { return findById(template_, id); }
    /// Whether it is one of the user's.
    bool hasCutout(std::string_view gid) const;

    void loadTemplateAssets(const pugi::xml_node& theme, const PackageZip& package);

private:
    using AssetListProxy::getById;  // an id alone does not tell the three lists apart
    void onRemove() override;

    Items template_;
    Items user_;
};

class FrameListProxy : public GroupedListProxy<FrameModel, Frame> {
public:
    static constexpr std::string_view NAME = "FrameListProxy";
    explicit FrameListProxy(std::shared_ptr<const FramesManager> manager)
        : GroupedListProxy(NAME, std::move(manager)) {}

    const Items& frames() const { return items_; }
    std::shared_ptr<FrameModel> findFrame(int id) const { return getById(id); }
    Items getFrames(int categoryId) const { return inCategory(categoryId); }
    Items getFramesPackage(int packageId) const { return inPackage(packageId); }

    void loadTemplateAssets(const pugi::xml_node& theme, const PackageZip& package);
};

class FontListProxy : public AssetListProxy<FontModel> {
public:
    static constexpr std::string_view NAME = "FontListProxy";
    explicit FontListProxy(const FontsManager& manager);

    /// The default font, then the installed ones.
    const Items& fonts() const { return items_; }
    void selectFont(std::string_view fontName);

    /// The template's fonts go to the front, the last of them first.
    void loadTemplateAssets(const pugi::xml_node& theme, const PackageZip& package);
};

class PatternListProxy : public AssetListProxy<PatternModel> {
public:
    static constexpr std::string_view NAME = "PatternListProxy";
    /// `documentIsAnimated` is asked at each call of `patterns`.
    PatternListProxy(const PatternsManager& manager, std::function<bool()> documentIsAnimated)
        : AssetListProxy(NAME, manager.patterns()), documentIsAnimated_(std::move(documentIsAnimated)) {}

    /// Those on offer: the animated ones only for an animated document. `getById` finds them all.
    Items patterns() const;
    void selectPattern(int id) { selectById(id); }

    void loadTemplateAssets(const pugi::xml_node& theme, const PackageZip& package);

private:
    std::function<bool()> documentIsAnimated_;
};

class PresetListProxy : public AssetListProxy<PresetModel> {
public:
    static constexpr std::string_view NAME = "PresetListProxy";
    explicit PresetListProxy(const PresetsManager& manager) : AssetListProxy(NAME, manager.presets()) {}

    /// The first is the style of every new text. Empty when the catalogue could not be read.
    const Items& presets() const { return items_; }
};

class CalloutsListProxy : public AssetListProxy<CalloutModel> {
public:
    static constexpr std::string_view NAME = "CalloutsListProxy";
    explicit CalloutsListProxy(const CalloutsManager& manager) : AssetListProxy(NAME, manager.callouts()) {}

    /// The installed callouts, then the template's.
    const Items& callouts() const { return items_; }
    /// What the callout grids offer: the bubbles, without the template's captions.
    Items bubbles() const;
    std::shared_ptr<CalloutModel> findCallout(int id) const { return getById(id); }
    void selectCallout(int id) { selectById(id); }

    void loadTemplateAssets(const pugi::xml_node& theme, const PackageZip& package);
};

/// Registers all seven afresh, over the managers of the `AssetManagerProxy`.
void registerListProxies(mvc::Facade& facade, std::function<bool()> documentIsAnimated);
/// Adds the open template's stamps, cutouts and callouts to their lists. Its other assets are not offered.
void loadTemplateAssets(mvc::Facade& facade, const pugi::xml_node& theme, const PackageZip& package);
void removeListProxies(mvc::Facade& facade);

}  // namespace varnelt::catalog
