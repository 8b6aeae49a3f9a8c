/*
 * Makes, converts and paints on images so that a failed allocation surfaces as `std::bad_alloc`.
 * New images, finished ones and painters pass through `failsNow`, which numbers them in one count
 * shared by all threads. A test picks the number that is to fail, and `failNthImage` restarts the
 * count.
 */
#include "platform/image/qt_images.h"

#include <atomic>
#include <cstring>
#include <new>

#include "platform/image/bitmap_data.h"

namespace varnelt::inline platform {
namespace {

/// Qt converts a piece of fewer pixels than this on the calling thread.
constexpr std::int64_t UNSHARED_PIXELS = 1 << 17;

std::atomic<std::int64_t> images = 0;
std::atomic<std::int64_t> failingImage = 0;

/// Whether this image is the one that a test wants to fail.
bool failsNow() {
    // The increment is atomic, so no two threads get the same number and a chosen number fails one
    // image.
    const std::int64_t made = ++images;
    const std::int64_t failing = failingImage.load(std::memory_order_relaxed);
    return failing > 0 && made == failing;
}

}  // namespace

QImage newImage(QSize size, QImage::Format format) {
    if (failsNow()) throw std::bad_alloc();
    QImage image(size, format);
    if (image.isNull()) throw std::bad_alloc();
    return image;
}

QImage checked(QImage made) {
    if (made.isNull() || failsNow()) throw std::bad_alloc();
    return made;
}

ImagePainter::ImagePainter(QImage& image) {
    if (failsNow() || !begin(&image)) throw std::bad_alloc();
}

QImage converted(const QImage& image, QImage::Format format) {
    if (image.format() == format) return image;
    QImage result = newImage(image.size(), format);
    if (image.isNull()) return result;
    // One row less than the quotient keeps a piece below the limit: a width of 512 gives 256 - 1 =
    // 255 rows, or 130560 pixels of 131072.
    const int rows = int(std::max<std::int64_t>(1, UNSHARED_PIXELS / std::max(1, image.width()) - 1));
    for (int top = 0; top < image.height(); top += rows) {
        const int height = std::min(rows, image.height() - top);
        // A view of the rows, which shares the source's pixels and colours.
        QImage piece(image.constScanLine(top), image.width(), height, image.bytesPerLine(), image.format());
        piece.setColorTable(image.colorTable());
        const QImage done = piece.convertToFormat(format);
        if (done.isNull()) throw std::bad_alloc();
        const auto bytes = std::size_t(std::min(done.bytesPerLine(), result.bytesPerLine()));
        for (int row = 0; row < height; ++row) std::memcpy(result.scanLine(top + row), done.constScanLine(row), bytes);
    }
    return result;
}

QImage convertedInPlace(QImage image, QImage::Format format) {
    if (image.format() == format || image.isNull()) return image;
    // Only pixels that nobody else shares can be converted where they are, so a caller has to move
    // its image in; a second holder leads to `converted`.
    if (image.depth() != QImage(1, 1, format).depth() || !image.isDetached()) return converted(image, format);
    return checked(std::move(image).convertToFormat(format));
}

std::int64_t failNthImage(std::int64_t n) {
    // Off while the count restarts; `n` = 1 then fails the next image, and 0 fails none.
    failingImage = 0;
    const std::int64_t made = images.exchange(0);
    failingImage = n;
    return made;
}

}  // namespace varnelt::inline platform
