#pragma once

#include "platform/image/codecs.h"

namespace varnelt::context {

/// Every still picture that the app writes is encoded here.
struct IMGEncoder {
    static constexpr int JPEG_QUALITY = 80;

    /// One quality for all callers. Alpha is not kept.
    static Result<Bytes> encodeJPG(const BitmapData& bitmap) { return encodeJpeg(bitmap, JPEG_QUALITY); }
    /// The same on a worker, for a picture too large to encode within a frame.
    static void encodeJPG(const BitmapData& bitmap, Callback<Result<Bytes>> done) {
        encodeJpeg(bitmap, JPEG_QUALITY, std::move(done));
    }
    static Result<Bytes> encodePNG(const BitmapData& bitmap) { return encodePng(bitmap); }
    static void encodePNG(const BitmapData& bitmap, Callback<Result<Bytes>> done) {
        encodePng(bitmap, std::move(done));
    }
};

}  // namespace varnelt::context
