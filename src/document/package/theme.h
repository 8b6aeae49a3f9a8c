#pragma once

#include <pugixml.hpp>

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "document/layers/layer_model.h"
#include "platform/core/result.h"

namespace varnelt::inline platform {
class ZipArchive;
}

namespace varnelt::document {

/// A package's "theme.xml", parsed. Elements that are handed out stay valid while the theme lasts.
class Theme {
public:
    /// Fails for text that is not well-formed, or whose root is not `theme`, and with `TooLarge` for one past
    /// `PackageBounds::THEME`, which is counted before any tree is made.
    static Result<std::shared_ptr<const Theme>> parse(std::string_view text);
    /// The package's "theme.xml", counted piece by piece as it is inflated: one past the bounds is refused before
    /// it is inflated whole.
    static Result<std::shared_ptr<const Theme>> read(const ZipArchive& package);
    /// For the fuzzer's proof that it finds what the bound of a theme's nodes refuses: from now on, and for the rest
    /// of the process, themes are counted against `PackageBounds::THEME` with no bound of nodes.
    static void liftNodeBound();

    pugi::xml_node root() const { return document_.document_element(); }
    /// The first `id`.
    std::string id() const;
    bool animated() const;
    /// The `layer` elements of `layout`, bottom first.
    std::vector<pugi::xml_node> layers() const;
    /// None when the layout has no crop with children.
    pugi::xml_node crop() const;
    pugi::xml_node background() const;
    /// The name of the background picture's entry.
    std::string backgroundEntry() const;
    std::vector<pugi::xml_node> callouts() const;

    /// The first `overlay` of that id in the `overlays` group of that type, and else in any group.
    pugi::xml_node findOverlay(std::string_view group, int id) const;

    Theme() = default;

    /// For the tests that show what the process of a package's trial does without the theme's bounds: from now on,
    /// and for the rest of the process, themes are counted against no bound at all.
    static void liftBounds();

private:
    static Result<std::shared_ptr<const Theme>> parseCounted(std::string_view text);

    pugi::xml_document document_;
};

/// The kind that a layer element stands for: its `type`, or else its legacy `name`. None for a kind that is not built.
std::optional<LayerModelType> kindOf(const pugi::xml_node& layer);

/// The name of the entry that holds a mask resource's picture.
std::string maskEntryOf(const pugi::xml_node& overlay);

/// Whether the element was written by a save, rather than shipped.
inline bool inSavedForm(const pugi::xml_node& layer) {
    return !layer.attribute("type").empty();
}

}  // namespace varnelt::document
