/*
 * Turns an SVG from outside into a new document that holds only listed elements and attributes
 * with bounded values; anything else makes the whole movie refused, apart from a few idle
 * attributes and notes that are dropped. checkSvg bounds the bytes, parses them and looks at what
 * stands beside the root, then a Rewriter walks the tree. Its copy recurses through groups and
 * shapes, copyGradient gathers gradients under one defs, and every attribute goes through
 * copyAttributes. References are only collected on the way and compared with the gradients at the
 * end, since a gradient may stand after its first use.
 */
#include "platform/movie/svg_check.h"

#include <pugixml.hpp>

#include <algorithm>
#include <charconv>
#include <set>
#include <sstream>

#include "platform/core/bounds.h"
#include "platform/image/bitmap_data.h"

namespace varnelt::inline platform {
namespace {

constexpr std::size_t MAX_BYTES = bounds::SVG_BYTES;
constexpr int MAX_ELEMENTS = bounds::SVG_ELEMENTS;
constexpr int MAX_DEPTH = bounds::SVG_DEPTH;
constexpr int MAX_STOPS = bounds::SVG_GRADIENT_STOPS;
/// For every value but a path's or polygon's points.
constexpr std::size_t MAX_VALUE_LENGTH = bounds::SVG_VALUE_LENGTH;
constexpr double MAX_NUMBER = bounds::ARTWORK_NUMBER;

using Names = std::set<std::string_view>;

// The views in these sets point at string literals, so they stay valid and end in a null
// character, which the use of data() in rewrite needs.
const Names SHAPES{"path", "rect", "circle", "ellipse", "line", "polyline", "polygon"};
const Names GRADIENTS{"linearGradient", "radialGradient"};
const Names NOTES{"title", "desc"};

// clang-format off
const Names NUMERIC_ATTRIBUTES{
    "d", "points", "x", "y", "width", "height", "cx", "cy", "r", "rx", "ry", "fx", "fy", "x1", "y1", "x2", "y2",
    "viewBox", "transform", "gradientTransform", "offset", "opacity", "fill-opacity", "stop-opacity", "stroke-opacity",
    "stroke-width", "stroke-miterlimit", "stroke-dasharray", "stroke-dashoffset"};
const Names WORD_ATTRIBUTES{
    "id", "fill", "stroke", "color", "stop-color", "fill-rule", "stroke-linecap", "stroke-linejoin", "gradientUnits",
    "spreadMethod"};
// clang-format on
/// They mean nothing without style sheets and links, and are dropped.
const Names IDLE_ATTRIBUTES{"xmlns", "xmlns:xlink", "version", "class", "clip-rule"};
const Names VIEWPORT_ATTRIBUTES{"id", "x", "y", "width", "height", "viewBox"};

bool isDigit(char c) {
    return c >= '0' && c <= '9';
}

// There is no colon, slash, quote or semicolon here, so a value can spell "url(#a)" but no address
// with a scheme. Line breaks inside an attribute do not matter: pugixml's default parsing has
// already turned them into spaces.
bool isPlain(char c) {
    return isDigit(c) || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') ||
           std::string_view(" #%()+,-._").find(c) != std::string_view::npos;
}

/// Every number in `text`, whatever lies between them; none when one is beyond our bound.
std::optional<std::vector<double>> numbersIn(std::string_view text) {
    std::vector<double> numbers;
    for (const char *at = text.data(), *end = at + text.size(); at != end;) {
        const bool mayStart = isDigit(*at) || *at == '.' || *at == '-';
        double number = 0;
        // An empty range makes from_chars report invalid_argument, so a letter is stepped over and
        // words such as "inf" or "nan" are not read as numbers. "M10-5" gives 10 and -5.
        const auto [next, error] = std::from_chars(at, mayStart ? end : at, number);
        if (error == std::errc::invalid_argument) {
            ++at;
            continue;
        }
        // The comparison is negated so that a NaN, which "-nan" can still produce, fails it too.
        if (error != std::errc{} || !(std::abs(number) <= MAX_NUMBER)) return std::nullopt;
        numbers.push_back(number);
        at = next;
    }
    return numbers;
}

/// A side of the declared size: pixels, with or without the unit.
std::optional<double> sideOf(std::string_view text) {
    if (text.ends_with("px")) text.remove_suffix(2);
    double side = 0;
    const char* end = text.data() + text.size();
    // Anything left over is refused, as in "100%". Empty text leaves `side` at 0, which the range
    // below refuses, and a NaN fails both comparisons.
    if (std::from_chars(text.data(), end, side).ptr != end) return std::nullopt;
    return side >= 1 && side <= BitmapData::MAX_SIDE ? std::optional(side) : std::nullopt;
}

/// The view box is centred in the declared size, as large as fits.
Result<Matrix> viewMatrixOf(pugi::xml_attribute viewBox, Size size) {
    if (!viewBox) return Matrix{};
    // A number out of bounds becomes an empty list here, and so is refused by the count below.
    const auto box = numbersIn(viewBox.value()).value_or(std::vector<double>{});
    // The lower limit also refuses negative sides and keeps the divisions below finite.
    if (box.size() != 4 || std::min(box[2], box[3]) < 1 / MAX_NUMBER) return movieRefused("its view box is empty");
    // The box's centre moves to the origin, is scaled, then moves to the centre of the size. A box
    // of 200 × 100 in a size of 100 × 100 is scaled by min(0.5, 1) = 0.5, which leaves 25 pixels
    // free above and below.
    return Matrix{}
        .translate(-box[0] - box[2] / 2, -box[1] - box[3] / 2)
        .scale(std::min(size.width / box[2], size.height / box[3]))
        .translate(size.width / 2, size.height / 2);
}

/// A name from the file, cut to what an error message can show.
std::string quotedName(std::string_view name) {
    constexpr std::size_t MAX_LENGTH = 40;
    return "\"" + std::string(name.substr(0, MAX_LENGTH)) + "\"";
}

/// Copies what is allowed into a new document: all gradients first, then one group for each top-level element.
class Rewriter {
public:
    // To be called once for each Rewriter, because the document, the counts and the collected
    // references are never reset.
    Result<CheckedSvg> rewrite(pugi::xml_node root) {
        const auto width = sideOf(root.attribute("width").value());
        const auto height = sideOf(root.attribute("height").value());
        if (!width || !height) return movieRefused("it declares no usable size");
        CheckedSvg checked{.size = {*width, *height}};
        const auto viewMatrix = viewMatrixOf(root.attribute("viewBox"), checked.size);
        if (!viewMatrix) return viewMatrix.error();
        checked.viewMatrix = *viewMatrix;

        // The root's paint and transform go to every part, which QtSvg draws without regard to its ancestors' place.
        pugi::xml_document inherited;
        pugi::xml_node wrapper = inherited.append_child("g");
        if (const auto copied = copyAttributes(root, wrapper); !copied) return copied.error();
        // These describe the root's own viewport, which `size` and `viewMatrix` now carry; left on
        // the wrapper, they would be repeated on each part.
        for (const std::string_view name : VIEWPORT_ATTRIBUTES) wrapper.remove_attribute(name.data());

        for (const pugi::xml_node child : root) {
            pugi::xml_node group = svg_.append_copy(wrapper);
            if (const auto copied = copy(child, group, 1); !copied) return copied.error();
            // Gradients, notes and defs put nothing into the group, so they leave no part behind.
            if (!group.first_child()) {
                svg_.remove_child(group);
                continue;
            }
            // No id from the file has a colon.
            checked.parts.push_back({child.attribute("id").value(), "part:" + std::to_string(checked.parts.size())});
            // The wrapper lost its own id above, so this is the group's only one. The number is
            // the part's index: the first kept element is "part:0", even if a title came before
            // it.
            group.append_attribute("id") = checked.parts.back().id.c_str();
        }
        // Both sets are sorted, as includes() requires. A whole value must match, so "url(#a)"
        // passes when a gradient has the id "a".
        if (!std::ranges::includes(gradientUrls_, usedUrls_)) return movieRefused("it refers to what it does not hold");

        std::ostringstream text;
        document_.save(text, "", pugi::format_raw | pugi::format_no_declaration);
        checked.document = std::move(text).str();
        return checked;
    }

private:
    /// Shapes go into `parent`, which is null where none may stand.
    Result<void> copy(pugi::xml_node element, pugi::xml_node parent, int depth) {
        // Whitespace between elements does not come here, since pugixml's default parsing makes no
        // node of it; neither do comments.
        if (element.type() != pugi::node_element) return movieRefused("it holds text or an instruction");
        if (++elements_ > MAX_ELEMENTS) return movieRefused("it has too many elements", ErrorCode::TooLarge);
        if (depth > MAX_DEPTH) return movieRefused("it is nested too deeply", ErrorCode::TooLarge);

        const std::string_view name = element.name();
        // A note of plain text is dropped. One that holds anything else goes on and is refused
        // below as an element that is not allowed.
        if (NOTES.contains(name) && !element.find_child([](auto node) { return node.type() != pugi::node_pcdata; })) {
            return {};
        }
        if (GRADIENTS.contains(name)) return copyGradient(element);

        pugi::xml_node target;
        // For defs `target` stays null: its attributes are still checked, but pugixml ignores what
        // is appended to a null node.
        if (name != "defs") {
            if (!parent || !(name == "g" || SHAPES.contains(name))) {
                return movieRefused("the element " + quotedName(name) + " is not allowed there");
            }
            target = parent.append_child(element.name());
        }
        if (auto copied = copyAttributes(element, target); !copied) return copied;
        // References are meant for gradients, so no shape keeps an id that could be taken for one
        // of theirs.
        target.remove_attribute("id");
        for (const pugi::xml_node child : element) {
            // Only a group passes on a place for shapes. Within defs or a shape the parent is
            // null, so a shape there is refused while gradients and notes still pass.
            if (auto copied = copy(child, name == "g" ? target : pugi::xml_node(), depth + 1); !copied) {
                return copied;
            }
        }
        return {};
    }

