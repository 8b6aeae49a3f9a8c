#pragma once

#include "platform/core/arithmetic.h"
#include "platform/core/geometry.h"

namespace varnelt::inline platform {

/// Cuts the fractions. The results stay doubles, so that sums of far-off positions cannot overflow.
inline Point wholePixels(Point point) {
    return {double(toInt(point.x)), double(toInt(point.y))};
}

inline Rect wholePixels(const Rect& rect) {
    return {double(toInt(rect.x)), double(toInt(rect.y)), double(toInt(rect.width)), double(toInt(rect.height))};
}

/// The whole pixels that a copy reads in one bitmap and writes in another.
struct Transfer {
    /// Moves `area` of `source` so that its top left lands on `place`, and keeps what then lies inside `target`.
    Transfer(const Rect& source, const Rect& area, Point place, const Rect& target) {
        const Point shift = wholePixels(place) - wholePixels(area.topLeft());
        to = wholePixels(area).intersected(source).translated(shift).intersected(target);
        from = to.translated(shift * -1);
    }

    bool empty() const { return to.empty(); }

    Rect from;
    Rect to;
};

}  // namespace varnelt::inline platform
