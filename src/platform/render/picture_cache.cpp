/*
 * Paints a vector picture into an image once for each scale and turn it is shown at, and hands
 * that image out again while frames keep asking for it. Lookups during a frame mark entries as
 * used; the end of the frame drops the unmarked ones and clears the marks. A returned pointer
 * survives later insertions, but not the removal of its entry.
 */
#include "platform/render/picture_cache.h"

#include <QPainter>

#include "platform/core/bounds.h"
#include "platform/image/qt_images.h"
#include "platform/render/device_space.h"
#include "platform/render/scene.h"
#include "platform/render/vector_picture.h"

namespace varnelt::inline platform {
namespace {

/// A larger picture is mostly out of sight, and is painted afresh where it shows.
constexpr double MAX_RASTER_PIXELS = bounds::CACHED_RASTER_PIXELS;
constexpr std::int64_t MAX_BYTES = bounds::PICTURE_CACHE_BYTES;

}  // namespace

const PictureCache::Raster* PictureCache::rasterOf(const std::shared_ptr<const VectorPicture>& picture,
                                                   const Matrix& matrix) {
    // Leaves out `tx` and `ty`, so a picture that only moves finds its old pixels.
    const Matrix shape{matrix.a, matrix.b, matrix.c, matrix.d};
    for (auto [entry, end] = entries_.equal_range(picture.get()); entry != end; ++entry) {
        if (entry->second.shape != shape) continue;
        entry->second.used = true;
        return &entry->second.raster;
    }

    const Rect box = render::snapped(shape.map(picture->inkBounds()).inflated(1, 1));
    // Written as a negation so that a NaN size is refused too. `bytes_` is tested before this
    // image is added, so the total can pass the limit by one picture.
    if (!(box.width * box.height <= MAX_RASTER_PIXELS) || bytes_ > MAX_BYTES) return nullptr;
    Charge charge(std::int64_t(box.width * box.height) * 4);
    QImage image;
    try {
        image = newImage({int(box.width), int(box.height)}, QImage::Format_ARGB32_Premultiplied);
        image.fill(0);
        ImagePainter painter(image);
        // Moves the box's corner to pixel (0, 0): with `box.x` at -3, ink at -3 lands in column 0.
        painter.setTransform(toQt(Matrix(shape).translate(-box.x, -box.y)));
        render::paintVector(painter, *picture);
    } catch (const std::bad_alloc&) {
        // Then the picture is painted where it shows, which looks the same, only slower.
        return nullptr;
    }
    bytes_ += image.sizeInBytes();
    return &entries_
                .emplace(picture.get(), Entry{picture, shape, {std::move(image), box.topLeft()}, std::move(charge)})
                ->second.raster;
}

void PictureCache::endFrame() {
    std::erase_if(entries_, [](const auto& entry) { return !entry.second.used; });
    bytes_ = 0;
    for (auto& [picture, entry] : entries_) {
        entry.used = false;
        bytes_ += entry.raster.image.sizeInBytes();
    }
}

}  // namespace varnelt::inline platform
