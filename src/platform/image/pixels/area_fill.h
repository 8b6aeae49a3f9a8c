#pragma once

#include <vector>

#include "platform/image/pixels/plane.h"

namespace varnelt::inline platform::pixels {

/// Fills closed outlines, given as their edges, by the winding rule: each edge adds to the pixels that it passes the
/// area that it covers there, and a sweep along each row sums those, so that a pixel's coverage is the share of it
/// that the shape covers. The work is in the length of the edges and the pixels of the window, whatever the number of
/// edges that a row crosses.
class AreaFill {
public:
    /// `window` in whole pixels of the target: coverage is gathered there, and nothing outside is painted.
    explicit AreaFill(const Rect& window);

    /// One edge, in the target's pixels; it may reach outside the window.
    void line(Point from, Point to);
    /// Lays `color`, premultiplied, over the window's part of `target` as far as each pixel is covered.
    void paint(Target target, Pixel color) const;

private:
    void add(Point from, Point to);

    int left_;
    int top_;
    int width_;
    int height_;
    /// A row holds two cells past the window's width, for an edge's spill at the right.
    std::vector<float> cells_;
};

}  // namespace varnelt::inline platform::pixels
