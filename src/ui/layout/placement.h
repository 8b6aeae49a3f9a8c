#pragma once

#include "platform/core/arithmetic.h"
#include "platform/display/display_object.h"

namespace varnelt::ui {

/// Centres `object` in `box`, a whole number of pixels from its top left.
inline void centerIn(DisplayObject& object, const Rect& box) {
    object.setPosition(box.x + halve(box.width - object.width()), box.y + halve(box.height - object.height()));
}

/// The same for a box at the origin.
inline void centerIn(DisplayObject& object, double width, double height) {
    centerIn(object, {0, 0, width, height});
}

}  // namespace varnelt::ui
