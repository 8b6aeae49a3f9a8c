#pragma once

#include <memory>
#include <vector>

#include "platform/display/sprite.h"

namespace varnelt::canvas {

class DashedRectangle;
class IDecorator;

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
