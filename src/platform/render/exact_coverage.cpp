#include "platform/render/exact_coverage.h"

#include <QPainter>
#include <algorithm>
#include <cmath>

#include "platform/core/bounds.h"
#include "platform/image/qt_images.h"

namespace varnelt::inline platform::render {
namespace {

/// How far a line may stray from the curve that it stands for, in pixels: as far as painting at 16 times the size
/// lets it.
constexpr double TOLERANCE = 1.0 / 32;
/// Where two edges cross, the sweep goes on in strips this high, so that the order it assumes is off by little.
constexpr double FINE_STRIP = 1.0 / 16;
/// Out of the way of the error of the arithmetic.
constexpr double SLACK = 1e-9;
/// The most lines that one curve becomes; past it the curve is many pixels long and still within the tolerance.
constexpr int MOST_PIECES = bounds::CURVE_PIECES;
/// Pixels filled at a time.
constexpr int BAND_PIXELS = 1 << 18;

struct Edge {
    double x0, y0;  ///< The upper end.
    double y1;      ///< The lower end.
    double slope;   ///< Along x, for each step down.
    int shape;
    int winding;  ///< 1 where the outline runs down, -1 where it runs up.

    double xAt(double y) const { return x0 + (y - y0) * slope; }
};

/// An edge where a strip of the sweep crosses it: a copy, for the sweep reads it again for every strip.
struct Crossing {
    Edge edge;
    double top = 0, bottom = 0;
    double middle() const { return top + bottom; }
};

/// The part of `∫ max(0, min(1, 1 − t)) dt` up to `t`: the share of a pixel that lies to the right of a point, summed
/// as the point moves.
double rightShare(double t) {
    if (t <= 0) return t;
    if (t >= 1) return 0.5;
    return t - t * t / 2;
}

class Sweep {
public:
    Sweep(const QRect& area, int shapes)
        : origin_(area.topLeft()),
          width_(area.width()),
          height_(area.height()),
          sums_(std::size_t(height_) * (width_ + 2)),
          windings_(shapes),
          rules_(shapes, Qt::WindingFill) {}

    void add(const QPainterPath& path, const QTransform& toPixels, int shape) {
        rules_[shape] = path.fillRule();
        QPointF start, last;
        for (int i = 0; i < path.elementCount(); ++i) {
            const QPainterPath::Element element = path.elementAt(i);
            const QPointF point = toPixels.map(QPointF(element)) - QPointF(origin_);
            if (element.isMoveTo()) {
                addLine(last, start, shape);
                start = last = point;
            } else if (element.isLineTo()) {
                addLine(last, point, shape);
                last = point;
            } else if (element.isCurveTo() && i + 2 < path.elementCount()) {
                const QPointF second = toPixels.map(QPointF(path.elementAt(i + 1))) - QPointF(origin_);
                const QPointF end = toPixels.map(QPointF(path.elementAt(i + 2))) - QPointF(origin_);
                addCurve(last, point, second, end, shape);
                last = end;
                i += 2;
            }
        }
        addLine(last, start, shape);
    }

    std::vector<float> coverage() {
        run();
        std::vector<float> shares(std::size_t(width_) * height_);
        for (int y = 0; y < height_; ++y) {
            const double* sums = row(y);
            float* out = shares.data() + std::size_t(y) * width_;
            double sum = 0;
            for (int x = 0; x < width_; ++x) {
                sum += sums[x];
                out[x] = float(std::clamp(sum, 0.0, 1.0));
            }
        }
        return shares;
    }

private:
    /// The winding of each shape is counted apart, and the union is covered where any shape is.
    void addLine(QPointF from, QPointF to, int shape) {
        if (from.y() == to.y() || !std::isfinite(from.x() + from.y() + to.x() + to.y())) return;
        const int winding = from.y() < to.y() ? 1 : -1;
        if (winding < 0) std::swap(from, to);
        if (to.y() <= 0 || from.y() >= height_) return;
        const double slope = (to.x() - from.x()) / (to.y() - from.y());
        const double top = std::max(from.y(), 0.0);
        const double bottom = std::min(to.y(), double(height_));
        edges_.push_back({from.x() + (top - from.y()) * slope, top, bottom, slope, shape, winding});
    }

