#pragma once

#include <memory>
#include <string>

#include "packer/catalogue/text_style.h"
#include "platform/display/sprite.h"

// Styled text for icons and thumbnails, drawn by the canvas's rules at a density of 1. The packer runs before the app
// exists and cannot borrow the canvas itself.

namespace varnelt::packer {

/// Measures the room that the glyphs of the registered font `name` need.
Font measureFont(int id, const std::string& name);

/// One line of free text at the given font size, cut to its ink.
BitmapData drawText(const TextStyle& style, const std::string& text, double size);

/// A callout's text, wrapped into `box` at the largest size that fits and centred in it. `scale` is the one at which
/// the bubble is drawn.
std::shared_ptr<Sprite> fitText(const TextStyle& style, const std::string& text, const Rect& box, double scale);

}  // namespace varnelt::packer
