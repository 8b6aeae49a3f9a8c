#pragma once

#include <algorithm>

#include "platform/core/arithmetic.h"
#include "platform/display/display_object.h"

namespace varnelt::gallery {

/// Scales `picture`, of `size` at scale 1, uniformly up or down to the largest size that fits `area`, and centres it
/// there on whole pixels. Returns the scale.
inline double fitInto(DisplayObject& picture, Size size, const Rect& area) {
    const double width = std::max(size.width, 1.0);
    const double height = std::max(size.height, 1.0);
    const double scale = std::min(area.width / width, area.height / height);
    picture.setScale(scale);
    picture.setPosition(toInt(area.x) + halve(area.width - width * scale),
                        toInt(area.y) + halve(area.height - height * scale));
    return scale;
}

inline Size sizeOf(const BitmapData& pixels) {
    return {double(pixels.width()), double(pixels.height())};
}

}  // namespace varnelt::gallery
