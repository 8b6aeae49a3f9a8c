#pragma once

#include <string>

#include "packer/catalogue/pictures.h"
#include "packer/catalogue/text_style.h"

namespace varnelt::packer {

/// What a callout consists of, whether it is in the catalogue or comes with a template.
struct Bubble {
    int id = 0;
    Artwork artwork;
    Rect textBox;
    TextStyle style;
    Bytes icon;
};

/// Its icon shows `sample`. A movie without a "textBox" is a `Defect`, and so is a face that is not a plain colour,
/// because the text colour tool could not change it.
Bubble makeBubble(int id, Bytes movie, TextStyle style, const std::string& sample);

/// The bubble with `text` in it, drawn at `size`.
BitmapData drawBubble(const Bubble& bubble, const std::string& text, Size size);

}  // namespace varnelt::packer
