#include "platform/image/codecs.h"

#include <QBuffer>
#include <QColorSpace>
#include <QImageReader>
#include <QImageWriter>
#include <QTransform>

#include "platform/core/account.h"
#include "platform/core/arithmetic.h"
#include "platform/core/bounds.h"
#include "platform/image/bitmap_access.h"
#include "platform/image/completeness.h"
#include "platform/image/jpeg_decoding.h"
#include "platform/image/png_decoding.h"
#include "platform/time/event_loop.h"

namespace varnelt::inline platform {
namespace {

constexpr std::int64_t MAX_STORED_PIXELS = bounds::STORED_PIXELS;
/// As `JpegLayout::scannedCoefficients` and `heldCoefficientBytes` count them.
constexpr std::int64_t MAX_SCANNED_COEFFICIENTS = bounds::JPEG_SCANNED_COEFFICIENTS;
constexpr std::int64_t MAX_HELD_COEFFICIENT_BYTES = bounds::JPEG_HELD_COEFFICIENT_BYTES;
/// What Qt holds of a picture that it decodes, a pixel.
constexpr std::int64_t DECODED_PIXEL_BYTES = 4;
/// For PNG, Qt's "quality" is the compression effort. This one is five times as fast as the default.
constexpr int PNG_QUALITY = 80;

const char* qtNameOf(ImageFormat format) {
    switch (format) {
        case ImageFormat::Jpeg: return "jpeg";
        case ImageFormat::Png: return "png";
        case ImageFormat::Gif: break;
    }
    return "gif";
}

std::int64_t areaOf(QSize size) {
    return std::int64_t(size.width()) * size.height();
}

QSize fitted(QSize size, int maxSide) {
    const double factor = std::min(1.0, double(maxSide) / std::max(size.width(), size.height()));
    return {std::max(1, roundHalfUp(size.width() * factor)), std::max(1, roundHalfUp(size.height() * factor))};
}

/// Halves, because a JPEG gives its halves at no cost.
QSize holdable(QSize size) {
    while (areaOf(size) > MAX_WHOLE_PIXELS || std::max(size.width(), size.height()) > BitmapData::MAX_SIDE) {
        size = {(size.width() + 1) / 2, (size.height() + 1) / 2};
    }
    return size;
}

/// Reads bytes of the format that their first bytes say, turned upright.
struct PictureReader {
    PictureReader(ByteView bytes, ImageFormat format) : reader(&buffer, qtNameOf(format)) {
        buffer.setData(QByteArray::fromRawData(asText(bytes).data(), std::ssize(bytes)));
        buffer.open(QIODevice::ReadOnly);
        // Left to guess, Qt offers the bytes to every plug-in, and its SVG reader is not safe with strangers' files.
        reader.setAutoDetectImageFormat(false);
        reader.setAutoTransform(true);
    }

