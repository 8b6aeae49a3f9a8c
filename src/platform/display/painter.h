#pragma once

#include <memory>

#include "platform/core/geometry.h"

namespace varnelt::inline platform {

class BitmapData;
class VectorPicture;
struct Figure;

/// What a display object paints its own content with, in its own coordinates. The renderer sees to transforms, alpha,
/// colour transforms, clips, masks and children.
class Painter {
public:
    virtual ~Painter() = default;

    /// Stretches the pixels of `source` over `target`.
    virtual void drawBitmap(const BitmapData& pixels, const Rect& source, const Rect& target, bool smoothing) = 0;
    virtual void drawFigure(const Figure& figure) = 0;
    virtual void drawVector(const std::shared_ptr<const VectorPicture>& picture) = 0;
};

}  // namespace varnelt::inline platform
