#pragma once

#include <pugixml.hpp>

#include <cstddef>
#include <optional>
#include <string_view>

#include "document/style/styled_text.h"

/// The encodings of fills, shadows and text styles, shared by every layer kind, by presets and by their one writer.
namespace varnelt::document::xml {

/// Whether the element is a fill of a gradient, by either name of the type.
bool isGradientFill(const pugi::xml_node& element);
/// How many stops a gradient's value names: as many as the longest of its lists of colours, alphas and ratios. Counted
/// without reading a number.
std::size_t gradientStopsIn(std::string_view value);

/// Writes the fill's effective gradient, so that an inverted one reads back as it looks, no longer inverted.
void writeFill(pugi::xml_node parent, const char* name, const Fill& fill);

/// Sets the fill's alpha from `alphaName` (else `defaultAlpha`), then reads its colour or gradient. A type that is not
/// known, or a value that cannot be read, leaves the rest of the fill as it was. A pattern is not loaded here: when
/// `patterns` allows one, its id is answered, and the caller loads it.
std::optional<int> readFill(Fill& fill, const pugi::xml_node& parent, const char* name, const char* alphaName,
                            double defaultAlpha, bool patterns = false);

/// The direction of a shadow offset in radians, in (0, 2π]: no offset, and one along x, give 2π.
double shadowAngle(Point offset);
void writeShadowOffset(pugi::xml_node parent, const char* angleName, const char* distanceName, Point offset);
/// Of the stored offset; what is missing counts as 0.
Point readShadowOffset(const pugi::xml_node& parent, const char* angleName, const char* distanceName);
/// A blur is at most 1, and a spread lies in 0..1.
double readShadowBlur(const pugi::xml_node& parent, const char* name);
double readShadowSpread(const pugi::xml_node& parent, const char* name);

/// A stamp's, a cutout's or a callout's shadow. A layer without "shadowGraphicAlpha" has no visible shadow.
void readGraphicShadow(Shadow& shadow, const pugi::xml_node& layer);

/// Where text layers and presets differ.
struct StyleReading {
    double outlineAlpha;  ///< When the element is missing.
    double shadowAlpha;
    /// A preset's outline paint counts only when it has an outline.
    bool outlineFillWithoutOutline;
    bool justify;
};
inline constexpr StyleReading LAYER_STYLE{0, 0, true, true};
inline constexpr StyleReading CALLOUT_PRESET{1, 1, false, true};
/// The text commands keep the justification that was chosen when the text was typed.
inline constexpr StyleReading TEXT_PRESET{1, 1, false, false};

struct StylePatterns {
    std::optional<int> face;
    std::optional<int> outline;
};

/// Reads the look shared by text layers and presets, the font id included but not the font's name.
StylePatterns readStyle(StyledText& style, const pugi::xml_node& element, const StyleReading& reading);

/// Appends the look that text layers and presets share, as `readStyle` reads it.
void writeStyle(pugi::xml_node element, const StyledText& style);
/// Appends the callout text's style as a `preset` without a name.
void writePreset(pugi::xml_node parent, const ConstraintTextModel& text);

std::string_view justifyName(TextAlign align);
TextAlign readJustify(std::string_view text);

}  // namespace varnelt::document::xml
