#pragma once

#include <memory>
#include <vector>

#include "platform/display/sprite.h"
#include "platform/image/bitmap_data.h"

namespace varnelt::canvas {

class DashedRectangle;
class IDecorator;

/// The part of `source` that `frame` covers, where the picture is shown at `scale`: cut to whole pixels of the
/// picture, each side at least one. A frame that covers the whole picture, give or take half a pixel, gives all of it.
BitmapData cropFramed(const BitmapData& source, const Rect& frame, double scale);

/// A crop frame to lay over a picture: it can be dragged, resized by its corners with its shape kept, and resized by
/// its edges freely. It never leaves the area from its origin to `area`.
class CropRectangle : public Sprite {
public:
    static std::shared_ptr<CropRectangle> make(const Rect& frame, Size area);

    /// The frame, in this object's coordinates.
    Rect rectangle() const { return frame_->boundsInParent(); }
    void destroy();

private:
    void build(const Rect& frame, Size area);
    void placeBorder();

    std::shared_ptr<Sprite> frame_;
    std::shared_ptr<DashedRectangle> border_;
    std::vector<std::shared_ptr<IDecorator>> decorators_;  ///< Innermost first.
};

}  // namespace varnelt::canvas
