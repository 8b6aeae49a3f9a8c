// A Euclidean distance transform in two steps: down each column to the nearest edge pixel, and then along each row
// through the lower envelope of the parabolas that those give. Distances are measured to where the anti-aliased edge
// really runs inside its pixel, so the grown edge is as smooth as the original.

#include "platform/image/pixels/spread.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>
#include <vector>

namespace varnelt::inline platform::pixels {
namespace {

/// Fainter pixels are not part of the shape.
constexpr int MIN_INK = 16;
constexpr int NO_ROW = -(1 << 20);

int alphaAt(Plane<const Alpha> shape, int x, int y) {
    return x >= 0 && y >= 0 && x < shape.width && y < shape.height ? shape.row(y)[x] : 0;
}

/// Where the shape's edge runs through one pixel.
struct EdgePoint {
    float x;
    float y;
    int row;
};

/// A pixel's coverage says how far the edge lies from its centre, and its neighbours say in which direction.
EdgePoint edgePointOf(Plane<const Alpha> shape, int x, int y) {
    const auto at = [&](int dx, int dy) { return float(alphaAt(shape, x + dx, y + dy)); };
    const float outX = at(-1, -1) + 2 * at(-1, 0) + at(-1, 1) - at(1, -1) - 2 * at(1, 0) - at(1, 1);
    const float outY = at(-1, -1) + 2 * at(0, -1) + at(1, -1) - at(-1, 1) - 2 * at(0, 1) - at(1, 1);
    const float length = std::sqrt(outX * outX + outY * outY);
    // A hair under half a pixel at most, so that the points of neighbouring columns stay in order.
    const float shift = length > 0 ? (at(0, 0) / 255 - 0.5f) * 0.998f / length : 0;
    return {float(x) + outX * shift, float(y) + outY * shift, y};
}

/// Each column's edge points from top to bottom, between two that are out of reach, one column after another.
struct Edges {
    std::vector<EdgePoint> points;
    std::vector<std::size_t> first;  ///< Of each column, where the point above its own stands.
};

/// A pixel of the shape is on its edge where it touches a pixel outside, or the plane's border.
Edges findEdges(Plane<const Alpha> shape) {
    const int width = shape.width;
    std::vector<std::pair<int, EdgePoint>> found;
    std::vector<std::size_t> counts(std::size_t(width), 0);
    // For each column, the faintest of the rows above, at and below, and none beyond the sides.
    std::vector<Alpha> faintest(std::size_t(width) + 2, 0);
    for (int y = 0; y < shape.height; ++y) {
        const Alpha* row = shape.row(y);
        const bool border = y == 0 || y == shape.height - 1;
        const Alpha* above = border ? row : shape.row(y - 1);
        const Alpha* below = border ? row : shape.row(y + 1);
        for (int x = 0; x < width; ++x)
            faintest[std::size_t(x) + 1] = border ? 0 : std::min({above[x], row[x], below[x]});
        for (int x = 0; x < width; ++x) {
            if (row[x] < MIN_INK) continue;
            const Alpha* around = faintest.data() + x;
            if (std::min({around[0], around[1], around[2]}) >= MIN_INK) continue;
            found.emplace_back(x, edgePointOf(shape, x, y));
            ++counts[std::size_t(x)];
        }
    }
    Edges edges;
    edges.first.resize(std::size_t(width));
    std::size_t next = 0;
    for (std::size_t x = 0; x < std::size_t(width); ++x) {
        edges.first[x] = next;
        next += counts[x] + 2;
    }
    edges.points.resize(next);
    std::vector<std::size_t> filled(edges.first.size());
    for (std::size_t x = 0; x < std::size_t(width); ++x) {
        edges.points[edges.first[x]] = {0, NO_ROW, NO_ROW};
        edges.points[edges.first[x] + counts[x] + 1] = {0, -NO_ROW, -NO_ROW};
        filled[x] = edges.first[x] + 1;
    }
    // Found row by row, so each column's stay in order.
    for (const auto& [x, point] : found) edges.points[filled[std::size_t(x)]++] = point;
    return edges;
}

/// The squared distance to the nearest of some points, along one row.
class Envelope {
public:
    struct Arc {
        double x;       ///< Of the point.
        double height;  ///< Its squared distance from the row.
        double from;    ///< Where it becomes the nearest.
    };

    void clear() { arcs_.clear(); }

    /// Points come from left to right.
    void add(double x, double height) {
        for (; !arcs_.empty(); arcs_.pop_back()) {
            const Arc& last = arcs_.back();
            const double crossing = ((height - last.height) / (x - last.x) + x + last.x) / 2;
            if (crossing > last.from) return arcs_.push_back({x, height, crossing});
        }
        arcs_.push_back({x, height, std::numeric_limits<double>::lowest()});
    }

    const std::vector<Arc>& arcs() const { return arcs_; }

private:
    std::vector<Arc> arcs_;
};

/// From the distance outside the shape's edge to alpha.
class Rim {
public:
    Rim(double reach, double softness)
        : limit_(reach + 0.5), softness_(softness), solid_(std::max(limit_ - softness, 0.0)) {}

    double limit() const { return limit_; }

    Alpha at(double distance) const {
        // NOLINTNEXTLINE(bugprone-incorrect-roundings): never negative
        return Alpha(std::clamp((limit_ - distance) / softness_, 0.0, 1.0) * 255 + 0.5);
    }

    Alpha atSquared(double squared) const {
        if (squared >= limit_ * limit_) return 0;
        return squared < solid_ * solid_ ? 255 : at(std::sqrt(squared));
    }

private:
    double limit_;
    double softness_;
    double solid_;
};

void paintRow(Alpha* row, int width, const std::vector<Envelope::Arc>& arcs, const Rim& rim) {
    std::size_t nearest = 0;
    for (int x = 0; x < width; ++x) {
        if (row[x] == 255) continue;
        if (row[x] >= MIN_INK) {
            row[x] = rim.at(0.5 - row[x] / 255.0);
        } else if (!arcs.empty()) {
            while (nearest + 1 < arcs.size() && arcs[nearest + 1].from < x) ++nearest;
            const double across = x - arcs[nearest].x;
            row[x] = rim.atSquared(across * across + arcs[nearest].height);
        }
    }
}

}  // namespace

void spread(Plane<Alpha> target, double reach, double softness) {
    const Rim rim(reach, std::max(softness, 1.0));
    const Edges edges = findEdges(target);
    std::vector<const EdgePoint*> above;
    above.reserve(edges.first.size());
    for (const std::size_t first : edges.first) above.push_back(edges.points.data() + first);

    Envelope envelope;
    for (int y = 0; y < target.height; ++y) {
        envelope.clear();
        Alpha* row = target.row(y);
        for (int x = 0; x < target.width; ++x) {
            const EdgePoint*& upper = above[x];
            if (upper[1].row <= y) ++upper;
            // Inside the shape, the edge pixels at both ends of the run are nearer to anything outside.
            if (row[x] >= MIN_INK && upper->row != y) continue;
            const EdgePoint& nearest = float(y) - upper[0].y <= upper[1].y - float(y) ? upper[0] : upper[1];
            const double down = double(nearest.y) - y;
            if (std::abs(down) < rim.limit()) envelope.add(nearest.x, down * down);
        }
        paintRow(row, target.width, envelope.arcs(), rim);
    }
}

}  // namespace varnelt::inline platform::pixels