    void addCurve(QPointF p0, QPointF p1, QPointF p2, QPointF p3, int shape) {
        // Cut evenly, the pieces of a cubic stray by at most 3/4 of its largest second difference over their count
        // squared.
        const QPointF d1 = p0 - 2 * p1 + p2, d2 = p1 - 2 * p2 + p3;
        const double bend = std::sqrt(std::max(QPointF::dotProduct(d1, d1), QPointF::dotProduct(d2, d2)));
        const double wanted = std::ceil(std::sqrt(0.75 * bend / TOLERANCE));
        const int pieces = std::isfinite(wanted) ? std::clamp(int(wanted), 1, MOST_PIECES) : 1;
        QPointF last = p0;
        for (int i = 1; i <= pieces; ++i) {
            const double t = double(i) / pieces, u = 1 - t;
            const QPointF point =
                i == pieces ? p3 : u * u * u * p0 + 3 * u * u * t * p1 + 3 * u * t * t * p2 + t * t * t * p3;
            addLine(last, point, shape);
            last = point;
        }
    }

    double* row(int y) { return sums_.data() + std::size_t(y) * (width_ + 2); }

    /// Strips between every two heights where an edge starts or ends, or a row of pixels does.
    void run() {
        std::ranges::sort(edges_, {}, &Edge::y0);
        std::vector<double> heights;
        heights.reserve(2 * edges_.size() + height_ + 1);
        for (const Edge& edge : edges_) {
            heights.push_back(edge.y0);
            heights.push_back(edge.y1);
        }
        for (int y = 0; y <= height_; ++y) heights.push_back(y);
        std::ranges::sort(heights);
        heights.erase(std::unique(heights.begin(), heights.end()), heights.end());

        std::size_t next = 0;
        for (std::size_t i = 0; i + 1 < heights.size(); ++i) {
            const double top = heights[i], bottom = heights[i + 1];
            std::erase_if(active_, [&](const Crossing& crossing) { return crossing.edge.y1 <= top; });
            for (; next < edges_.size() && edges_[next].y0 <= top; ++next) active_.push_back({edges_[next]});
            if (!active_.empty()) strip(top, bottom, true);
        }
    }

    void strip(double top, double bottom, bool mayCross) {
        for (Crossing& crossing : active_) {
            crossing.top = crossing.edge.xAt(top);
            crossing.bottom = crossing.edge.xAt(bottom);
        }
        // From one strip to the next the order hardly changes, so this is nearly linear.
        for (std::size_t i = 1; i < active_.size(); ++i) {
            for (std::size_t j = i; j > 0 && active_[j].middle() < active_[j - 1].middle(); --j) {
                std::swap(active_[j], active_[j - 1]);
            }
        }
        if (mayCross && bottom - top > FINE_STRIP && crosses()) {
            const int strips = int(std::ceil((bottom - top) / FINE_STRIP));
            for (int i = 0; i < strips; ++i) {
                strip(top + (bottom - top) * i / strips,
                      i + 1 == strips ? bottom : top + (bottom - top) * (i + 1) / strips, false);
            }
            return;
        }

        double* sums = row(std::clamp(int(std::floor(top)), 0, height_ - 1));
        std::ranges::fill(windings_, 0);
        int inside = 0;
        for (const Crossing& crossing : active_) {
            const Edge& edge = crossing.edge;
            const bool was = covers(edge.shape);
            windings_[edge.shape] += edge.winding;
            if (was == covers(edge.shape)) continue;
            const bool entering = !was;
            if (entering ? inside++ == 0 : --inside == 0) {
                const double height = entering ? bottom - top : top - bottom;
                spread(sums, crossing.top, crossing.bottom, height);
            }
        }
    }

    bool covers(int shape) const {
        return rules_[shape] == Qt::OddEvenFill ? (windings_[shape] & 1) != 0 : windings_[shape] != 0;
    }

    bool crosses() const {
        for (std::size_t i = 1; i < active_.size(); ++i) {
            if (active_[i - 1].top > active_[i].top + SLACK || active_[i - 1].bottom > active_[i].bottom + SLACK)
                return true;
        }
        return false;
    }

