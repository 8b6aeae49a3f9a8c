#pragma once

#include <pugixml.hpp>

#include <list>
#include <map>
#include <string>
#include <string_view>

#include "packer/packer.h"
#include "platform/core/geometry.h"

namespace varnelt::packer {

/// Reads a manifest size such as "130x60". Fails, naming `source`, unless both sides are positive.
Size parseSize(std::string_view text, const Path& source);

/// Turns sketches into plain SVG.
///
/// A sketch is SVG with four additions, so that a button or a help page's frame is drawn only once: calls of named
/// parts, `<icon>`, `<ui>` and `<repeat>`. "{name}" in an attribute or a text stands for a parameter or a palette
/// colour. docs/artwork.md describes them.
class Sketchbook {
public:
    /// Takes the parts and pictures of the manifest's `<ui>` section, which must outlive the sketchbook.
    Sketchbook(Roots roots, pugi::xml_node ui);

    /// The picture of that name, as an SVG document of the size that the manifest gives it.
    std::string svg(const std::string& name) const;
    Size size(const std::string& name) const { return picture(name, manifest_).size; }

private:
    using Values = std::map<std::string, std::string, std::less<>>;

    struct Sketch {
        pugi::xml_node content;
        Path source;
    };

    struct Picture {
        Sketch sketch;
        Size size;
    };

    /// What is known while the children of one picture or part are expanded.
    struct Scope {
        Values values;
        Path source;
        pugi::xml_node call{};          ///< The element that called the part; its children fill `<slot/>`.
        const Scope* caller = nullptr;  ///< The scope in which `call` was written.
        int depth = 0;
    };

    Sketch open(std::string_view reference);
    void addParts(const Sketch& library);
    void addPicture(pugi::xml_node line);

    const Picture& picture(const std::string& name, const Path& wantedBy) const;
    Scope scopeOf(const Picture& picture, int depth) const;

    void expandChildren(pugi::xml_node from, pugi::xml_node into, const Scope& scope) const;
    void expand(pugi::xml_node element, pugi::xml_node into, const Scope& scope) const;
    void expandPart(const Sketch& part, pugi::xml_node call, pugi::xml_node into, const Scope& scope) const;
    void expandIcon(pugi::xml_node icon, pugi::xml_node into, const Scope& scope) const;
    void expandPicture(pugi::xml_node use, pugi::xml_node into, const Scope& scope) const;
    void expandRepeat(pugi::xml_node repeat, pugi::xml_node into, const Scope& scope) const;

    /// Appends the group that carries the element's `x`, `y`, `rotate`, `scale` and `opacity`, then `transform`.
    pugi::xml_node place(pugi::xml_node element, pugi::xml_node into, const Scope& scope,
                         const std::string& transform = {}) const;
    std::string attribute(pugi::xml_node element, const char* name, const char* fallback, const Scope& scope) const;
    std::string substitute(std::string_view text, const Scope& scope) const;

    Roots roots_;
    Path manifest_;
    std::list<pugi::xml_document> documents_;
    Values palette_;
    std::map<std::string, Sketch, std::less<>> parts_;
    std::map<std::string, Picture, std::less<>> pictures_;
};

}  // namespace varnelt::packer
