#pragma once

#include <memory>
#include <vector>

#include "canvas/text/shadow_picture.h"
#include "platform/display/bitmap.h"
#include "platform/display/sprite.h"

namespace varnelt::canvas {

/// A soft shadow, centred on this container's origin. Its owner puts the container where the centre of what casts it
/// lies, moved by the shadow's offset, and gives it the shadow's spread as its scale. It takes no touches.
class DropShadow : public Sprite {
public:
    DropShadow();

    /// Draws the shadow of `casters`, which are in pixels of `rasterScale` (see `LineBlock::lineBitmaps`), blurred by
    /// `blur` pixels of the container. A negative `mirror` turns the shadow over on that axis, as its caster is.
    /// With the fill's alpha at 0 the container hides, and nothing is drawn.
    void draw(const std::vector<PlacedPicture>& casters, const document::Fill& fill, Point blur, double rasterScale = 1,
              Point mirror = {1, 1});
    /// Frees the pixels, as while a gesture moves the caster.
    void clear();

    const BitmapData& pixels() const { return pixels_; }

private:
    std::shared_ptr<Bitmap> picture_;
    BitmapData pixels_;
};

}  // namespace varnelt::canvas
