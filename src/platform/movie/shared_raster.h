#pragma once

#include <cstdint>
#include <memory>

#include "platform/core/geometry.h"
#include "platform/core/result.h"
#include "platform/image/bitmap_data.h"

namespace varnelt::inline platform {

class DisplayObject;

/// Pixels of artwork drawn once for all who show it alike. Its holders only read the pixels; they are disposed with
/// the last holder.
class SharedRaster {
public:
    explicit SharedRaster(BitmapData pixels) : pixels_(std::move(pixels)) {}
    SharedRaster(const SharedRaster&) = delete;
    SharedRaster& operator=(const SharedRaster&) = delete;
    ~SharedRaster();

    const BitmapData& pixels() const { return pixels_; }

private:
    BitmapData pixels_;
};

/// The descendants of `source` drawn as `BitmapData::draw` draws them into a new transparent bitmap of `width` ×
/// `height` pixels under `matrix`. When all they paint is artwork of movies, and a raster that paints the same parts
/// of the same artwork under the same transforms, opacities, tints and visibility at the same size is still held for
/// the account that this thread charges, that raster is given again and nothing is drawn or charged. Anything else
/// (pixels, drawn shapes, a bound of the shared rasters' bytes reached) is drawn into a raster of the caller's own.
/// The rasters shared are kept safe from any thread; the drawing, like all of a display list, is for the thread that
/// owns `source`.
Result<std::shared_ptr<const SharedRaster>> drawShared(const DisplayObject& source, int width, int height,
                                                       const Matrix& matrix);

/// For tests: how many rasters are shared now, and their bytes.
struct SharedRasters {
    std::size_t count = 0;
    std::int64_t bytes = 0;
};
SharedRasters sharedRasters();

}  // namespace varnelt::inline platform
