#pragma once

#include <cstdint>
#include <optional>

#include "platform/core/bounds.h"
#include "platform/core/bytes.h"
#include "platform/core/geometry.h"
#include "platform/core/result.h"
#include "platform/core/scope.h"
#include "platform/image/bitmap_data.h"

namespace varnelt::inline platform {

enum class ImageFormat { Jpeg, Png, Gif };

/// The most pixels that a picture is decoded at whole; a larger one arrives halved until it fits.
inline constexpr std::int64_t MAX_WHOLE_PIXELS = bounds::WHOLE_PIXELS;

/// Judges by the first bytes alone.
std::optional<ImageFormat> imageFormatOf(ByteView bytes);

/// The pixels that a JPEG, a PNG or a GIF says it holds, read from its header alone. None for anything else.
std::optional<std::int64_t> storedPixels(ByteView bytes);

struct DecodeOptions {
    /// A picture with a longer side arrives reduced to this, which for a JPEG is also much faster.
    std::optional<int> maxSide;
};

/// Decodes a JPEG, a PNG or a GIF's first frame, turned upright as its EXIF data says. A photo too large to hold
/// arrives reduced. Anything else, and anything damaged, is an error.
Result<BitmapData> decodeImage(ByteView bytes, const DecodeOptions& options = {});
/// The same on a worker.
void decodeImage(Bytes bytes, Callback<Result<BitmapData>> done, const DecodeOptions& options = {});
/// For the tests that show what the process of a package's trial does without the bounds: from now on, and for the
/// rest of the process, a JPEG's scans are not refused for what they go over or hold, and only the account, charged
/// as they decode, stops them.
void liftJpegScanBounds();

/// The stored size of a picture that `decodeImage` would take, as its header gives it, without decoding the picture.
/// Anything that `decodeImage` refuses before it decodes is an error here too.
Result<Size> storedImageSize(ByteView bytes);

/// `quality` runs from 1 to 100. Alpha is not kept: translucent pixels are laid over white.
Result<Bytes> encodeJpeg(const BitmapData& image, int quality);
/// The same on a worker, from a copy of the pixels taken now, so that `image` may change or go at once.
void encodeJpeg(const BitmapData& image, int quality, Callback<Result<Bytes>> done);
Result<Bytes> encodePng(const BitmapData& image);
/// The same on a worker, as `encodeJpeg` does.
void encodePng(const BitmapData& image, Callback<Result<Bytes>> done);

}  // namespace varnelt::inline platform