    Result<void> copyGradient(pugi::xml_node gradient) {
        gradientUrls_.insert("url(#" + std::string(gradient.attribute("id").value()) + ")");
        pugi::xml_node target = defs_.append_child(gradient.name());
        int stops = 0;
        for (const pugi::xml_node stop : gradient) {
            // Stops do not pass through copy and so are not counted as elements; this bound limits
            // them instead. Text has an empty name and is refused here as well.
            if (std::string_view(stop.name()) != "stop" || stop.first_child() || ++stops > MAX_STOPS) {
                return movieRefused("a gradient holds more than a few stops");
            }
            if (auto copied = copyAttributes(stop, target.append_child("stop")); !copied) return copied;
        }
        return copyAttributes(gradient, target);
    }

    Result<void> copyAttributes(pugi::xml_node element, pugi::xml_node target) {
        Names seen;
        for (const pugi::xml_attribute attribute : element.attributes()) {
            const std::string_view name = attribute.name();
            const std::string_view value = attribute.value();
            if (IDLE_ATTRIBUTES.contains(name)) continue;
            const bool numeric = NUMERIC_ATTRIBUTES.contains(name);
            // pugixml accepts an attribute given twice, so `seen` is what refuses the second.
            if (!(numeric || WORD_ATTRIBUTES.contains(name)) || !seen.insert(name).second) {
                return movieRefused("the attribute " + quotedName(name) + " is not allowed");
            }
            const bool tooLong = value.size() > MAX_VALUE_LENGTH && name != "d" && name != "points";
            // For numeric attributes only the size of the numbers is checked, not the grammar; a
            // value without numbers passes.
            if (tooLong || !std::ranges::all_of(value, isPlain) || (numeric && !numbersIn(value))) {
                return movieRefused("a value of " + quotedName(name) + " is not allowed");
            }
            if (name != "id" && value.find("url") != std::string_view::npos) usedUrls_.emplace(value);
            target.append_copy(attribute);
        }
        return {};
    }

