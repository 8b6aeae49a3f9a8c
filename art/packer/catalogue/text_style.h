#pragma once

#include <pugixml.hpp>

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "platform/display/graphics.h"
#include "platform/movie/movie.h"

namespace varnelt::packer {

/// The font size at which a font's allowances are measured.
inline constexpr double REFERENCE_FONT_SIZE = 90;

struct Font {
    int id = 0;
    std::string name;
    /// The room that each side of a line needs for glyphs that reach beyond it, in pixels at the reference size.
    int sideRoom = 0;
};

struct Gradient {
    GradientType type = GradientType::Linear;
    double degrees = 0;
    std::vector<GradientStop> stops;
};

struct Pattern {
    int id = 0;
    std::shared_ptr<Movie> tile;
};

struct Fill {
    std::variant<Color, Gradient, Pattern> paint = Color{0};
    double alpha = 0;
};

/// The look of a text. Widths, blurs and offsets are in the units that presets store.
struct TextStyle {
    Font font;
    std::string align = "center";
    double leading = 0;
    Fill face;
    Fill outline;
    double outlineWidth = 0;
    Fill shadow;
    Point shadowOffset{1, 1};
    double shadowBlur = 0.18;
};

/// What a style can refer to.
struct StyleLibrary {
    std::map<std::string, Font> fonts;
    std::map<int, Pattern> patterns;
};

/// Reads a `<style>` element. A font or pattern that `library` lacks is a `Defect`.
TextStyle readTextStyle(pugi::xml_node element, const StyleLibrary& library);

/// Appends `style` as the `<preset>` element that the app reads.
void appendPreset(pugi::xml_node parent, const TextStyle& style);
std::string presetMarkup(const TextStyle& style);

}  // namespace varnelt::packer
