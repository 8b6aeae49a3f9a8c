/*
 * Holds the items that the editor offers and merges into them the assets that a template brings
 * along. `registerListProxies` comes first and builds the lists from the catalogue's managers;
 * `loadTemplateAssets` then reads the theme and adds to them, and `removeListProxies` ends their
 * use. Stamps, cutouts and callouts are checked by id, so that one which the catalogue has too is
 * taken from there and not from the package.
 */
#include "catalog/lists/list_proxies.h"

#include <pugixml.hpp>

#include "catalog/asset_manager_proxy.h"

namespace varnelt::catalog {
namespace {

/// Among overlays of the type "Stamp", ids above this are stamps and ids below it cutouts.
constexpr int STAMP_ID_BOUNDARY = 100;

CategoryModel templateCategory() {
    return {TEMPLATE_CATEGORY_ID, "Current Template"};
}

/// The children called `name` of the theme's groups called `group`; of those with that `type`, if one is given.
std::vector<pugi::xml_node> elementsOf(const pugi::xml_node& theme, const char* group, const char* name,
                                       std::string_view type = {}) {
    // A missing group is an empty range in pugixml, so a theme without it gives an empty result.
    // The nodes are handles into the theme's document and are valid only while that lives.
    std::vector<pugi::xml_node> elements;
    for (const pugi::xml_node parent : theme.children(group)) {
        if (!type.empty() && type != parent.attribute("type").value()) continue;
        for (const pugi::xml_node element : parent.children(name)) elements.push_back(element);
    }
    return elements;
}

std::vector<pugi::xml_node> overlaysOf(const pugi::xml_node& theme, std::string_view type) {
    return elementsOf(theme, "overlays", "overlay", type);
}

int idOf(const pugi::xml_node& element) {
    return toId(element.attribute("id").value());
}

// Takes `first` by value, so the list it came from stays as it is; the items themselves are
// shared, not copied.
ItemList<CutoutModel> joined(ItemList<CutoutModel> first, const ItemList<CutoutModel>& second) {
    first.insert(first.end(), second.begin(), second.end());
    return first;
}

}  // namespace

void StampListProxy::loadTemplateAssets(const pugi::xml_node& theme, const PackageZip& package) {
    categories_.push_back(templateCategory());
    for (const auto& overlay : overlaysOf(theme, "Stamp")) {
        const auto row = buildFromXML<Stamp>(overlay);
        // `findStamp` also sees what earlier rounds have added, so an id that the theme repeats is
        // added once.
        if (row.id > STAMP_ID_BOUNDARY && !findStamp(row.id)) addFromTemplate(row, package);
    }
}

CutoutListProxy::CutoutListProxy(const CutoutsManager& manager)
    : AssetListProxy(NAME, manager.cutoutsAssets()), user_(itemsOf(manager.cutoutsUGC())) {
    // The manager's rows come oldest first; turned round, they have the order that `add` keeps up
    // by inserting at the front.
    std::ranges::reverse(user_);
}

CutoutListProxy::Items CutoutListProxy::all() const {
    return joined(user_, items_);
}

CutoutListProxy::Items CutoutListProxy::allAndTemplate() const {
    return joined(template_, all());
}

std::shared_ptr<CutoutModel> CutoutListProxy::add(const Cutout& row) {
    return *user_.insert(user_.begin(), std::make_shared<CutoutModel>(row));
}

// A template's cutout hides the user's one of the same id, which may be a different picture.
std::shared_ptr<CutoutModel> CutoutListProxy::getUserCutout(int id) const {
    const auto fromTemplate = getTemplateCutout(id);
    return fromTemplate ? fromTemplate : findById(user_, id);
}

bool CutoutListProxy::hasCutout(std::string_view gid) const {
    return std::ranges::any_of(user_, [gid](const auto& cutout) { return cutout->gid() == gid; });
}

// The order of the three loops matters: the last one skips an id that is in `template_` by then,
// whichever loop put it there.
void CutoutListProxy::loadTemplateAssets(const pugi::xml_node& theme, const PackageZip& package) {
    const auto take = [&](const pugi::xml_node& overlay, bool preinstalled) {
        auto row = buildFromXML<Cutout>(overlay);
        row.preinstalled = preinstalled;
        template_.push_back(std::make_shared<CutoutModel>(row, package));
    };
    for (const auto& overlay : overlaysOf(theme, "Stamp")) {
        // The sign is dropped for the comparison with the shipped cutouts: an overlay with the id
        // -7 is left out when there is a shipped cutout 7.
        if (idOf(overlay) < STAMP_ID_BOUNDARY && !getAssetsCutout(std::abs(idOf(overlay)))) take(overlay, true);
    }
    for (const auto& overlay : overlaysOf(theme, "Cutout")) {
        if (!getAssetsCutout(idOf(overlay))) take(overlay, true);
    }
    for (const auto& overlay : overlaysOf(theme, "UserCutout")) {
        if (getTemplateCutout(idOf(overlay))) continue;
        // Ids are given out again after a delete, so the user's cutout of this id may by now be another picture.
        const auto own = findById(user_, idOf(overlay));
        // The gid decides. If the theme has id 5 with gid "b" and the user's cutout 5 has gid "a",
        // the template's is taken; if both have "b", the user's own serves.
        if (!own || own->gid() != buildFromXML<Cutout>(overlay).gid) take(overlay, false);
    }
}

// The base version releases `items_` alone, so the two further lists need this override.
void CutoutListProxy::onRemove() {
    for (Items* list : {&template_, &user_, &items_}) release(*list);
}

void FrameListProxy::loadTemplateAssets(const pugi::xml_node& theme, const PackageZip& package) {
    categories_.insert(categories_.begin(), templateCategory());
    for (const auto& frame : elementsOf(theme, "frames", "frame")) addFromTemplate(buildFromXML<Frame>(frame), package);
}

FontListProxy::FontListProxy(const FontsManager& manager) : AssetListProxy(NAME, manager.fonts()) {
    items_.insert(items_.begin(), std::make_shared<FontDefaultModel>());
}

// If several fonts share the name, they are all selected; the others are deselected.
void FontListProxy::selectFont(std::string_view fontName) {
    for (const auto& font : items_) font->setSelected(font->fontName() == fontName);
}

// Each insertion goes before the one made earlier. With the default font and A in the list, a
// theme with X and Y leads to Y, X, default, A.
void FontListProxy::loadTemplateAssets(const pugi::xml_node& theme, const PackageZip& package) {
    for (const auto& font : elementsOf(theme, "fonts", "font")) {
        items_.insert(items_.begin(), std::make_shared<FontModel>(buildFromXML<Font>(font), package));
    }
}

PatternListProxy::Items PatternListProxy::patterns() const {
    Items offered = items_;
    // Filters the copy, so `items_` keeps the animated patterns for `getById`. The function must
    // be set, since calling an empty `std::function` throws.
    if (!documentIsAnimated_()) std::erase_if(offered, [](const auto& pattern) { return pattern->animated(); });
    return offered;
}

void PatternListProxy::loadTemplateAssets(const pugi::xml_node& theme, const PackageZip& package) {
    for (const auto& pattern : elementsOf(theme, "patterns", "patern")) {  // so spelled in the format
        items_.push_back(std::make_shared<PatternModel>(buildFromXML<Pattern>(pattern), package));
    }
}

CalloutsListProxy::Items CalloutsListProxy::bubbles() const {
    Items offered;
    for (const auto& callout : items_) {
        if (!callout->isCaption()) offered.push_back(callout);
    }
    return offered;
}

void CalloutsListProxy::loadTemplateAssets(const pugi::xml_node& theme, const PackageZip& package) {
    for (const auto& callout : elementsOf(theme, "callouts", "callout")) {
        auto row = buildFromXML<Callout>(callout);
        // Covers both the catalogue's callouts and those added from this theme a moment ago.
        if (findCallout(row.id)) continue;
        // A folder "set" turns "a.swf" into "set/a.swf". Without the attribute pugixml returns an
        // empty string, and the names stay as they are.
        if (const std::string folder = callout.attribute("resource_path").value(); !folder.empty()) {
            row.swf = folder + "/" + row.swf;
            row.icon = folder + "/" + row.icon;
        }
        items_.push_back(std::make_shared<CalloutModel>(row, package));
    }
}

// The `AssetManagerProxy` must be registered with its managers in place, as they are dereferenced
// here. The stamp and frame lists share ownership of their managers, which they read again later;
// the others read theirs only during construction.
void registerListProxies(mvc::Facade& facade, std::function<bool()> documentIsAnimated) {
    const auto assets = facade.retrieveProxy<AssetManagerProxy>();
    facade.registerProxy(std::make_shared<CutoutListProxy>(*assets->cutoutsManager()));
    facade.registerProxy(std::make_shared<StampListProxy>(assets->stampsManager()));
    facade.registerProxy(std::make_shared<FrameListProxy>(assets->framesManager()));
    facade.registerProxy(std::make_shared<FontListProxy>(*assets->fontsManager()));
    facade.registerProxy(std::make_shared<PatternListProxy>(*assets->patternsManager(), std::move(documentIsAnimated)));
    facade.registerProxy(std::make_shared<PresetListProxy>(*assets->presetsManager()));
    facade.registerProxy(std::make_shared<CalloutsListProxy>(*assets->calloutsManager()));
}

// Needs the lists to be registered, and belongs once to each registration: a second call would add
// the template's category to the stamps again.
void loadTemplateAssets(mvc::Facade& facade, const pugi::xml_node& theme, const PackageZip& package) {
    facade.retrieveProxy<StampListProxy>()->loadTemplateAssets(theme, package);
    facade.retrieveProxy<CutoutListProxy>()->loadTemplateAssets(theme, package);
    facade.retrieveProxy<CalloutsListProxy>()->loadTemplateAssets(theme, package);
}

void removeListProxies(mvc::Facade& facade) {
    for (const auto name : {StampListProxy::NAME, CutoutListProxy::NAME, CalloutsListProxy::NAME, PresetListProxy::NAME,
                            PatternListProxy::NAME, FrameListProxy::NAME, FontListProxy::NAME}) {
        facade.removeProxy(name);
    }
}

}  // namespace varnelt::catalog
