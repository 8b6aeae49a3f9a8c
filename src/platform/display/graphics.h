#pragma once

#include <functional>
#include <optional>
#include <variant>
#include <vector>

#include "platform/core/color.h"
#include "platform/core/geometry.h"
#include "platform/image/bitmap_data.h"

namespace varnelt::inline platform {

struct SolidPaint {
    Color color = 0xFFFFFF;
    double alpha = 1;
};

/// A tile repeated in both directions.
struct BitmapPaint {
    BitmapData tile;
    Matrix matrix;
    bool smoothing = false;
};

enum class GradientType { Linear, Radial };

struct GradientStop {
    Color color = 0;
    double alpha = 1;
    double ratio = 0;  ///< 0..255, fractions included.
};

/// A unit gradient, turned by `angle` about its centre and then stretched to fill `box`. A linear one runs from left
/// to right before the turn; a radial one from the centre to the inscribed ellipse. The end colours continue beyond.
struct GradientPaint {
    GradientType type = GradientType::Linear;
    std::vector<GradientStop> stops;
    Rect box;
    double angle = 0;  ///< Radians, clockwise.
};

/// `std::monostate` leaves a figure hollow. A paint of alpha 0 shows nothing either, but still takes touches.
using Paint = std::variant<std::monostate, SolidPaint, BitmapPaint, GradientPaint>;

struct Stroke {
    double width = 1;  ///< 0 is the thinnest line that the screen shows.
    Color color = 0x000000;
    double alpha = 1;
};

struct Figure {
    enum class Kind { Rectangle, Ellipse, Polygon, Polyline };

    Kind kind = Kind::Rectangle;
    Rect box;  ///< Around the figure, without its stroke.
    double cornerRadius = 0;
    std::vector<Point> points;
    Paint paint;
    std::optional<Stroke> stroke;
};

/// The vector drawing of a `Shape` or a `Sprite`; later figures lie over earlier ones.
class Graphics {
public:
    explicit Graphics(std::function<void()> onChange) : onChange_(std::move(onChange)) {}

    void drawRect(const Rect& rect, Paint paint, std::optional<Stroke> stroke = {});
    void drawRoundRect(const Rect& rect, double cornerRadius, Paint paint, std::optional<Stroke> stroke = {});
    void drawCircle(Point center, double radius, Paint paint, std::optional<Stroke> stroke = {});
    void drawPolygon(std::vector<Point> points, Paint paint, std::optional<Stroke> stroke = {});
    void drawPolyline(std::vector<Point> points, const Stroke& stroke);
    void clear();

    const std::vector<Figure>& figures() const { return figures_; }
    /// Strokes included; none while nothing is drawn.
    std::optional<Rect> bounds() const { return bounds_; }
    bool contains(Point point) const;

private:
    void add(Figure figure);

    std::function<void()> onChange_;
    std::vector<Figure> figures_;
    std::optional<Rect> bounds_;
};

}  // namespace varnelt::inline platform
