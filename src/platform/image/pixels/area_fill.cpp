// The coverage of each cell is gathered as in a font rasteriser that sums signed areas: an edge adds, to each pixel
// that it crosses in a row, the part of its height there times the share of the pixel that lies right of it, and the
// rest of its height to the pixel after; the sweep's running sum is then the winding number over the pixel's area.

#include "platform/image/pixels/area_fill.h"

#include <algorithm>
#include <cmath>

namespace varnelt::inline platform::pixels {

AreaFill::AreaFill(const Rect& window)
    : left_(int(window.x)),
      top_(int(window.y)),
      width_(std::max(0, int(window.width))),
      height_(std::max(0, int(window.height))),
      cells_(std::size_t(width_ + 2) * std::size_t(height_), 0.0f) {}

void AreaFill::line(Point from, Point to) {
    from = from - Point{double(left_), double(top_)};
    to = to - Point{double(left_), double(top_)};
    if (!std::isfinite(from.x) || !std::isfinite(from.y) || !std::isfinite(to.x) || !std::isfinite(to.y)) return;
    // Left of the window an edge still winds what lies right of it, as an edge along its left side would; right of
    // it, it winds nothing that shows. So it is cut where it crosses either side, and each part is kept inside.
    const auto cut = [&](double side) {
        if ((from.x - side) * (to.x - side) >= 0) return;
        const double along = (side - from.x) / (to.x - from.x);
        const Point at{side, from.y + (to.y - from.y) * along};
        add(from, at);
        from = at;
    };
    const double right = width_;
    if (from.x > to.x) {
        cut(right);
        cut(0);
    } else {
        cut(0);
        cut(right);
    }
    add(from, to);
}

void AreaFill::add(Point from, Point to) {
    from.x = std::clamp(from.x, 0.0, double(width_));
    to.x = std::clamp(to.x, 0.0, double(width_));
    if (from.y == to.y) return;
    const float direction = from.y < to.y ? 1 : -1;
    if (from.y > to.y) std::swap(from, to);
    if (to.y <= 0 || from.y >= height_) return;
    const double slope = (to.x - from.x) / (to.y - from.y);
    const int stride = width_ + 2;
    double x = from.x + std::max(0.0, -from.y) * slope;
    const int last = std::min(height_, int(std::ceil(to.y)));
    for (int y = std::max(0, int(std::floor(from.y))); y < last; ++y) {
        float* row = cells_.data() + std::ptrdiff_t(y) * stride;
        const double high = std::min(double(y + 1), to.y) - std::max(double(y), from.y);
        const double next = std::clamp(x + slope * high, 0.0, double(width_));
        const auto d = float(high * direction);
        const double x0 = std::min(x, next);
        const double x1 = std::max(x, next);
        const double floor0 = std::floor(x0);
        const int i0 = int(floor0);
        const int i1 = int(std::ceil(x1));
        if (i1 <= i0 + 1) {
            // Within one pixel: its share right of the edge's middle there.
            const auto middle = float((x + next) / 2 - floor0);
            row[i0] += d - d * middle;
            row[i0 + 1] += d * middle;
        } else {
            const double s = 1 / (x1 - x0);
            const double f0 = x0 - floor0;
            const double a0 = 0.5 * s * (1 - f0) * (1 - f0);
            const double f1 = x1 - i1 + 1;
            const double am = 0.5 * s * f1 * f1;
            row[i0] += float(d * a0);
            if (i1 == i0 + 2) {
                row[i0 + 1] += float(d * (1 - a0 - am));
            } else {
                const double a1 = s * (1.5 - f0);
                row[i0 + 1] += float(d * (a1 - a0));
                for (int i = i0 + 2; i < i1 - 1; ++i) row[i] += float(d * s);
                const double a2 = a1 + (i1 - i0 - 3) * s;
                row[i1 - 1] += float(d * (1 - a2 - am));
            }
            row[i1] += float(d * am);
        }
        x = next;
    }
}

void AreaFill::paint(Target target, Pixel color) const {
    const int stride = width_ + 2;
    for (int y = 0; y < height_; ++y) {
        const int atY = top_ + y;
        if (atY < 0 || atY >= target.height) continue;
        const float* cells = cells_.data() + std::ptrdiff_t(y) * stride;
        Pixel* row = target.row(atY);
        float winding = 0;
        for (int x = 0; x < width_; ++x) {
            winding += cells[x];
            const int atX = left_ + x;
            if (atX < 0 || atX >= target.width) continue;
            const float covered = std::min(1.0f, std::abs(winding));
            // NOLINTNEXTLINE(bugprone-incorrect-roundings): never negative
            const auto share = unsigned(covered * 255 + 0.5f);
            if (share == 0) continue;
            row[atX] = share == 255 && alphaOf(color) == 255 ? color : over(faded(color, share), row[atX]);
        }
    }
}

}  // namespace varnelt::inline platform::pixels
