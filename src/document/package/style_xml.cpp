/*
 * Turns fills, shadows and whole text styles into XML elements and back. `readStyle` and
 * `writeStyle` handle a complete style through the fill and shadow helpers, which work on named
 * children of one element, so the names on both sides must stay the same. Reading is lenient:
 * missing numbers take defaults, and a fill that cannot be read keeps its kind and colours.
 * Patterns are not loaded here; their ids go back to the caller.
 */
#include "document/package/style_xml.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "document/package/package_bounds.h"
#include "document/package/values.h"
#include "platform/core/arithmetic.h"

namespace varnelt::document::xml {
namespace {

constexpr std::string_view COLOR = "FillTypeColor";
constexpr std::string_view GRADIENT = "FillTypeGradient";
constexpr std::string_view PATTERN = "FillTypePattern";
// These three names are accepted when reading but never written: `writeFill` uses only the three
// above.
constexpr std::string_view LEGACY_COLOR = "uint";
constexpr std::string_view LEGACY_GRADIENT = "com.ostrik.core::Gradient";
constexpr std::string_view LEGACY_PATTERN = "com.ostrik.core::MovieBitmap";

constexpr std::string_view PART_END = "::";

// Keeps the low 24 bits, so anything above them is dropped: 16777471 (0x10000FF) becomes 255.
Color colorOf(double value) {
    return static_cast<Color>(toInt(value)) & 0xFFFFFF;
}

template <class T>
std::string joined(const std::vector<T>& values) {
    std::string text;
    for (std::size_t i = 0; i < values.size(); ++i) {
        if (i > 0) text += ',';
        text += formatNumber(double(values[i]));
    }
    return text;
}

// Empty parts are kept: "a,,b" gives three, and an empty text gives one empty part. The parts are
// views into `text`, which must outlive them, and `separator` must not be empty, or the search
// would never advance.
std::vector<std::string_view> split(std::string_view text, std::string_view separator) {
    std::vector<std::string_view> parts;
    for (std::size_t start = 0;;) {
        const std::size_t end = text.find(separator, start);
        parts.push_back(text.substr(start, end - start));
        if (end == std::string_view::npos) return parts;
        start = end + separator.size();
    }
}

std::optional<std::vector<double>> numbers(std::string_view list) {
    std::vector<double> values;
    for (const std::string_view item : split(list, ",")) {
        const auto value = parseNumber(item);
        // One unreadable item voids the whole list, since dropping it would shift the later stops
        // against the other lists.
        if (!value) return std::nullopt;
        values.push_back(*value);
    }
    return values;
}

/// All or nothing: a value that cannot be read in full, or that names more stops than a gradient may have, changes
/// nothing.
bool readGradient(Fill& fill, std::string_view text) {
    // Counted on the raw text first, so an oversized list is turned away before any vector is
    // filled from it.
    if (gradientStopsIn(text) > PackageBounds::MAX_GRADIENT_STOPS) return false;
    const std::vector<std::string_view> parts = split(text, PART_END);
    // The closing "::" that `writeFill` adds yields an empty fifth part, and a value without it
    // still has its four. "linear,0::255,0::1,1::0,1::" splits into "linear,0", "255,0", "1,1",
    // "0,1" and "".
    if (parts.size() < 4) return false;
    const std::vector<std::string_view> head = split(parts[0], ",");
    if (head.size() != 2) return false;
    const auto angle = parseNumber(head[1]);
    const auto colors = numbers(parts[1]);
    const auto alphas = numbers(parts[2]);
    const auto ratios = numbers(parts[3]);
    if (!angle || !colors || !alphas || !ratios) return false;
    // The lists run in parallel, one entry of each per stop.
    if (colors->size() != alphas->size() || colors->size() != ratios->size()) return false;
    GradientType type;
    if (head[0] == "linear") {
        type = GradientType::Linear;
    } else if (head[0] == "radial") {
        type = GradientType::Radial;
    } else {
        return false;
    }

    // The fill is first touched here, so any new check belongs above this line.
    fill.type = FillType::GRADIENT;
    fill.gradientType = type;
    fill.angleOriginal = *angle;
    fill.colorsOriginal.clear();
    for (const double color : *colors) fill.colorsOriginal.push_back(colorOf(color));
    fill.alphasOriginal = *alphas;
    fill.ratios = *ratios;
    fill.inverted = false;
    return true;
}

}  // namespace

bool isGradientFill(const pugi::xml_node& element) {
    const std::string_view type = element.attribute("type").value();
    return type == GRADIENT || type == LEGACY_GRADIENT;
}

// Counts commas without parsing numbers, and answers with the longest of the three lists, so
// uneven lists count by their worst: "linear,0::1,2,3::1,1::0::" gives 3. The package check and
// `readGradient` both measure by this.
std::size_t gradientStopsIn(std::string_view value) {
    std::size_t most = 0;
    // The colours, alphas and ratios follow the type and the angle.
    std::size_t start = value.find(PART_END);
    for (int list = 0; list < 3 && start != std::string_view::npos; ++list) {
        start += PART_END.size();
        const std::size_t end = value.find(PART_END, start);
        // For a last list without a closing "::", `end` is npos; `substr` then stops at the end of
        // the text, and the loop ends on the next test.
        const std::string_view items = value.substr(start, end - start);
        if (!items.empty()) most = std::max(most, std::size_t(std::ranges::count(items, ',')) + 1);
        start = end;
    }
    return most;
}

void writeFill(pugi::xml_node parent, const char* name, const Fill& fill) {
    pugi::xml_node element = parent.append_child(name);
    std::string value;
    switch (fill.type) {
        case FillType::COLOR:
            // The constants view whole string literals, so `data()` ends in the null that pugixml
            // expects.
            element.append_attribute("type").set_value(COLOR.data());
            value = formatNumber(fill.color);
            break;
        case FillType::GRADIENT:
            element.append_attribute("type").set_value(GRADIENT.data());
            value = std::string(fill.gradientType == GradientType::Radial ? "radial" : "linear") + "," +
                    formatNumber(fill.angle()) + "::" + joined(fill.colors()) + "::" + joined(fill.alphas()) +
                    "::" + joined(fill.ratios) + "::";
            break;
        case FillType::PATTERN:
            element.append_attribute("type").set_value(PATTERN.data());
            // A pattern fill without an id is written as -1.
            value = std::to_string(fill.patternId.value_or(-1));
            break;
    }
    element.text().set(value.c_str());
}

std::optional<int> readFill(Fill& fill, const pugi::xml_node& parent, const char* name, const char* alphaName,
                            double defaultAlpha, bool patterns) {
    // Set before the type is looked at, so the alpha changes even when the fill itself is missing
    // or unreadable.
    fill.alpha = number(parent, alphaName).value_or(defaultAlpha);
    const pugi::xml_node element = parent.child(name);
    const std::string_view type = element.attribute("type").value();
    const std::string text = textOf(element);
    if (type == COLOR || type == LEGACY_COLOR) {
        if (const auto color = parseNumber(text)) {
            fill.type = FillType::COLOR;
            fill.color = colorOf(*color);
        }
    } else if (isGradientFill(element)) {
        // The result can be ignored because a refused gradient leaves the previous fill in place.
        readGradient(fill, text);
    } else if (patterns && (type == PATTERN || type == LEGACY_PATTERN)) {
        // The id is only returned and the fill keeps its kind, since it becomes a pattern fill
        // once `loadPattern` has the picture.
        if (const auto id = parseNumber(text)) return toInt(*id);
    }
    return std::nullopt;
}

// Answers in radians above 0 and up to a full turn: (0, -5) gives -π/2 from `atan2` and so 3π/2,
// while (5, 0) and a zero offset give 2π rather than 0.
double shadowAngle(Point offset) {
    const double angle = std::atan2(offset.y, offset.x);
    return angle <= 0 ? angle + 2 * std::numbers::pi : angle;
}

// Stores the offset in polar form, which `readShadowOffset` turns back: (3, 4) becomes a distance
// of 5 at about 0.927 radians.
void writeShadowOffset(pugi::xml_node parent, const char* angleName, const char* distanceName, Point offset) {
    appendNumber(parent, angleName, shadowAngle(offset));
    appendNumber(parent, distanceName, std::hypot(offset.x, offset.y));
}

Point readShadowOffset(const pugi::xml_node& parent, const char* angleName, const char* distanceName) {
    const double angle = number(parent, angleName).value_or(0);
    const double distance = number(parent, distanceName).value_or(0);
    return {std::cos(angle) * distance, std::sin(angle) * distance};
}

double readShadowBlur(const pugi::xml_node& parent, const char* name) {
    return std::min(number(parent, name).value_or(0), 1.0);
}

// Held between 0 and 1: -0.5 reads as 0, and 3 as 1.
double readShadowSpread(const pugi::xml_node& parent, const char* name) {
    const double spread = number(parent, name).value_or(0);
    return spread > 0 ? std::min(spread, 1.0) : 0;
}

void readGraphicShadow(Shadow& shadow, const pugi::xml_node& layer) {
    shadow.blurOriginal = readShadowBlur(layer, "shadowGraphicBlur");
    // The spread goes by the plain name that `readStyle` uses too, unlike the other values of this
    // shadow.
    shadow.spreadOriginal = readShadowSpread(layer, "shadowSpread");
    shadow.positionOriginal = readShadowOffset(layer, "shadowGraphicAngle", "shadowGraphicDistance");
    readFill(shadow.fill, layer, "shadowGraphicFill", "shadowGraphicAlpha", 0);
}

// Only the face and the outline may ask for a pattern, and their ids come back for the caller to
// load. Of the font only the id is read; `loadFont` brings its name.
StylePatterns readStyle(StyledText& style, const pugi::xml_node& element, const StyleReading& reading) {
    StylePatterns patterns;
    style.fontID = integer(element, "fontID").value_or(0);
    patterns.face = readFill(style.fill, element, "textFill", "fillAlpha", 1, true);
    style.setLeading(number(element, "textLeading").value_or(0));
    if (reading.justify) style.justify = readJustify(textOf(element.child("align")));

    const bool outline = flag(element, "outline");
    // A stored width counts only with the flag: `outline` off and a width of 0.4 give 0.
    style.outlineWidthOriginal = outline ? std::min(number(element, "outlineWidth").value_or(0), 1.0) : 0;
    // When this is skipped, the outline's fill and alpha stay as they were before the call.
    if (outline || reading.outlineFillWithoutOutline) {
        patterns.outline =
            readFill(style.outlineFill, element, "outlineFill", "outlineAlpha", reading.outlineAlpha, true);
    }

    style.shadow.blurOriginal = readShadowBlur(element, "shadowBlur");
    style.shadow.spreadOriginal = readShadowSpread(element, "shadowSpread");
    style.shadow.positionOriginal = readShadowOffset(element, "shadowAngle", "shadowDistance");
    readFill(style.shadow.fill, element, "shadowFill", "shadowAlpha", reading.shadowAlpha);
    return patterns;
}

// The outline's width, alpha and fill are written even when the flag is off.
void writeStyle(pugi::xml_node element, const StyledText& style) {
    appendText(element, "align", justifyName(style.justify));
    appendNumber(element, "textLeading", style.leading());
    appendInteger(element, "fontID", style.fontID);
    writeFill(element, "textFill", style.fill);
    appendNumber(element, "fillAlpha", style.fill.alpha);
    appendFlag(element, "outline", style.hasOutline());
    appendNumber(element, "outlineWidth", style.outlineWidthOriginal);
    appendNumber(element, "outlineAlpha", style.outlineFill.alpha);
    writeFill(element, "outlineFill", style.outlineFill);
    writeShadowOffset(element, "shadowAngle", "shadowDistance", style.shadow.positionOriginal);
    appendNumber(element, "shadowBlur", style.shadow.blurOriginal);
    appendNumber(element, "shadowSpread", style.shadow.spreadOriginal);
    writeFill(element, "shadowFill", style.shadow.fill);
    appendNumber(element, "shadowAlpha", style.shadow.fill.alpha);
}

// The family and the overall alpha are extras that `readStyle` does not take back.
void writePreset(pugi::xml_node parent, const ConstraintTextModel& text) {
    pugi::xml_node preset = parent.append_child("preset");
    writeStyle(preset, text);
    appendText(preset, "fontFamily", text.font);
    appendNumber(preset, "alpha", text.alpha);
}

std::string_view justifyName(TextAlign align) {
    switch (align) {
        case TextAlign::Center: return "center";
        case TextAlign::Right: return "right";
        // Leaves the switch instead of returning, so a value outside the enumerators also ends as
        // "left".
        case TextAlign::Left: break;
    }
    return "left";
}

// The match is exact, so an empty, unknown or differently cased word such as "Center" reads as
// left.
TextAlign readJustify(std::string_view text) {
    if (text == "center") return TextAlign::Center;
    if (text == "right") return TextAlign::Right;
    return TextAlign::Left;
}

}  // namespace varnelt::document::xml
