/*
 * Readers go from a named child through `textOf` to `parseNumber` or a plain comparison, and pass
 * an absent value on as `nullopt` until a caller or a wrapper such as `flag` picks a default.
 * Writers turn their value into text and end in `appendText`, `appendCData` or `setAttribute`,
 * where `xmlSafe` filters it before it enters the tree. Numbers go through `from_chars` and
 * `to_chars`, which ignore the locale.
 */
#include "document/package/values.h"

#include <charconv>
#include <cmath>

#include "platform/core/arithmetic.h"

namespace varnelt::document::xml {
namespace {

/// Beyond this a double no longer holds every whole number.
constexpr double EXACT_INTEGERS = 9007199254740992.0;

// The result is a view into `text`. For "  12 " the first kept index is 2 and the last is 3, so
// two characters remain; text of blanks alone gives an empty view.
std::string_view trimmed(std::string_view text) {
    constexpr std::string_view space = " \t\r\n";
    const auto first = text.find_first_not_of(space);
    if (first == std::string_view::npos) return {};
    return text.substr(first, text.find_last_not_of(space) - first + 1);
}

/// The code point that starts `text`, and its length; none for a byte that does not begin a valid sequence.
std::optional<std::pair<char32_t, std::size_t>> decodeUtf8(std::string_view text) {
    // `char` may be signed, and a byte such as 0xC3 would then be negative and pass the test for
    // ASCII below.
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
    // `text` must not be empty; the loop in `xmlSafe` sees to that.
    const unsigned char lead = byte(0);
    if (lead < 0x80) return std::pair{char32_t(lead), std::size_t{1}};
    std::size_t length = 0;
    char32_t point = 0;
    // The smallest code point that needs this many bytes. It exposes overlong forms: 0xC0 0xAF
    // decodes to 0x2F, which is below 0x80 and is refused.
    char32_t least = 0;
    if ((lead & 0xE0) == 0xC0) {
        length = 2, point = lead & 0x1F, least = 0x80;
    } else if ((lead & 0xF0) == 0xE0) {
        length = 3, point = lead & 0x0F, least = 0x800;
    } else if ((lead & 0xF8) == 0xF0) {
        length = 4, point = lead & 0x07, least = 0x10000;
    } else {
        return std::nullopt;
    }
    if (text.size() < length) return std::nullopt;
    for (std::size_t i = 1; i < length; ++i) {
        if ((byte(i) & 0xC0) != 0x80) return std::nullopt;
        // Each following byte adds six bits: for 0xC3 0xA9, 0x03 shifted by six is 0xC0, and with
        // 0x29 it makes 0xE9.
        point = point << 6 | (byte(i) & 0x3F);
    }
    if (point < least || point > 0x10FFFF || (point >= 0xD800 && point <= 0xDFFF)) return std::nullopt;
    return std::pair{point, length};
}

// Surrogates need no test here, since `decodeUtf8` has already refused them.
bool allowedInXml(char32_t point) {
    if (point < 0x20) return point == '\t' || point == '\n' || point == '\r';
    return point != 0xFFFE && point != 0xFFFF;
}

pugi::xml_node child(const pugi::xml_node& parent, const char* name) {
    return parent.child(name);
}

}  // namespace

std::string formatNumber(double value) {
    char buffer[64];
    // The shortest form of 100000.0 would be "1e+05"; going through an integer gives "100000". The
    // limit also keeps the cast to `long long` within range.
    const bool whole = std::isfinite(value) && value == std::trunc(value) && std::abs(value) < EXACT_INTEGERS;
    const auto written = whole ? std::to_chars(buffer, std::end(buffer), static_cast<long long>(value))
                               : std::to_chars(buffer, std::end(buffer), value);
    return {buffer, written.ptr};
}

std::optional<double> parseNumber(std::string_view text) {
    text = trimmed(text);
    // `from_chars` takes a minus sign but no plus sign.
    if (text.starts_with('+')) text.remove_prefix(1);
    double value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // The number must fill the whole text, so "12px" is refused because `end` stops at the "p".
    // `from_chars` also accepts "inf" and "nan", which the last test turns away.
    if (text.empty() || error != std::errc{} || end != text.data() + text.size() || !std::isfinite(value)) {
        return std::nullopt;
    }
    return value;
}

std::string textOf(const pugi::xml_node& element) {
    std::string text;
    for (const pugi::xml_node part : element.children()) {
        // Only direct children count, so text inside a nested element is left out.
        if (part.type() == pugi::node_pcdata || part.type() == pugi::node_cdata) text += part.value();
    }
    return text;
}

std::optional<double> number(const pugi::xml_node& parent, const char* name) {
    const pugi::xml_node element = child(parent, name);
    return element ? parseNumber(textOf(element)) : std::nullopt;
}

std::optional<int> integer(const pugi::xml_node& parent, const char* name) {
    const auto value = number(parent, name);
    // The text is read as a double first, so "1e2" gives 100.
    return value ? std::optional(toInt(*value)) : std::nullopt;
}

bool flag(const pugi::xml_node& parent, const char* name) {
    return optionalFlag(parent, name).value_or(false);
}

std::optional<bool> optionalFlag(const pugi::xml_node& parent, const char* name) {
    const pugi::xml_node element = child(parent, name);
    // The text is not trimmed, and a present element with any other text, "1" or " true" included,
    // gives false rather than none.
    return element ? std::optional(textOf(element) == "true") : std::nullopt;
}

std::optional<std::string> optionalText(const pugi::xml_node& parent, const char* name) {
    const pugi::xml_node element = child(parent, name);
    // An empty element gives an empty string, and only a missing one gives none.
    return element ? std::optional(textOf(element)) : std::nullopt;
}

int attributeId(const pugi::xml_node& element, const char* name) {
    const auto value = parseNumber(element.attribute(name).value());
    return value ? toInt(*value) : 0;
}

std::string xmlSafe(std::string_view text) {
    std::string safe;
    safe.reserve(text.size());
    while (!text.empty()) {
        const auto decoded = decodeUtf8(text);
        // After a bad byte only that byte is skipped, so reading resumes at the next one: in 0xC3
        // followed by "b", the "b" survives.
        const std::size_t length = decoded ? decoded->second : 1;
        if (decoded && allowedInXml(decoded->first)) safe.append(text.substr(0, length));
        text.remove_prefix(length);
    }
    return safe;
}

void appendNumber(pugi::xml_node parent, const char* name, double value) {
    appendText(parent, name, formatNumber(value));
}

void appendInteger(pugi::xml_node parent, const char* name, long long value) {
    appendText(parent, name, std::to_string(value));
}

void appendFlag(pugi::xml_node parent, const char* name, bool value) {
    appendText(parent, name, value ? "true" : "false");
}

void appendText(pugi::xml_node parent, const char* name, std::string_view text) {
    // `xmlSafe` has removed any NUL, so the C string is not cut short. A second call with the same
    // name adds a second element and replaces nothing.
    parent.append_child(name).text().set(xmlSafe(text).c_str());
}

void appendCData(pugi::xml_node parent, const char* name, std::string_view text) {
    parent.append_child(name).append_child(pugi::node_cdata).set_value(xmlSafe(text).c_str());
}

void setAttribute(pugi::xml_node element, const char* name, std::string_view text) {
    // Appends without looking for an attribute of that name, so set each name once per element.
    element.append_attribute(name).set_value(xmlSafe(text).c_str());
}

void setAttribute(pugi::xml_node element, const char* name, long long value) {
    setAttribute(element, name, std::to_string(value));
}

std::string serialize(const pugi::xml_document& document) {
    struct Writer : pugi::xml_writer {
        std::string text;
        // pugixml may hand over the output in several chunks, so each is appended.
        void write(const void* data, std::size_t size) override { text.append(static_cast<const char*>(data), size); }
    } writer;
    document.save(writer, "  ", pugi::format_indent | pugi::format_no_declaration, pugi::encoding_utf8);
    // `text` is a member, not a local variable, so without the move it would be copied.
    return std::move(writer.text);
}

}  // namespace varnelt::document::xml
