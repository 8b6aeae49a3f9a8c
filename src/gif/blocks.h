#pragma once

#include "gif/neu_quant.h"
#include "gif/pixels.h"

// The blocks of a GIF89a stream, other than the image data. Each function appends one; numbers must fit in 16 bits.

namespace varnelt::gif {

/// Bits in a palette index.
inline constexpr int COLOR_DEPTH = 8;

void writeHeader(Stream& out);

/// The logical screen descriptor, followed by the global colour table.
void writeScreen(Stream& out, int width, int height, const Palette& palette);

/// `repeat` 0 loops for ever.
void writeLoopExtension(Stream& out, int repeat);

/// Shows the next image for `delay` hundredths of a second, with no transparency and no disposal method.
void writeGraphicControl(Stream& out, int delay);

/// An image at the screen's top left corner, followed by its local colour table if it has one.
void writeImageDescriptor(Stream& out, int width, int height, const Palette* localPalette);

void writeTrailer(Stream& out);

}  // namespace varnelt::gif
