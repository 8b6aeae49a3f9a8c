#pragma once

#include <QPainterPath>

#include "platform/core/color.h"

class QPainter;

namespace varnelt::inline platform::render {

/// Fills `outline` in `color` as `painter.fillPath` would, through its transform and clip, but by the area that its
/// edges cover (see `pixels::AreaFill`): the painter's own filling takes time in the square of the edges that a row
/// crosses, and the outline of a word crosses many. False, and nothing painted, where the painter blends, turns or
/// clips in a way of its own, or paints on anything but an image of premultiplied pixels: the painter fills it then.
bool fillByArea(QPainter& painter, const QPainterPath& outline, Color color);

}  // namespace varnelt::inline platform::render
