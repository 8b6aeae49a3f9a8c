#pragma once

#include "platform/image/codecs.h"

namespace varnelt::context {

/// Every still picture that the app writes is encoded here. Both calls block.
struct IMGEncoder {
    static constexpr int JPEG_QUALITY = 80;

    /// One quality for all callers. Alpha is not kept.
    static Result<Bytes> encodeJPG(const BitmapData& bitmap) { return encodeJpeg(bitmap, JPEG_QUALITY); }
    static Result<Bytes> encodePNG(const BitmapData& bitmap) { return encodePng(bitmap); }
};

}  // namespace varnelt::context
