#pragma once

#include <QImage>

#include "platform/image/pixels/plane.h"

namespace varnelt::inline platform {

/// The pixels of a 32-bit image, for the loops in `pixels/`. Private to the platform.
inline pixels::Source sourceOf(const QImage& image) {
    return {reinterpret_cast<const pixels::Pixel*>(image.constBits()), image.width(), image.height(),
            image.bytesPerLine() / 4};
}

inline pixels::Target targetOf(QImage& image) {
    return {reinterpret_cast<pixels::Pixel*>(image.bits()), image.width(), image.height(), image.bytesPerLine() / 4};
}

/// An opaque image's pixels are valid premultiplied ones, so this costs nothing.
inline void allowAlpha(QImage& image) {
    image.reinterpretAsFormat(QImage::Format_ARGB32_Premultiplied);
}

}  // namespace varnelt::inline platform
