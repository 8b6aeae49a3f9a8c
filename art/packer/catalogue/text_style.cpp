/*
 * Translates text styles between two XML forms. `readTextStyle` turns a style element into a
 * `TextStyle`, looking up fonts and patterns in the library, which must therefore be filled
 * beforehand; `appendPreset` writes a `TextStyle` as a `<preset>`. Fills have a counterpart on
 * each side: `readFill` parses a colour, gradient or pattern from one string, and `appendFill`
 * writes it with its type.
 */
#include "packer/catalogue/text_style.h"

#include <cmath>
#include <span>

#include "packer/catalogue/source.h"
#include "platform/core/arithmetic.h"

namespace varnelt::packer {
namespace {

double fractionAttribute(pugi::xml_node element, const char* name, std::optional<double> fallback = {}) {
    const double value = numberAttribute(element, name, fallback);
    if (value < 0 || value > 1) throw Defect("\"" + std::string(name) + "\" must lie between 0 and 1");
    return value;
}

/// Reads "linear 90 #ffffff@0 #000000@255", already split into words.
Gradient parseGradient(std::span<const std::string> words) {
    if (words.size() < 4) throw Defect("a gradient needs an angle and at least two stops");
    // Any first word but "radial" means linear; `readFill` lets only these two through.
    Gradient gradient{words[0] == "radial" ? GradientType::Radial : GradientType::Linear, parseNumber(words[1]), {}};
    for (const std::string& stop : words.subspan(2)) {
        const std::size_t at = stop.find('@');
        if (at == std::string::npos) throw Defect("the stop \"" + stop + "\" is not of the form #rrggbb@ratio");
        // "#ffffff@0" splits at index 7 into the colour and the ratio 0. The stop itself is fully
        // opaque; transparency comes from the fill's `alpha`.
        gradient.stops.push_back({parseColor(stop.substr(0, at)), 1, parseNumber(stop.substr(at + 1))});
    }
    return gradient;
}

Fill readFill(pugi::xml_node element, const StyleLibrary& library) {
    const std::string text = textAttribute(element, "fill");
    const std::vector<std::string> words = splitWords(text);
    const double alpha = fractionAttribute(element, "alpha", 1);
    if (text.starts_with("linear ") || text.starts_with("radial ")) return {parseGradient(words), alpha};
    // Whatever is neither a gradient nor "pattern" with one more word is parsed as a colour, so a
    // misspelt kind is reported as a bad colour.
    if (words.size() != 2 || words[0] != "pattern") return {parseColor(text), alpha};

    const auto pattern = library.patterns.find(toInt(parseNumber(words[1])));
    if (pattern == library.patterns.end()) throw Defect("the manifest has no " + text);
    return {pattern->second, alpha};
}

// White at 0 and black at 255, at 90 degrees, give "linear,90::16777215,0::1,1::0,255::". Colours
// are decimal numbers, and the three lists run in step, with one entry for each stop.
std::string gradientText(const Gradient& gradient) {
    std::string colors, alphas, ratios;
    for (const GradientStop& stop : gradient.stops) {
        const char* comma = colors.empty() ? "" : ",";
        colors += comma + decimal(stop.color);
        alphas += comma + decimal(stop.alpha);
        ratios += comma + decimal(stop.ratio);
    }
    return (gradient.type == GradientType::Radial ? "radial," : "linear,") + decimal(gradient.degrees) + "::" + colors +
           "::" + alphas + "::" + ratios + "::";
}

// The `type` attribute tells a reader how to take the value: as gradient text, as the id of a
// pattern or as a colour number. The opacity goes into an element of its own.
void appendFill(pugi::xml_node preset, const char* name, const char* alphaName, const Fill& fill) {
    if (const auto* gradient = std::get_if<Gradient>(&fill.paint)) {
        appendValue(preset, name, gradientText(*gradient)).append_attribute("type") = "FillTypeGradient";
    } else if (const auto* pattern = std::get_if<Pattern>(&fill.paint)) {
        appendValue(preset, name, pattern->id).append_attribute("type") = "FillTypePattern";
    } else {
        appendValue(preset, name, std::get<Color>(fill.paint)).append_attribute("type") = "uint";
    }
    appendValue(preset, alphaName, fill.alpha);
}

}  // namespace

TextStyle readTextStyle(pugi::xml_node element, const StyleLibrary& library) {
    const std::string fontName = textAttribute(element, "font");
    const auto font = library.fonts.find(fontName);
    if (font == library.fonts.end()) throw Defect("the manifest has no font \"" + fontName + "\"");
    if (!element.child("face")) throw Defect("a style needs a <face>");

    TextStyle style;
    style.font = font->second;
    style.align = element.attribute("align").as_string("center");
    if (style.align != "left" && style.align != "center" && style.align != "right") {
        throw Defect("\"align\" must be left, center or right");
    }
    style.leading = numberAttribute(element, "leading", 0);
    style.face = readFill(element.child("face"), library);
    // Without an `<outline>` or a `<shadow>` the style keeps the defaults of `TextStyle`. An
    // outline must state its width, while a shadow's offset and blur fall back to 0.
    if (const pugi::xml_node outline = element.child("outline")) {
        style.outline = readFill(outline, library);
        style.outlineWidth = fractionAttribute(outline, "width");
    }
    if (const pugi::xml_node shadow = element.child("shadow")) {
        style.shadow = readFill(shadow, library);
        if (std::holds_alternative<Pattern>(style.shadow.paint)) throw Defect("a shadow cannot be a pattern");
        style.shadowOffset = {numberAttribute(shadow, "x", 0), numberAttribute(shadow, "y", 0)};
        style.shadowBlur = fractionAttribute(shadow, "blur", 0);
    }
    return style;
}

// Every element is written, even for a part that is switched off: readers take a missing alpha for 1, and whatever
// else is missing stays as the text's previous style left it.
void appendPreset(pugi::xml_node parent, const TextStyle& style) {
    const pugi::xml_node preset = parent.append_child("preset");
    appendValue(preset, "align", style.align);
    appendValue(preset, "textLeading", style.leading);
    appendValue(preset, "fontID", style.font.id);
    appendFill(preset, "textFill", "fillAlpha", style.face);
    // The flag follows from the width, so a width of 0 switches the outline off although its fill
    // is still written.
    appendValue(preset, "outline", style.outlineWidth > 0 ? "true" : "false");
    appendValue(preset, "outlineWidth", style.outlineWidth);
    appendFill(preset, "outlineFill", "outlineAlpha", style.outline);
    // The offset is stored in polar form, with the angle in radians: (3, 4) becomes an angle of
    // about 0.927 and a distance of 5.
    appendValue(preset, "shadowAngle", std::atan2(style.shadowOffset.y, style.shadowOffset.x));
    appendValue(preset, "shadowDistance", style.shadowOffset.length());
    appendValue(preset, "shadowBlur", style.shadowBlur);
    appendValue(preset, "shadowSpread", 0.0);
    appendFill(preset, "shadowFill", "shadowAlpha", style.shadow);
    appendValue(preset, "alpha", 1.0);
}

std::string presetMarkup(const TextStyle& style) {
    pugi::xml_document document;
    // The document itself is the parent, which makes `<preset>` its root element. Packages get
    // their presets from the same function, so both forms stay alike.
    appendPreset(document, style);
    return markupOf(document.document_element());
}

}  // namespace varnelt::packer
