// Fills and copies.

#include "platform/core/account.h"
#include "platform/image/bitmap_access.h"
#include "platform/image/bitmap_data.h"
#include "platform/image/image_planes.h"
#include "platform/image/pixels/channels.h"
#include "platform/image/pixels/regions.h"
#include "platform/image/whole_pixels.h"

namespace varnelt::inline platform {
namespace {

/// An opaque bitmap takes the colour and ignores its alpha.
pixels::Pixel pixelFor(const QImage& image, Argb color) {
    // Half-transparent red, 0x80FF0000, is stored as 0x80800000 with alpha and as 0xFFFF0000
    // without.
    return image.hasAlphaChannel() ? pixels::premultiplied(color) : opaqueArgb(color);
}

}  // namespace

void BitmapData::setPixel(int x, int y, Argb color) {
    // Takes the clipping from `fillRect`, and its cost: each call is a write of its own that drops
    // the mip levels.
    fillRect({double(x), double(y), 1, 1}, color);
}

void BitmapData::fillRect(const Rect& area, Argb color) {
    const Rect part = wholePixels(area).intersected(rect());
    // Leaves before `write`, so a fill that misses the bitmap keeps the mip levels and the write
    // count.
    if (part.empty()) return;
    chargePixels(part.width * part.height);
    if (QImage* image = BitmapAccess::write(*this)) pixels::fill(targetOf(*image).part(part), pixelFor(*image, color));
}

void BitmapData::floodFill(int x, int y, Argb color) {
    if (!BitmapAccess::read(*this).valid(x, y)) return;
    // How far the colour reaches is not known beforehand, so the whole bitmap is charged.
    chargePixels(double(width()) * height());
    if (QImage* image = BitmapAccess::write(*this)) pixels::floodFill(targetOf(*image), x, y, pixelFor(*image, color));
}

void BitmapData::colorTransform(const ColorTransform& transform) {
    // An empty handle charges 0 pixels, and `write` then answers null.
    chargePixels(double(width()) * height());
    if (QImage* image = BitmapAccess::write(*this)) pixels::transformColors(targetOf(*image), transform);
}

void BitmapData::copyPixels(const BitmapData& source, const Rect& area, Point to, CopyMode mode) {
    const Transfer transfer(source.rect(), area, to, rect());
    if (transfer.empty()) return;
    chargePixels(transfer.to.width * transfer.to.height);
    // Holding the source makes a write to the same bitmap go to fresh pixels.
    const QImage from = BitmapAccess::read(source);
    QImage* image = BitmapAccess::write(*this);
    if (!image) return;
    // An opaque bitmap cannot take alpha, so translucent pixels are always laid over it.
    const bool merges = from.hasAlphaChannel() && (mode == CopyMode::Merge || !image->hasAlphaChannel());
    (merges ? pixels::merge : pixels::copy)(targetOf(*image).part(transfer.to), sourceOf(from).part(transfer.from));
}

void BitmapData::copyPixels(const BitmapData& source, const Rect& area, Point to, const BitmapData& alphaSource,
                            Point alphaOrigin, CopyMode mode) {
    // Leads from the source's coordinates to those of `alphaSource`. With `area` at (10, 10) and
    // `alphaOrigin` at (2, 3) it is (-8, -7), so source pixel (10, 10) takes the alpha at (2, 3).
    const Point toAlpha = wholePixels(alphaOrigin) - wholePixels(area.topLeft());
    // The alpha's rectangle is moved back into the source's coordinates, so pixels that have no
    // alpha to read are not copied at all.
    const Transfer transfer(source.rect().intersected(alphaSource.rect().translated(toAlpha * -1)), area, to, rect());
    if (transfer.empty()) return;
    Result<BitmapData> cropped = source.cropped(transfer.from);
    // The part lies inside the source, so only memory can be short.
    if (!cropped) throw std::bad_alloc();
    BitmapData masked = std::move(*cropped);
    QImage* image = BitmapAccess::write(masked);
    if (!image) return;
    // A crop of an opaque source has no alpha channel to multiply into.
    allowAlpha(*image);
    pixels::multiplyAlpha(targetOf(*image),
                          sourceOf(BitmapAccess::read(alphaSource)).part(transfer.from.translated(toAlpha)));
    // This bitmap is first written here, so it may itself be `source` or `alphaSource`. The call
    // also does the charging, and since `masked` has alpha, an opaque bitmap gets it merged even
    // under `Replace`.
    copyPixels(masked, masked.rect(), transfer.to.topLeft(), mode);
}

void BitmapData::copyAlpha(const BitmapData& source, const Rect& area, Point to) {
    const Transfer transfer(source.rect(), area, to, rect());
    if (transfer.empty()) return;
    chargePixels(transfer.to.width * transfer.to.height);
    // Held by value, so that when the source is this bitmap, `write` moves to fresh pixels and the
    // old alpha stays readable.
    const QImage from = BitmapAccess::read(source);
    QImage* image = BitmapAccess::write(*this);
    if (!image) return;
    // Changes the format of the whole bitmap, for every holder of the handle, not only within
    // `transfer.to`.
    allowAlpha(*image);
    pixels::replaceAlpha(targetOf(*image).part(transfer.to), sourceOf(from).part(transfer.from));
}

}  // namespace varnelt::inline platform
