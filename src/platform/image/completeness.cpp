#include "platform/image/completeness.h"

#include <zlib.h>

#include <QImage>
#include <array>
#include <cstdint>
#include <optional>

#include "platform/image/byte_cursor.h"
#include "platform/image/jpeg_decoding.h"
#include "platform/image/png_decoding.h"

namespace varnelt::inline platform {
namespace {

/// Whether the file holds every block of its picture. One that lacks only its end marker is taken, as other programs
/// take it, once decoding it at an eighth of its size shows that its scans hold all of their data.
bool isCompleteJpeg(ByteView file) {
    const JpegLayout layout = readJpegLayout(file);
    return layout.mayBeWhole() && (layout.ended || decodeJpeg(file, layout, QSize(1, 1)));
}

bool isCompleteGif(ByteView file) {
    constexpr int SCREEN_FLAGS_AT = 10, EXTENSION = 0x21, IMAGE = 0x2C, IMAGE_RECT_BYTES = 8;
    ByteCursor cursor(file, SCREEN_FLAGS_AT);
    const auto skipPalette = [&](int flags) { cursor.skip(flags & 0x80 ? 6 << (flags & 7) : 0); };
    const auto skipBlocks = [&] {
        cursor.skip(1);  // an extension's label, or a picture's code size
        while (const int length = cursor.next()) cursor.skip(length);
    };

    const int screenFlags = cursor.next();
    cursor.skip(2);
    skipPalette(screenFlags);
    int introducer = cursor.next();
    for (; introducer == EXTENSION; introducer = cursor.next()) skipBlocks();
    if (introducer != IMAGE) return false;
    cursor.skip(IMAGE_RECT_BYTES);
    skipPalette(cursor.next());
    skipBlocks();
    return !cursor.overran();
}

/// The bytes that inflating a PNG's picture data must give: each row of each pass starts with a filter byte.
std::uint64_t pngDataSize(const PngFrame& frame) {
    // Where each of Adam7's seven passes starts, and its step, across and down.
    constexpr std::array<std::array<int, 4>, 7> PASSES{
        {{0, 8, 0, 8}, {4, 8, 0, 8}, {0, 4, 4, 8}, {2, 4, 0, 4}, {0, 2, 2, 4}, {1, 2, 0, 2}, {0, 1, 1, 2}}};
    const std::uint64_t bits = frame.bitsPerPixel();
    const auto rowsOf = [&](std::uint64_t columns, std::uint64_t rows) {
        return columns == 0 || rows == 0 ? 0 : rows * (1 + (columns * bits + 7) / 8);
    };
    const std::uint64_t width = frame.width, height = frame.height;
    if (!frame.interlaced) return rowsOf(width, height);
    std::uint64_t size = 0;
    for (const auto& [left, across, top, down] : PASSES) {
        size += rowsOf((width + across - 1 - left) / across, (height + down - 1 - top) / down);
    }
    return size;
}

/// Inflates the picture data, chunk by chunk, until it has given all the rows, and throws the rows away.
/// Qt's PNG decoder takes a stream that ends too soon for a whole picture with blank rows at the bottom.
///
/// The stream's two-byte header is read here and the rest inflated raw, which spares the checksum that the inflater
/// would otherwise reckon over every row: only whether the rows are all there is asked, and the decoder reads the
/// stream again as it is.
class PngDataCheck {
public:
    explicit PngDataCheck(std::uint64_t needed) : needed_(needed) {
        ready_ = inflateInit2(&stream_, -MAX_WBITS) == Z_OK;
    }
    PngDataCheck(const PngDataCheck&) = delete;
    PngDataCheck& operator=(const PngDataCheck&) = delete;
    ~PngDataCheck() { inflateEnd(&stream_); }

    /// False once the data is known to be damaged or short.
    bool feed(std::string_view data) {
        constexpr std::size_t HEADER = 2;
        while (header_.size() < HEADER && !data.empty()) {
            header_ += data.front();
            data.remove_prefix(1);
        }
        if (header_.size() < HEADER) return ready_;
        if (!headerRead_) {
            headerRead_ = true;
            ready_ = ready_ && validHeader();
        }
        stream_.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(data.data()));
        stream_.avail_in = static_cast<uInt>(data.size());
        for (bool more = true; ready_ && more && !complete();) {
            std::array<Bytef, 1 << 15> rows;
            stream_.next_out = rows.data();
            stream_.avail_out = rows.size();
            const int status = inflate(&stream_, Z_NO_FLUSH);
            given_ += rows.size() - stream_.avail_out;
            if (status == Z_STREAM_END) {
                ready_ = complete();
            } else if (status != Z_OK && status != Z_BUF_ERROR) {
                ready_ = false;
            }
            // A full buffer may leave more inside the inflater.
            more = status == Z_OK && (stream_.avail_in > 0 || stream_.avail_out == 0);
        }
        return ready_;
    }

    bool complete() const { return given_ >= needed_; }

private:
    /// As the inflater would have it: deflate with a window of at most 32 KB, a header that checks, no dictionary.
    bool validHeader() const {
        constexpr int DEFLATE = 8, LARGEST_WINDOW = 7, PRESET_DICTIONARY = 0x20, CHECK = 31;
        const int method = static_cast<unsigned char>(header_[0]);
        const int flags = static_cast<unsigned char>(header_[1]);
        return (method & 0x0F) == DEFLATE && (method >> 4) <= LARGEST_WINDOW && (method << 8 | flags) % CHECK == 0 &&
               (flags & PRESET_DICTIONARY) == 0;
    }

    z_stream stream_{};
    std::string header_;
    bool headerRead_ = false;
    std::uint64_t needed_;
    std::uint64_t given_ = 0;
    bool ready_ = false;
};

/// Walks the chunks to the end marker, and checks that the picture data holds every row.
bool isCompletePng(ByteView file) {
    constexpr std::size_t SIGNATURE = 8, FRAMING = 12;  // length, type and checksum
    const std::string_view text = asText(file);
    const std::optional<PngFrame> frame = readPngFrame(file);
    if (!frame || frame->bitsPerPixel() == 0 || frame->depth > 16) return false;
    std::optional<PngDataCheck> data;
    for (std::size_t at = SIGNATURE; at + FRAMING <= text.size();) {
        const std::uint64_t length = bigEndian32(text.data() + at);
        const std::string_view type = text.substr(at + 4, 4);
        if (length > text.size() - at - FRAMING) return false;
        const std::string_view body = text.substr(at + 8, length);
        at += FRAMING + length;

        if (type == "IDAT") {
            if (!data) data.emplace(pngDataSize(*frame));
            if (!data->feed(body)) return false;
        } else if (type == "IEND") {
            return data && data->complete();
        }
    }
    return false;
}

}  // namespace

bool isComplete(ByteView file, ImageFormat format) {
    switch (format) {
        case ImageFormat::Jpeg: return isCompleteJpeg(file);
        case ImageFormat::Gif: return isCompleteGif(file);
        case ImageFormat::Png: return isCompletePng(file);
    }
    return false;
}

}  // namespace varnelt::inline platform