    /// One edge of the union, as it runs from `top` to `bottom` across a strip of a row: everything right of it gains
    /// `height`, and the pixels that it passes the share of it that lies to their right. `sums` is kept as
    /// differences from pixel to pixel, so that adding them up along the row gives the coverage.
    void spread(double* sums, double top, double bottom, double height) const {
        double low = std::min(top, bottom), high = std::max(top, bottom);
        if (high <= 0) {
            sums[0] += height;
            return;
        }
        if (low >= width_) return;
        // The parts beyond either side count as lying on it.
        if (low < 0 || high > width_) {
            const double run = high - low;
            const double before = low < 0 ? -low / run : 0;
            const double after = high > width_ ? (high - width_) / run : 0;
            sums[0] += height * before;
            low = std::max(low, 0.0);
            high = std::min(high, double(width_));
            height *= 1 - before - after;
        }
        const int first = int(low), last = std::min(int(high) + 1, width_ + 1);
        const double run = high - low;
        double previous = 0;
        for (int x = first; x <= last; ++x) {
            const double share = run < SLACK ? std::clamp(x + 1 - (low + high) / 2, 0.0, 1.0)
                                             : (rightShare(high - x) - rightShare(low - x)) / run;
            const double covered = height * share;
            sums[x] += covered - previous;
            previous = covered;
        }
    }

    QPoint origin_;
    int width_, height_;
    std::vector<double> sums_;
    std::vector<Edge> edges_;
    std::vector<Crossing> active_;
    std::vector<int> windings_;
    std::vector<Qt::FillRule> rules_;
};

}  // namespace

std::vector<float> coverageOf(std::span<const QPainterPath> shapes, const QTransform& toPixels, const QRect& area) {
    if (area.isEmpty()) return {};
    Sweep sweep(area, int(shapes.size()));
    for (std::size_t i = 0; i < shapes.size(); ++i) sweep.add(shapes[i], toPixels, int(i));
    return sweep.coverage();
}

void fillExactly(QPainter& painter, std::span<const QPainterPath> shapes, const QBrush& brush) {
    if (brush.style() == Qt::NoBrush || shapes.empty()) return;
    const QTransform toPixels = painter.combinedTransform();
    QRectF bounds;
    for (const QPainterPath& shape : shapes) bounds |= toPixels.mapRect(shape.controlPointRect());
    QRect area = bounds.toAlignedRect() & QRect(QPoint(), QSize(painter.device()->width(), painter.device()->height()));
    if (painter.hasClipping()) area &= toPixels.mapRect(painter.clipBoundingRect()).toAlignedRect();
    if (area.isEmpty()) return;

    const bool solid = brush.style() == Qt::SolidPattern;
    // Band by band, so that a large area costs a few megabytes at a time.
    const int rows = std::clamp(BAND_PIXELS / area.width(), 1, area.height());
    for (int top = area.top(); top <= area.bottom(); top += rows) {
        const QRect band(area.left(), top, area.width(), std::min(rows, area.bottom() + 1 - top));
        const std::vector<float> shares = coverageOf(shapes, toPixels, band);
        QImage picture = newImage(band.size(), QImage::Format_ARGB32_Premultiplied);
        if (solid) {
            picture.fill(brush.color());
        } else {
            picture.fill(Qt::transparent);
            ImagePainter fill(picture);
            fill.setTransform(toPixels * QTransform::fromTranslate(-band.x(), -band.y()));
            fill.setBrushOrigin(painter.brushOrigin());
            fill.fillRect(toPixels.inverted().mapRect(QRectF(band)), brush);
        }
        for (int y = 0; y < band.height(); ++y) {
            auto* pixels = reinterpret_cast<QRgb*>(picture.scanLine(y));
            const float* share = shares.data() + std::size_t(y) * band.width();
            for (int x = 0; x < band.width(); ++x) {
                const QRgb pixel = pixels[x];
                const auto scale = [&](int channel) { return int(std::lround(float(channel) * share[x])); };
                pixels[x] = qRgba(scale(qRed(pixel)), scale(qGreen(pixel)), scale(qBlue(pixel)), scale(qAlpha(pixel)));
            }
        }
        painter.save();
        painter.resetTransform();
        painter.drawImage(band.topLeft(), picture);
        painter.restore();
    }
}

}  // namespace varnelt::inline platform::render
