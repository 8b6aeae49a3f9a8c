/*
 * Makes text fields from a short style, which `createDevice` translates into the text format of
 * the platform.
 */
#pragma once

#include <memory>
#include <string>

#include "platform/text/text_field.h"

namespace varnelt::context {

/// The fonts of the interface.
struct FontSelector {
    static constexpr const char* DEFAULT = "_sans";
    static constexpr const char* ROBOTO_EMBED = "Roboto";
    static constexpr const char* MYRIAD = "Myriad Pro";
};

// Callers name just what differs from the defaults: {.size = 20, .bold = true} gives white, bold,
// left-aligned text of 20 pixels.
struct FieldStyle {
    Color color = 0xFFFFFF;
    double size = 12;  ///< Pixels.
    // An owned copy, so a style may also be given a font name built at run time.
    std::string font = FontSelector::DEFAULT;
    bool bold = false;
    bool centered = false;
    double leading = 1;
};

struct TextfieldFactory {
    /// An empty field that grows right and down with its text.
    static std::shared_ptr<TextField> createDevice(const FieldStyle& style = {}) {
        // Designated initializers must follow the order in which `TextFormat` declares its fields,
        // or this does not compile.
        return std::make_shared<TextField>(TextFormat{.font = style.font,
                                                      .size = style.size,
                                                      .color = style.color,
                                                      .bold = style.bold,
                                                      .align = style.centered ? TextAlign::Center : TextAlign::Left,
                                                      .leading = style.leading});
    }
};

}  // namespace varnelt::context
