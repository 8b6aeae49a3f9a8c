/*
 * Draws a border as four thin rectangles, filled with repeating tiles that the constructor paints
 * once for each direction.
 */
#include "canvas/decorators/dashed_rectangle.h"

namespace varnelt::canvas {
namespace {

// In screen pixels, not dp.
constexpr double DASH_LENGTH = 15;
constexpr double GAP_LENGTH = 12;
constexpr double THICKNESS = 1;

constexpr Color DASH_COLOR = 0x171717;
constexpr Color GAP_COLOR = 0xE9E9E9;

// One dash and one gap, 27 pixels in all. The dash is filled as a square so that one call serves
// both directions; only its one-pixel strip lands on the tile.
BitmapData period(Size size) {
    BitmapData tile = BitmapData::opaque(size.width, size.height, GAP_COLOR).orEmpty();
    tile.fillRect({0, 0, DASH_LENGTH, DASH_LENGTH}, opaqueArgb(DASH_COLOR));
    return tile;
}

}  // namespace

DashedRectangle::DashedRectangle(double offset)
    : offset_(offset),
      across_(period({DASH_LENGTH + GAP_LENGTH, THICKNESS})),
      down_(period({THICKNESS, DASH_LENGTH + GAP_LENGTH})) {
    setTouchEnabled(false);
    setTouchChildren(false);
}

void DashedRectangle::setSize(double width, double height) {
    graphics().clear();
    // Sides are cut to whole pixels: 100.7 becomes 100, and 0.7 becomes an empty box.
    const Rect box{-offset_, -offset_, std::trunc(width + 2 * offset_), std::trunc(height + 2 * offset_)};
    if (box.empty()) return;

    const auto edge = [this](const Rect& line, const BitmapData& tile) {
        // Shifting the tile to the line's corner makes each edge begin with a dash.
        graphics().drawRect(line, BitmapPaint{tile, Matrix{}.translate(line.x, line.y)});
    };
    for (const double y : {box.y, box.bottom() - THICKNESS}) edge({box.x, y, box.width, THICKNESS}, across_);
    for (const double x : {box.x, box.right() - THICKNESS}) edge({x, box.y, THICKNESS, box.height}, down_);
}

}  // namespace varnelt::canvas
