#pragma once

#include <pugixml.hpp>

#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

#include "packer/packer.h"
#include "platform/core/color.h"
#include "platform/core/geometry.h"
#include "platform/core/result.h"

namespace varnelt::packer {

/// Something is wrong with the source that is being read. `blaming` adds the name of the file.
class Defect : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

/// Runs `work`, and turns a `Defect` into a `Failure` of `file`. Calls nest; the innermost takes the blame.
template <class Work>
auto blaming(const Path& file, Work work) {
    try {
        return work();
    } catch (const Defect& defect) {
        throw Failure(file, defect.what());
    }
}

/// The value of `result`; its error becomes a `Defect`.
template <class T>
T must(Result<T> result) {
    if (!result) throw Defect(result.error().message);
    if constexpr (!std::is_void_v<T>) return *std::move(result);
}

// Each of these is a `Defect` when the attribute is malformed, or missing without a fallback.

std::string textAttribute(pugi::xml_node element, const char* name);
double numberAttribute(pugi::xml_node element, const char* name, std::optional<double> fallback = {});
/// From `x`, `y`, `width` and `height`. The position defaults to the origin; the size must be positive.
Rect boxAttributes(pugi::xml_node element);

double parseNumber(std::string_view text);
/// Reads "#rrggbb".
Color parseColor(std::string_view text);
std::vector<std::string> splitWords(std::string_view text);

/// The shortest decimal text that reads back as `value`.
std::string decimal(double value);
std::string markupOf(pugi::xml_node element);
/// The markup of everything inside `element`.
std::string markupInside(pugi::xml_node element);
/// A whole SVG document of the given size around `content`.
std::string svgDocument(Size size, std::string_view content);

/// Appends `<name>text</name>` and returns it.
pugi::xml_node appendValue(pugi::xml_node parent, const char* name, const std::string& text);
pugi::xml_node appendValue(pugi::xml_node parent, const char* name, double number);

}  // namespace varnelt::packer
