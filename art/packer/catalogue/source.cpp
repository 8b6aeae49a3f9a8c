/*
 * Reads checked values out of XML attributes and text, and builds markup from values in the other
 * direction. The readers rest on textAttribute and parseNumber and throw a Defect for text they
 * cannot use. Numbers on their way into markup go through decimal.
 */
#include "packer/catalogue/source.h"

#include <array>
#include <charconv>
#include <iterator>
#include <sstream>

namespace varnelt::packer {

std::string textAttribute(pugi::xml_node element, const char* name) {
    // pugixml gives an empty string for an attribute that does not exist, so a missing one and an
    // empty one are treated alike.
    const std::string text = element.attribute(name).value();
    if (text.empty()) throw Defect("<" + std::string(element.name()) + "> needs the attribute \"" + name + "\"");
    return text;
}

double numberAttribute(pugi::xml_node element, const char* name, std::optional<double> fallback) {
    // The fallback is for an absent attribute only. One that is present but empty is still a
    // Defect.
    if (fallback && !element.attribute(name)) return *fallback;
    return parseNumber(textAttribute(element, name));
}

Rect boxAttributes(pugi::xml_node element) {
    // The position may be left out and is then 0, but both sides of the box are required.
    const Rect box{numberAttribute(element, "x", 0), numberAttribute(element, "y", 0),
                   numberAttribute(element, "width"), numberAttribute(element, "height")};
    if (box.empty()) throw Defect("<" + std::string(element.name()) + "> has no area");
    return box;
}

double parseNumber(std::string_view text) {
    double value = 0;
    const char* end = text.data() + text.size();
    const auto parsed = std::from_chars(text.data(), end, value);
    // Parsing stops at the first character that does not belong to the number, so "12px" yields 12
    // with "px" left over, and is refused.
    if (parsed.ec != std::errc{} || parsed.ptr != end) throw Defect("\"" + std::string(text) + "\" is not a number");
    return value;
}

Color parseColor(std::string_view text) {
    Color color = 0;
    const char* end = text.data() + text.size();
    // The length is checked first, so reading `text[0]` is within bounds. "#ff8000" gives
    // 0xff8000, while "#12xy89" stops at the "x", short of the end.
    if (text.size() != 7 || text[0] != '#' || std::from_chars(text.data() + 1, end, color, 16).ptr != end) {
        throw Defect("\"" + std::string(text) + "\" is not a colour of the form #rrggbb");
    }
    return color;
}

std::vector<std::string> splitWords(std::string_view text) {
    std::istringstream stream{std::string(text)};
    // Splits at any run of white space, line breaks included, and yields no empty words: "  a  b "
    // gives "a" and "b".
    return {std::istream_iterator<std::string>(stream), {}};
}

std::string decimal(double value) {
    std::array<char, 400> digits{};
    // Fixed notation keeps exponents out of the markup, and the shortest digits that read back as
    // the same value are written: 768 gives "768" and 0.5 gives "0.5". The largest double has 309
    // digits before the point, hence the long buffer.
    return {digits.data(), std::to_chars(digits.begin(), digits.end(), value, std::chars_format::fixed).ptr};
}

std::string markupOf(pugi::xml_node element) {
    std::ostringstream markup;
    element.print(markup, "  ");
    return markup.str();
}

std::string markupInside(pugi::xml_node element) {
    std::string markup;
    for (const pugi::xml_node child : element.children()) markup += markupOf(child);
    return markup;
}

std::string svgDocument(Size size, std::string_view content) {
    const std::string width = decimal(size.width);
    const std::string height = decimal(size.height);
    // An undeclared prefix would make the document invalid for a parser that knows namespaces, so
    // the declaration is added when the content uses it.
    const bool hasLinks = content.find("xlink:") != std::string_view::npos;
    return std::string(R"(<svg xmlns="http://www.w3.org/2000/svg")") +
           (hasLinks ? R"( xmlns:xlink="http://www.w3.org/1999/xlink")" : "") + " width=\"" + width + "\" height=\"" +
           height + "\" viewBox=\"0 0 " + width + " " + height + "\">\n" + std::string(content) + "</svg>\n";
}

pugi::xml_node appendValue(pugi::xml_node parent, const char* name, const std::string& text) {
    pugi::xml_node element = parent.append_child(name);
    element.text() = text.c_str();
    return element;
}

pugi::xml_node appendValue(pugi::xml_node parent, const char* name, double number) {
    return appendValue(parent, name, decimal(number));
}

}  // namespace varnelt::packer
