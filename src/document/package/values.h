#pragma once

#include <pugixml.hpp>

#include <optional>
#include <string>
#include <string_view>

/// How "theme.xml" and style presets spell their values. Reading never trusts the file: what is missing, empty, not a
/// number or not finite reads as absent, and the caller picks the default. Writing never depends on the locale.
namespace varnelt::document::xml {

/// The shortest text that reads back as the same double; whole numbers without a point or an exponent.
std::string formatNumber(double value);
std::optional<double> parseNumber(std::string_view text);

/// The whole text of an element: all its character data and CDATA sections, joined.
std::string textOf(const pugi::xml_node& element);

/// Of the child `name` of `parent`.
std::optional<double> number(const pugi::xml_node& parent, const char* name);
/// A fraction is cut off.
std::optional<int> integer(const pugi::xml_node& parent, const char* name);
/// Only exactly "true" is true.
bool flag(const pugi::xml_node& parent, const char* name);
std::optional<bool> optionalFlag(const pugi::xml_node& parent, const char* name);
std::optional<std::string> optionalText(const pugi::xml_node& parent, const char* name);
int attributeId(const pugi::xml_node& element, const char* name = "id");

/// `text` without what XML 1.0 cannot hold: control characters but tab and line ends, and bytes that are not UTF-8.
std::string xmlSafe(std::string_view text);

void appendNumber(pugi::xml_node parent, const char* name, double value);
void appendInteger(pugi::xml_node parent, const char* name, long long value);
void appendFlag(pugi::xml_node parent, const char* name, bool value);
void appendText(pugi::xml_node parent, const char* name, std::string_view text);
/// The text in CDATA, which the writer splits where the text holds "]]>".
void appendCData(pugi::xml_node parent, const char* name, std::string_view text);
void setAttribute(pugi::xml_node element, const char* name, std::string_view text);
void setAttribute(pugi::xml_node element, const char* name, long long value);

/// UTF-8 without a declaration, indented by two spaces.
std::string serialize(const pugi::xml_document& document);

}  // namespace varnelt::document::xml
