#pragma once

#include "platform/display/sprite.h"
#include "platform/image/bitmap_data.h"

namespace varnelt::bench {

/// A filled circle on transparent pixels: the artwork of a stamp.
inline BitmapData disc(int side, Color color) {
    BitmapData picture = *BitmapData::transparent(side, side);
    Shape shape;
    shape.graphics().drawCircle({side / 2.0, side / 2.0}, side / 2.0, SolidPaint{color, 1});
    picture.draw(shape);
    return picture;
}

}  // namespace varnelt::bench