    QBuffer buffer;
    QImageReader reader;
};

const Error DAMAGED{ErrorCode::Invalid, "the picture is damaged"};
const Error TOO_LARGE{ErrorCode::TooLarge, "the picture is too large"};

/// Whether the bounds of a JPEG's scans hold: unless a test lifted them.
bool scansBounded = true;

/// Whether a JPEG's scans would take too long to decode, or what they hold too much memory, from its segments alone.
bool tooCostly(const JpegLayout& layout) {
    if (!scansBounded) return false;
    return layout.scannedCoefficients() > MAX_SCANNED_COEFFICIENTS ||
           layout.heldCoefficientBytes() > MAX_HELD_COEFFICIENT_BYTES;
}

/// As Qt turns a picture upright: mirrored first, then turned a quarter clockwise.
QImage upright(QImage image, QImageIOHandler::Transformations turn) {
    if (turn == QImageIOHandler::TransformationNone) return image;
    image = std::move(image).mirrored(turn.testFlag(QImageIOHandler::TransformationMirror),
                                      turn.testFlag(QImageIOHandler::TransformationFlip));
    if (turn.testFlag(QImageIOHandler::TransformationRotate90)) {
        // Turning leaves the colour profile behind.
        const QColorSpace profile = image.colorSpace();
        image = image.transformed(QTransform().rotate(90));
        image.setColorSpace(profile);
    }
    return image;
}

/// Our own decoder, which the account watches while it works, and which reduces as it decodes.
Result<BitmapData> decodeJpegPicture(ByteView bytes, const DecodeOptions& options) {
    const JpegLayout layout = readJpegLayout(bytes);
    const QSize stored(layout.width, layout.height);
    if (stored.isEmpty()) return DAMAGED;
    if (areaOf(stored) > MAX_STORED_PIXELS || tooCostly(layout)) return TOO_LARGE;
    const QSize size = fitted(holdable(stored), std::max(1, options.maxSide.value_or(BitmapData::MAX_SIDE)));
    Result<QImage> image = decodeJpeg(bytes, layout, size);
    if (!image) return image.error();
    // Held until the picture's own charge takes it over, with room for the reduced picture, or the one turned
    // upright, beside it.
    const QImageIOHandler::Transformations turn = PictureReader(bytes, ImageFormat::Jpeg).reader.transformation();
    const bool copied = image->size() != size || turn != QImageIOHandler::TransformationNone;
    Charge copies(areaOf(image->size()) * DECODED_PIXEL_BYTES * (copied ? 2 : 1));
    if (image->size() != size) *image = image->scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    *image = upright(std::move(*image), turn);
    if (image->isNull()) return Error{ErrorCode::TooLarge, "there is no memory for the picture"};
    copies.release();
    return BitmapAccess::adopt(std::move(*image));
}

/// Our own decoder, which the account watches while it works, and which reduces as it decodes. PNG has no orientation
/// that Qt's reader would read.
Result<BitmapData> decodePngPicture(ByteView bytes, const DecodeOptions& options) {
    const std::optional<PngFrame> frame = readPngFrame(bytes);
    if (!frame || frame->width == 0 || frame->height == 0) return DAMAGED;
    if (std::uint64_t(frame->width) * frame->height > std::uint64_t(MAX_STORED_PIXELS)) return TOO_LARGE;
    // Whether the data holds every row, the decoder tells as it reads them: data that ends too soon is damaged.
    const QSize stored(int(frame->width), int(frame->height));
    const QSize size = holdable(stored);
    int halvings = 0;
    while ((stored.width() - 1) >> halvings >= size.width() || (stored.height() - 1) >> halvings >= size.height()) {
        ++halvings;
    }
    Result<QImage> image = decodePng(bytes, *frame, halvings);
    if (!image) return image.error();
    const QSize wanted = fitted(image->size(), std::max(1, options.maxSide.value_or(BitmapData::MAX_SIDE)));
    const bool fits = wanted == image->size();
    Result<BitmapData> bitmap = BitmapAccess::adopt(std::move(*image));
    return !bitmap || fits ? bitmap : bitmap->scaled(wanted.width(), wanted.height());
}

Result<Bytes> encode(const BitmapData& bitmap, ImageFormat format, int quality) {
    if (!bitmap) return Error{ErrorCode::Invalid, "there is no picture to encode"};
    // Only the pixels: the comments and the profile of a photo that they came from stay behind.
    const QImage& image = BitmapAccess::read(bitmap);
    const QImage bare(image.constBits(), image.width(), image.height(), image.bytesPerLine(), image.format());

    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, qtNameOf(format));
    writer.setQuality(quality);
    if (!writer.write(bare)) {
        return Error{ErrorCode::Invalid, "the picture cannot be encoded: " + writer.errorString().toStdString()};
    }
    return toBytes({buffer.data().constData(), std::size_t(buffer.data().size())});
}

}  // namespace

std::optional<ImageFormat> imageFormatOf(ByteView bytes) {
    const std::string_view text = asText(bytes);
    if (text.starts_with("\xFF\xD8\xFF")) return ImageFormat::Jpeg;
    if (text.starts_with("\x89PNG\r\n\x1A\n")) return ImageFormat::Png;
    if (text.starts_with("GIF87a") || text.starts_with("GIF89a")) return ImageFormat::Gif;
    return std::nullopt;
}

std::optional<std::int64_t> storedPixels(ByteView bytes) {
    const std::optional<ImageFormat> format = imageFormatOf(bytes);
    if (!format) return std::nullopt;
    QBuffer buffer;
    buffer.setData(QByteArray::fromRawData(asText(bytes).data(), std::ssize(bytes)));
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer, qtNameOf(*format));
    reader.setAutoDetectImageFormat(false);
    const QSize stored = reader.size();
    if (stored.isEmpty()) return std::nullopt;
    return areaOf(stored);
}

