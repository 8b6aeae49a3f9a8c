/*
 * Parses an XML text into a map from name to value, then answers lookups as text or as a number.
 * Values stay text until asked for, so a malformed number shows up at the lookup and not in the
 * parse.
 */
#include "context/resources/constants.h"

#include <pugixml.hpp>

#include <charconv>

namespace varnelt::context {

Result<Constants> Constants::parse(std::string_view xml) {
    pugi::xml_document document;
    const pugi::xml_parse_result parsed = document.load_buffer(xml.data(), xml.size());
    if (!parsed) return Error{ErrorCode::Invalid, parsed.description()};

    Constants constants;
    for (const pugi::xml_node item : document.document_element().children("item")) {
        constants.values_[item.attribute("name").value()] = item.attribute("value").value();
    }
    return constants;
}

std::optional<std::string> Constants::getString(std::string_view name) const {
    const auto found = values_.find(name);
    if (found == values_.end()) return std::nullopt;
    return found->second;
}

std::optional<double> Constants::getNumber(std::string_view name) const {
    // A missing name becomes "", which parseNumber refuses, so absent and malformed values both
    // answer none.
    return parseNumber(getString(name).value_or(""));
}

std::optional<double> parseNumber(std::string_view text) {
    double number = 0;
    const char* const end = text.data() + text.size();
    const auto [stop, error] = std::from_chars(text.data(), end, number);
    // Both tests count: from_chars stops without an error at the first character it cannot use, so
    // "12px" yields 12 with `stop` at the "p".
    if (error != std::errc{} || stop != end) return std::nullopt;
    return number;
}

}  // namespace varnelt::context
