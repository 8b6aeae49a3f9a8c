#pragma once

#include "platform/image/bitmap_data.h"

class QImage;

namespace varnelt::inline platform {

/// The bridge between `BitmapData` and Qt. Private to the platform.
/// A bitmap's image is `Format_ARGB32_Premultiplied` when it has alpha, and `Format_RGB32` when it has none.
struct BitmapAccess {
    /// Takes an image of any format. Fails for a null image and for one beyond the limits of `BitmapData`.
    /// Workers may call it.
    static Result<BitmapData> adopt(QImage image);

    /// Null for an empty or disposed handle. A copy of it does not see later writes, so a worker may be given one.
    static const QImage& read(const BitmapData& bitmap);

    /// The pixels, for one write that starts now. Null for an empty or disposed handle. Throws `std::bad_alloc` when
    /// pixels that were shared with a clone cannot be copied: the write would be lost.
    static QImage* write(BitmapData& bitmap);

    /// The pixels halved `level` times, sides rounded up. They are kept until the next write.
    static QImage mipLevel(const BitmapData& bitmap, int level);
};

}  // namespace varnelt::inline platform