Result<BitmapData> decodeImage(ByteView bytes, const DecodeOptions& options) {
    const std::optional<ImageFormat> format = imageFormatOf(bytes);
    if (!format) return Error{ErrorCode::Invalid, "the file is not a JPEG, PNG or GIF picture"};
    if (*format == ImageFormat::Jpeg) return decodeJpegPicture(bytes, options);
    if (*format == ImageFormat::Png) return decodePngPicture(bytes, options);

    PictureReader reading(bytes, *format);
    QImageReader& reader = reading.reader;
    const QSize stored = reader.size();
    if (stored.isEmpty()) return DAMAGED;
    if (areaOf(stored) > MAX_STORED_PIXELS) return TOO_LARGE;
    // A GIF, the one format left to Qt's reader, which takes a picture cut short without a word.
    if (!isComplete(bytes, *format)) return DAMAGED;
    // Asked to reduce only when there is no other way, since `scaled` reduces better.
    const QSize size = holdable(stored);
    if (size != stored) reader.setScaledSize(size);

    // Qt's reader offers no way to watch it: what it takes, every row of the stored picture and the reduced one
    // beside it, is charged before, and handed to the picture's own charge once it is made.
    Charge decoding((areaOf(stored) + (size != stored ? areaOf(size) : 0)) * DECODED_PIXEL_BYTES);
    QImage image = reader.read();
    if (image.isNull()) {
        // Its structure was checked whole, so a reader that gives nothing may have found no memory for the pixels.
        const bool roomForIt = !QImage(size, QImage::Format_ARGB32).isNull();
        return roomForIt ? DAMAGED : Error{ErrorCode::TooLarge, "memory is short for the picture"};
    }
    decoding.release();
    const QSize wanted = fitted(image.size(), std::max(1, options.maxSide.value_or(BitmapData::MAX_SIDE)));
    const bool fits = wanted == image.size();
    Result<BitmapData> bitmap = BitmapAccess::adopt(std::move(image));
    return !bitmap || fits ? bitmap : bitmap->scaled(wanted.width(), wanted.height());
}

void decodeImage(Bytes bytes, Callback<Result<BitmapData>> done, const DecodeOptions& options) {
    loop().work(
        Work::Compute, [bytes = std::move(bytes), options] { return decodeImage(bytes, options); }, std::move(done));
}

Result<Size> storedImageSize(ByteView bytes) {
    const std::optional<ImageFormat> format = imageFormatOf(bytes);
    if (!format) return Error{ErrorCode::Invalid, "the file is not a JPEG, PNG or GIF picture"};
    PictureReader reading(bytes, *format);
    QImageReader& reader = reading.reader;
    // Turned upright, as the decoded picture will be.
    QSize stored = reader.size();
    if (reader.transformation().testFlag(QImageIOHandler::TransformationRotate90)) stored.transpose();
    if (stored.isEmpty()) return DAMAGED;
    if (areaOf(stored) > MAX_STORED_PIXELS) return TOO_LARGE;
    if (*format == ImageFormat::Jpeg && tooCostly(readJpegLayout(bytes))) return TOO_LARGE;
    if (!isComplete(bytes, *format)) return DAMAGED;
    return Size{double(stored.width()), double(stored.height())};
}

Result<Bytes> encodeJpeg(const BitmapData& image, int quality) {
    if (!image.hasAlpha()) return encode(image, ImageFormat::Jpeg, std::clamp(quality, 1, 100));
    Result<BitmapData> flat = BitmapData::opaque(image.width(), image.height());
    if (!flat) return flat.error();
    flat->copyPixels(image, image.rect(), {}, CopyMode::Merge);
    return encodeJpeg(*flat, quality);
}

void encodeJpeg(const BitmapData& image, int quality, Callback<Result<Bytes>> done) {
    loop().work(
        Work::Compute, [copy = image.clone(), quality] { return encodeJpeg(copy, quality); }, std::move(done));
}

Result<Bytes> encodePng(const BitmapData& image) {
    return encode(image, ImageFormat::Png, PNG_QUALITY);
}

void encodePng(const BitmapData& image, Callback<Result<Bytes>> done) {
    loop().work(
        Work::Compute, [copy = image.clone()] { return encodePng(copy); }, std::move(done));
}

void liftJpegScanBounds() {
    scansBounded = false;
}

}  // namespace varnelt::inline platform