    pugi::xml_document document_;
    // The nodes are handles into `document_`, so these three members must stay in this order.
    pugi::xml_node svg_ = document_.append_child("svg");
    pugi::xml_node defs_ = svg_.append_child("defs");
    std::set<std::string> gradientUrls_;
    std::set<std::string> usedUrls_;
    int elements_ = 0;
};

}  // namespace

Error movieRefused(const std::string& why, ErrorCode code) {
    return {code, "The movie cannot be used: " + why};
}

Result<CheckedSvg> checkSvg(ByteView svg) {
    if (svg.size() > MAX_BYTES) return movieRefused("it is too large", ErrorCode::TooLarge);
    pugi::xml_document document;
    // Document types and instructions are kept by the parser only so that the sibling check below
    // can see them. An XML declaration is still skipped, and so is allowed.
    constexpr unsigned OPTIONS = pugi::parse_default | pugi::parse_doctype | pugi::parse_pi;
    if (!document.load_buffer(svg.data(), svg.size(), OPTIONS)) return movieRefused("it is not well-formed XML");

    const pugi::xml_node root = document.document_element();
    // An empty document gives a null root, whose name is empty, and is refused here too.
    if (std::string_view(root.name()) != "svg") return movieRefused("it is not an SVG");
    if (root.previous_sibling() || root.next_sibling()) {
        return movieRefused("it has a document type, an instruction or a second root");
    }
    return Rewriter().rewrite(root);
}

}  // namespace varnelt::inline platform
