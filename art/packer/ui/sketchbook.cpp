/*
 * Expands sketches into plain SVG. The constructor only indexes the manifest: palette colours,
 * parts and pictures with their sizes. A request for a picture then walks its tree recursively:
 * each element is either copied or replaced by what it calls, and calls of parts and pictures
 * return to the same walk with a new scope. The scope carries the values for "{name}", the file to
 * blame for errors and the way back to the caller. Expansion changes nothing in the book, so
 * pictures can be asked for in any order.
 */
#include "packer/ui/sketchbook.h"

#include <algorithm>
#include <array>
#include <sstream>
#include <utility>

#include "platform/core/arithmetic.h"

namespace varnelt::packer {
namespace {

// Counts nested parts and pictures, not plain elements. It turns endless recursion into an error
// message.
constexpr int MAX_DEPTH = 32;

/// The SVG that sketches may use. The renderer skips what it does not know, so a misspelt part would vanish silently.
constexpr auto SVG_ELEMENTS = std::to_array<std::string_view>(
    {"circle", "ellipse", "g", "line", "linearGradient", "path", "polygon", "radialGradient", "rect", "stop", "text"});

void setAttribute(pugi::xml_node element, const char* name, const std::string& value) {
    element.append_attribute(name) = value.c_str();
}

}  // namespace

Size parseSize(std::string_view text, const Path& source) {
    std::istringstream stream{std::string(text)};
    int width = 0;
    int height = 0;
    char times = 0;
    stream >> width >> times >> height;
    // Reading the height must reach the end of the text, so "130x60px" and "130x60 " are refused.
    // A missing number leaves its side at 0 and is refused too.
    if (!stream.eof() || times != 'x' || width <= 0 || height <= 0) {
        throw Failure(source, "\"" + std::string(text) + "\" is not a size");
    }
    return {double(width), double(height)};
}

// The manifest path is derived from `roots_`, which therefore has to be declared before
// `manifest_`. Parts and pictures may be listed in any order, as nothing is expanded yet; other
// lines without a size are skipped.
Sketchbook::Sketchbook(Roots roots, pugi::xml_node ui) : roots_(std::move(roots)), manifest_(roots_.manifest()) {
    for (const auto line : ui.children()) {
        if (std::string_view(line.name()) == "parts") {
            addParts(open(line.attribute("file").value()));
        } else if (line.attribute("size")) {
            addPicture(line);
        }
    }
}

Sketchbook::Sketch Sketchbook::open(std::string_view reference) {
    const auto file = locate(roots_, reference);
    // The returned node points into the document, so the book has to keep it. A list never moves
    // its elements when it grows, so earlier nodes stay valid.
    return {documents_.emplace_back(readXml(file)).document_element(), file};
}

void Sketchbook::addParts(const Sketch& library) {
    // A later library replaces a colour of the same name, whereas a repeated part is an error.
    for (const auto colour : library.content.child("palette").attributes()) palette_[colour.name()] = colour.value();
    for (const auto part : library.content.children("part")) {
        const std::string id = part.attribute("id").value();
        if (!parts_.emplace(id, Sketch{part, library.source}).second) {
            throw Failure(library.source, "the part \"" + id + "\" is defined twice");
        }
    }
}

void Sketchbook::addPicture(pugi::xml_node line) {
    const std::string name = line.attribute("name").value();
    const auto file = line.attribute("file");
    // Without a file, the children of the manifest line are the drawing itself, and errors in it
    // are blamed on the manifest.
    Picture picture{file ? open(file.value()) : Sketch{line, manifest_},
                    parseSize(line.attribute("size").value(), manifest_)};
    if (!pictures_.emplace(name, std::move(picture)).second) {
        throw Failure(manifest_, "the picture \"" + name + "\" is listed twice");
    }
}

const Sketchbook::Picture& Sketchbook::picture(const std::string& name, const Path& wantedBy) const {
    const auto found = pictures_.find(name);
    if (found == pictures_.end()) throw Failure(wantedBy, "there is no picture \"" + name + "\" with a size");
    return found->second;
}

// Starts afresh with the picture's own size, so a nested picture sees the palette but none of its
// user's parameters.
Sketchbook::Scope Sketchbook::scopeOf(const Picture& picture, int depth) const {
    return {
        .values = {{"W", std::to_string(toInt(picture.size.width))}, {"H", std::to_string(toInt(picture.size.height))}},
        .source = picture.sketch.source,
        .depth = depth};
}

std::string Sketchbook::svg(const std::string& name) const {
    const auto& wanted = picture(name, manifest_);
    const auto scope = scopeOf(wanted, 0);

    pugi::xml_document document;
    auto root = document.append_child("svg");
    setAttribute(root, "xmlns", "http://www.w3.org/2000/svg");
    setAttribute(root, "width", substitute("{W}", scope));
    setAttribute(root, "height", substitute("{H}", scope));
    setAttribute(root, "viewBox", substitute("0 0 {W} {H}", scope));
    expandChildren(wanted.sketch.content, root, scope);

    std::ostringstream text;
    document.save(text, "", pugi::format_raw | pugi::format_no_declaration);
    return std::move(text).str();
}

void Sketchbook::expandChildren(pugi::xml_node from, pugi::xml_node into, const Scope& scope) const {
    if (scope.depth > MAX_DEPTH) throw Failure(scope.source, "a part or picture contains itself");
    for (const auto child : from.children()) {
        if (child.type() == pugi::node_element) {
            expand(child, into, scope);
        } else {
            // CDATA sections end up here as well and are written as ordinary escaped text.
            into.append_child(pugi::node_pcdata).set_value(substitute(child.value(), scope).c_str());
        }
    }
}

void Sketchbook::expand(pugi::xml_node element, pugi::xml_node into, const Scope& scope) const {
    const std::string_view name = element.name();
    // The built-in names are tested before the parts, so a part called "icon" could not be
    // reached. Parts come before the SVG elements, so a part called "rect" would take the place of
    // the element.
    if (name == "icon") return expandIcon(element, into, scope);
    if (name == "ui") return expandPicture(element, into, scope);
    if (name == "repeat") return expandRepeat(element, into, scope);
    // The slot's content was written by the caller, so it is expanded with the caller's values. A
    // slot inside that content thus refers to the caller's own call, which lets content pass
    // through several parts. Outside a part there is no caller, and a slot is refused as an
    // unknown element.
    if (name == "slot" && scope.caller) return expandChildren(scope.call, into, *scope.caller);
    if (const auto part = parts_.find(name); part != parts_.end())
        return expandPart(part->second, element, into, scope);
    if (std::ranges::find(SVG_ELEMENTS, name) == SVG_ELEMENTS.end()) {
        throw Failure(scope.source, "<" + std::string(name) + "> is neither a part nor a drawing element");
    }

    const auto copy = into.append_child(element.name());
    for (const auto given : element.attributes()) setAttribute(copy, given.name(), substitute(given.value(), scope));
    expandChildren(element, copy, scope);
}

void Sketchbook::expandPart(const Sketch& part, pugi::xml_node call, pugi::xml_node into, const Scope& scope) const {
    Scope inner{.values = {{"W", substitute("{W}", scope)}, {"H", substitute("{H}", scope)}},
                .source = part.source,
                .call = call,
                .caller = &scope,
                .depth = scope.depth + 1};
    // Defaults are resolved in the order in which they are written and may use W, H and earlier
    // defaults. With w="40" r="{w}", r becomes 40, and it stays 40 if the call sets w to 80,
    // because the call's values are filled in afterwards.
    for (const auto fallback : part.content.attributes()) {
        inner.values[fallback.name()] = substitute(fallback.value(), inner);
    }
    // Resolved in the caller's scope, so x="{x}" hands on the caller's x instead of referring to
    // itself.
    for (const auto given : call.attributes()) inner.values[given.name()] = substitute(given.value(), scope);
    expandChildren(part.content, place(call, into, scope), inner);
}

void Sketchbook::expandIcon(pugi::xml_node icon, pugi::xml_node into, const Scope& scope) const {
    const auto fill = attribute(icon, "fill", "#ffffff", scope);
    pugi::xml_document drawing;
    drawing.load_string(iconSvg(roots_, attribute(icon, "name", "", scope), fill).c_str());

    const auto size = attribute(icon, "size", "16", scope);
    // Transforms apply from right to left: the middle of the 16 x 16 icon moves to the origin, the
    // icon shrinks to one unit, then grows to `size`. At size 32 the corner (0, 0) goes to (-8,
    // -8), (-0.5, -0.5) and (-16, -16), so x and y name the icon's centre.
    auto group = place(icon, into, scope, "scale(" + size + ") scale(0.0625) translate(-8 -8)");
    // Only the children of the icon's root are copied, so a fill that stood on the root has to be
    // given by the group.
    setAttribute(group, "fill", fill);
    for (const auto shape : drawing.document_element().children()) group.append_copy(shape);
}

void Sketchbook::expandPicture(pugi::xml_node use, pugi::xml_node into, const Scope& scope) const {
    const auto& used = picture(attribute(use, "name", "", scope), scope.source);
    const auto inner = scopeOf(used, scope.depth + 1);
    // Moves the picture's centre to the origin without calculating halves, since substitution only
    // inserts text. For 130 x 60 the corner (0, 0) goes to (-130, -60) and then (-65, -30); the
    // two scales cancel out.
    const auto centred = substitute("scale(0.5) translate(-{W} -{H}) scale(2)", inner);
    expandChildren(used.sketch.content, place(use, into, scope, centred), inner);
}

void Sketchbook::expandRepeat(pugi::xml_node repeat, pugi::xml_node into, const Scope& scope) const {
    int count = 0;
    std::istringstream(attribute(repeat, "count", "", scope)) >> count;
    if (count <= 0) throw Failure(scope.source, "<repeat> needs a positive count");

    const auto step = attribute(repeat, "step", "", scope);
    std::string transform;
    // The transform grows by one step for each copy: "translate(10 0)" with a count of 3 puts the
    // copies at 0, 10 and 20. The first copy has no step.
    for (int i = 0; i < count; ++i, transform += step + " ") {
        expandChildren(repeat, place(repeat, into, scope, transform), scope);
    }
}

pugi::xml_node Sketchbook::place(pugi::xml_node element, pugi::xml_node into, const Scope& scope,
                                 const std::string& transform) const {
    const auto value = [&](const char* name, const char* fallback) {
        return attribute(element, name, fallback, scope);
    };
    const auto group = into.append_child("g");
    // The extra transform applies first, then the scale, the rotation and the shift. The element
    // thus turns and grows about its own origin, and x and y are not scaled by it.
    setAttribute(group, "transform",
                 "translate(" + value("x", "0") + " " + value("y", "0") + ") rotate(" + value("rotate", "0") +
                     ") scale(" + value("scale", "1") + ") " + transform);
    if (element.attribute("opacity")) setAttribute(group, "opacity", value("opacity", "1"));
    return group;
}

std::string Sketchbook::attribute(pugi::xml_node element, const char* name, const char* fallback,
                                  const Scope& scope) const {
    // The fallback serves only when the attribute is absent; an attribute that is present but
    // empty stays empty.
    return substitute(element.attribute(name).as_string(fallback), scope);
}

std::string Sketchbook::substitute(std::string_view text, const Scope& scope) const {
    std::string result;
    for (auto start = text.find('{'); start != std::string_view::npos; start = text.find('{')) {
        const auto end = text.find('}', start);
        if (end == std::string_view::npos) throw Failure(scope.source, "no closing brace in " + std::string(text));

        const auto name = text.substr(start + 1, end - start - 1);
        // A parameter hides a palette colour of the same name.
        const auto& values = scope.values.contains(name) ? scope.values : palette_;
        const auto found = values.find(name);
        if (found == values.end()) throw Failure(scope.source, "{" + std::string(name) + "} has no value");

        result.append(text.substr(0, start)).append(found->second);
        // Goes on behind the brace, so inserted values are not searched again. "0 0 {W} {H}" first
        // yields "0 0 130" and leaves " {H}" to be handled.
        text.remove_prefix(end + 1);
    }
    return result.append(text);
}

}  // namespace varnelt::packer
