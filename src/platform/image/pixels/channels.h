#pragma once

#include "platform/core/color.h"
#include "platform/image/pixels/plane.h"

/// Loops that treat each pixel by itself. The planes of one call are equally large and do not overlap.
namespace varnelt::inline platform::pixels {

Pixel premultiplied(Argb color);
Argb straight(Pixel pixel);

void fill(Target target, Pixel pixel);
void copy(Target target, Source source);
void copyStraight(Plane<Argb> target, Source source);
/// Lays `source` over `target`.
void merge(Target target, Source source);
void multiplyAlpha(Target target, Source mask);
/// Keeps the straight colours, as far as the old alpha has left them: where it was 0 they are black.
void replaceAlpha(Target target, Source source);
void transformColors(Target target, const ColorTransform& transform);

}  // namespace varnelt::inline platform::pixels
