#include "platform/image/png_decoding.h"

#include <png.h>

#include <QColorSpace>
#include <QImage>
#include <algorithm>
#include <array>
#include <bit>
#include <csetjmp>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <vector>

#include "platform/core/account.h"
#include "platform/core/bounds.h"
#include "platform/image/byte_cursor.h"
#include "platform/time/event_loop.h"

namespace varnelt::inline platform {
namespace {

constexpr std::size_t SIGNATURE = 8;
/// A chunk's length, type and checksum.
constexpr std::size_t FRAMING = 12;
constexpr std::uint32_t HEADER_BYTES = 13;
/// The most that libpng holds of a row as it unfilters it, a pixel: four samples of 16 bits.
constexpr std::int64_t STORED_PIXEL_BYTES = 8;
/// libpng's own rows: the one unfiltered, the one before it, and the one transformed.
constexpr std::int64_t DECODER_ROWS = 3;
/// What the decoder allocates beyond its rows and the chunks that it reads: the inflater's window and state, its own
/// structures and a chunk's buffer.
constexpr std::int64_t DECODER_SLACK = 1 << 20;
/// What a pixel of the image holds, in every format that the decoder gives but RGBA64.
constexpr std::int64_t IMAGE_PIXEL_BYTES = 4;
constexpr std::int64_t DEEP_PIXEL_BYTES = 8;
/// Sums of a reduced pixel's samples, of each pixel that it covers, fit in 16 bits up to so many halvings.
constexpr int NARROW_SUM_HALVINGS = 4;

/// The chunks that the decoder reads whole, besides the picture data, which it reads in pieces: the header, the
/// palette, the transparency and those that say how the pixels look. Every other chunk is stepped over, however long,
/// as nothing reads it.
constexpr std::array<const char*, 7> READ_CHUNKS{"IHDR", "PLTE", "tRNS", "cHRM", "gAMA", "iCCP", "sRGB"};

bool isRead(const unsigned char* type) {
    return std::ranges::any_of(READ_CHUNKS, [&](const char* read) { return std::memcmp(type, read, 4) == 0; });
}

/// What the chunks' lengths and types alone say.
struct Chunks {
    /// Whether a chunk that the decoder reads whole is longer than the bound.
    bool tooLong = false;
    /// Whether a transparency chunk comes before the picture data.
    bool transparency = false;
};

Chunks walkChunks(ByteView file) {
    const auto* bytes = reinterpret_cast<const unsigned char*>(file.data());
    Chunks chunks;
    bool data = false;
    for (std::size_t at = SIGNATURE; at + FRAMING <= file.size();) {
        const std::uint32_t length = bigEndian32(bytes + at);
        const bool isData = std::memcmp(bytes + at + 4, "IDAT", 4) == 0;
        data = data || isData;
        chunks.tooLong = chunks.tooLong || (length > bounds::PNG_CHUNK_BYTES && isRead(bytes + at + 4));
        chunks.transparency = chunks.transparency || (!data && std::memcmp(bytes + at + 4, "tRNS", 4) == 0);
        if (length > file.size() - at - FRAMING) break;
        at += FRAMING + length;
    }
    return chunks;
}

/// All that a decoding shares with libpng's callbacks. An error or a stop leaves the decoding by a jump, since no
/// exception may cross libpng; what stopped it is kept here and thrown once libpng is left.
struct Decoding {
    std::jmp_buf escape{};
    const unsigned char* file = nullptr;
    std::size_t size = 0;
    std::size_t read = 0;
    /// What libpng may allocate, as charged, and what it holds now.
    std::int64_t allowed = 0;
    std::int64_t held = 0;
    bool abandoned = false;
    std::exception_ptr stopped;
};

Decoding& decodingOf(png_structp png) {
    return *static_cast<Decoding*>(png_get_error_ptr(png));
}

[[noreturn]] void leaveDecoding(png_structp png, png_const_charp) {
    std::longjmp(decodingOf(png).escape, 1);
}

void ignoreWarning(png_structp, png_const_charp) {}

void readBytes(png_structp png, png_bytep into, std::size_t count) {
    Decoding& decoding = *static_cast<Decoding*>(png_get_io_ptr(png));
    if (count > decoding.size - decoding.read) png_error(png, "the file ends too soon");
    std::memcpy(into, decoding.file + decoding.read, count);
    decoding.read += count;
}

/// Each block is preceded by its size, so that what is held is known when it is given back.
struct alignas(std::max_align_t) BlockHeader {
    std::size_t size;
};

/// Past what was charged, libpng fails rather than take more.
png_voidp allocate(png_structp png, png_alloc_size_t size) {
    Decoding& decoding = *static_cast<Decoding*>(png_get_mem_ptr(png));
    if (size > std::size_t(std::max<std::int64_t>(0, decoding.allowed - decoding.held))) return nullptr;
    auto* block = static_cast<BlockHeader*>(std::malloc(sizeof(BlockHeader) + size));
    if (!block) return nullptr;
    block->size = size;
    decoding.held += std::int64_t(size);
    return block + 1;
}

void release(png_structp png, png_voidp memory) {
    if (!memory) return;
    Decoding& decoding = *static_cast<Decoding*>(png_get_mem_ptr(png));
    BlockHeader* block = static_cast<BlockHeader*>(memory) - 1;
    decoding.held -= std::int64_t(block->size);
    std::free(block);
}

/// Charges a row's work, which looks at the account's time, and says whether to go on: not once the account or
/// whoever waits for a worker's result says to stop. Called between rows, outside libpng.
bool keepGoing(Decoding& decoding, double samples) {
    try {
        chargePixels(samples);
        decoding.abandoned = workAbandoned();
        return !decoding.abandoned;
    } catch (...) {
        decoding.stopped = std::current_exception();
        return false;
    }
}

/// Where the decoded rows go.
struct Target {
    int halvings = 0;
    /// The image's pixels.
    unsigned char* bits = nullptr;
    std::ptrdiff_t bytesPerLine = 0;
    int width = 0;  ///< The image's, reduced or not.
    int height = 0;
    /// When reduced: one row of the stored picture, and the sums of the samples of each reduced pixel, four to a
    /// pixel, of all its rows when interlaced and of one otherwise, in 16 bits or 32.
    unsigned char* row = nullptr;
    void* sums = nullptr;
    bool narrowSums = false;
    /// Whether the image holds 16 bits a sample, in `QImage::Format_RGBA64`.
    bool deep = false;
    /// Set from the header: whether the picture has alpha as Qt's reader gives it.
    bool alpha = false;
};

/// Sets libpng to give each pixel as the bytes of a QImage's ARGB32 pixel, whatever the colour type: blue, green, red
/// and alpha, or 255 where the picture has none. Sixteen-bit samples are scaled to eight, rounded, as Qt converts
/// them, but for `deep` pixels, which are given as the samples of a QImage's RGBA64 pixel: Qt premultiplies those
/// before it reduces them. Answers whether the picture has alpha: as Qt sees it, a palette whose transparency makes
/// every colour opaque has none.
bool setTransforms(png_structp png, png_infop info, bool deep) {
    const int type = png_get_color_type(png, info);
    bool alpha = (type & PNG_COLOR_MASK_ALPHA) != 0;
    if (png_get_valid(png, info, PNG_INFO_tRNS)) {
        png_bytep opacities = nullptr;
        int count = 0;
        png_color_16p colour = nullptr;
        png_get_tRNS(png, info, &opacities, &count, &colour);
        alpha = type != PNG_COLOR_TYPE_PALETTE ||
                std::any_of(opacities, opacities + count, [](png_byte opacity) { return opacity != 0xFF; });
    }
    png_set_expand(png);
    png_set_gray_to_rgb(png);
    if (deep) {
        if constexpr (std::endian::native == std::endian::little) png_set_swap(png);
        return alpha;
    }
    png_set_scale_16(png);
    png_set_bgr(png);
    if (!alpha) {
        png_set_strip_alpha(png);
        png_set_filler(png, 0xFF, PNG_FILLER_AFTER);
    }
    return alpha;
}

template <typename Sum>
void addRow(const Target& target, const unsigned char* pixels, std::uint32_t columns, std::uint32_t y, int pass,
            bool interlaced) {
    const int shift = target.halvings;
    Sum* sums = static_cast<Sum*>(target.sums) + (interlaced ? std::size_t(y >> shift) * target.width * 4 : 0);
    for (std::uint32_t column = 0; column < columns; ++column, pixels += 4) {
        const std::uint32_t x = interlaced ? PNG_COL_FROM_PASS_COL(column, pass) : column;
        Sum* sum = sums + std::size_t(x >> shift) * 4;
        const unsigned alpha = pixels[3];
        // Premultiplied, as the reduced image is, so that a transparent pixel's colour counts for nothing.
        for (int sample = 0; sample < 3; ++sample) {
            sum[sample] = Sum(sum[sample] + (target.alpha ? (pixels[sample] * alpha + 127) / 255 : pixels[sample]));
        }
        sum[3] = Sum(sum[3] + alpha);
    }
}

/// Writes the reduced row `y` from its sums, and clears them for the next.
template <typename Sum>
void writeRow(const Target& target, std::uint32_t y, std::uint32_t storedWidth, std::uint32_t storedHeight,
              bool interlaced) {
    const int shift = target.halvings;
    Sum* sums = static_cast<Sum*>(target.sums) + (interlaced ? std::size_t(y) * target.width * 4 : 0);
    auto* out = reinterpret_cast<std::uint32_t*>(target.bits + std::ptrdiff_t(y) * target.bytesPerLine);
    const std::uint32_t rows = std::min(storedHeight, (y + 1) << shift) - (y << shift);
    for (int x = 0; x < target.width; ++x, sums += 4) {
        const std::uint32_t columns =
            std::min(storedWidth, (std::uint32_t(x) + 1) << shift) - (std::uint32_t(x) << shift);
        const std::uint32_t count = columns * rows;
        const auto mean = [&](int sample) { return (std::uint32_t(sums[sample]) + count / 2) / count; };
        out[x] = mean(3) << 24 | mean(2) << 16 | mean(1) << 8 | mean(0);
        std::fill(sums, sums + 4, Sum(0));
    }
}

/// The rows of a reduced picture, pass by pass, each pixel put where it belongs in the stored picture.
bool decodeReduced(Decoding& decoding, png_structp png, const Target& target, std::uint32_t width, std::uint32_t height,
                   bool interlaced, double samplesAPixel) {
    const std::uint32_t step = 1u << target.halvings;
    for (int pass = 0; pass < (interlaced ? 7 : 1); ++pass) {
        const std::uint32_t columns = interlaced ? PNG_PASS_COLS(width, pass) : width;
        const std::uint32_t rows = interlaced ? PNG_PASS_ROWS(height, pass) : height;
        if (columns == 0 || rows == 0) continue;  // libpng skips an empty pass
        for (std::uint32_t passRow = 0; passRow < rows; ++passRow) {
            if (!keepGoing(decoding, columns * samplesAPixel)) return false;
            png_read_row(png, target.row, nullptr);
            const std::uint32_t y = interlaced ? PNG_ROW_FROM_PASS_ROW(passRow, pass) : passRow;
            if (target.narrowSums) {
                addRow<std::uint16_t>(target, target.row, columns, y, pass, interlaced);
            } else {
                addRow<std::uint32_t>(target, target.row, columns, y, pass, interlaced);
            }
            if (!interlaced && ((y + 1) % step == 0 || y + 1 == height)) {
                writeRow<std::uint32_t>(target, y >> target.halvings, width, height, false);
            }
        }
    }
    for (std::uint32_t y = 0; interlaced && y < std::uint32_t(target.height); ++y) {
        if (target.narrowSums) {
            writeRow<std::uint16_t>(target, y, width, height, true);
        } else {
            writeRow<std::uint32_t>(target, y, width, height, true);
        }
    }
    return true;
}

/// The decoding itself, between the jump's target and the end. Nothing here may need destroying, since a jump leaves
/// over it: the image, its rows and its sums are made by the caller, and `png` and `info` are destroyed by it.
bool runDecoder(Decoding& decoding, png_structp png, png_infop info, const PngFrame& frame, Target& target) {
    if (setjmp(decoding.escape)) return false;
    png_set_read_fn(png, &decoding, readBytes);
    // What libpng refuses on its own, from the same bounds: the header was checked already, and each chunk's length.
    png_set_user_limits(png, std::uint32_t(bounds::STORED_PIXELS), std::uint32_t(bounds::STORED_PIXELS));
    png_set_chunk_malloc_max(png, bounds::PNG_CHUNK_BYTES);
    png_set_chunk_cache_max(png, bounds::PNG_CACHED_CHUNKS + 1);
    // Only the chunks that say how the pixels look are read, besides those that libpng always reads (the header, the
    // palette, the transparency); the rest, texts and chunks of other programs, are stepped over, as nothing reads
    // them.
    png_set_keep_unknown_chunks(png, PNG_HANDLE_CHUNK_NEVER, nullptr, -1);
    static constexpr png_byte LOOKS[] = "cHRM\0gAMA\0iCCP\0sRGB";
    png_set_keep_unknown_chunks(png, PNG_HANDLE_CHUNK_AS_DEFAULT, LOOKS, 4);
    png_read_info(png, info);
    if (png_get_image_width(png, info) != frame.width || png_get_image_height(png, info) != frame.height) return false;
    target.alpha = setTransforms(png, info, target.deep);
    const bool interlaced = png_get_interlace_type(png, info) != PNG_INTERLACE_NONE;
    // A picture decoded whole is combined into the image's rows by libpng, pass by pass; a reduced one is read pass by
    // pass, as stored.
    const int passes = target.halvings == 0 ? png_set_interlace_handling(png) : 1;
    png_read_update_info(png, info);
    const std::int64_t pixelBytes = target.deep ? DEEP_PIXEL_BYTES : IMAGE_PIXEL_BYTES;
    if (png_get_rowbytes(png, info) != std::size_t(frame.width) * pixelBytes) return false;
    const double samplesAPixel = std::max(1.0, frame.bitsPerPixel() / 8.0);

    if (target.halvings > 0) {
        if (!decodeReduced(decoding, png, target, frame.width, frame.height, interlaced, samplesAPixel)) return false;
    } else {
        for (int pass = 0; pass < passes; ++pass) {
            const double samples = (interlaced ? PNG_PASS_COLS(frame.width, pass) : frame.width) * samplesAPixel;
            for (std::uint32_t y = 0; y < frame.height; ++y) {
                // libpng asks for every row in each pass, and leaves alone those that the pass does not hold.
                const bool held = !interlaced || PNG_ROW_IN_INTERLACE_PASS(y, pass);
                if (!keepGoing(decoding, held ? samples : 0)) return false;
                png_read_row(png, target.bits + std::ptrdiff_t(y) * target.bytesPerLine, nullptr);
            }
        }
    }
    png_read_end(png, nullptr);
    return true;
}

QColorSpace colourSpaceOf(png_structp png, png_infop info) {
    png_charp name = nullptr;
    int compression = 0;
    png_bytep profile = nullptr;
    png_uint_32 length = 0;
    if (png_get_iCCP(png, info, &name, &compression, &profile, &length)) {
        return QColorSpace::fromIccProfile(QByteArray(reinterpret_cast<const char*>(profile), qsizetype(length)));
    }
    if (png_get_valid(png, info, PNG_INFO_sRGB)) return QColorSpace::SRgb;
    if (double gamma = 0; png_get_gAMA(png, info, &gamma) && gamma > 0) {
        return QColorSpace(QColorSpace::Primaries::SRgb, float(1 / gamma));
    }
    return {};
}

int halved(std::uint32_t side, int halvings) {
    return int((std::uint64_t(side) + (std::uint64_t(1) << halvings) - 1) >> halvings);
}

}  // namespace

int PngFrame::bitsPerPixel() const {
    constexpr int CHANNELS[] = {1, 0, 3, 1, 2, 0, 4};  // by colour type; 0 for none
    return colourType >= 0 && colourType <= 6 ? CHANNELS[colourType] * depth : 0;
}

std::optional<PngFrame> readPngFrame(ByteView file) {
    const auto* bytes = reinterpret_cast<const unsigned char*>(file.data());
    if (file.size() < SIGNATURE + FRAMING + HEADER_BYTES || bigEndian32(bytes + SIGNATURE) != HEADER_BYTES ||
        std::memcmp(bytes + SIGNATURE + 4, "IHDR", 4) != 0) {
        return std::nullopt;
    }
    const unsigned char* header = bytes + SIGNATURE + 8;
    return PngFrame{.width = bigEndian32(header),
                    .height = bigEndian32(header + 4),
                    .depth = header[8],
                    .colourType = header[9],
                    .interlaced = header[12] != 0};
}

Result<QImage> decodePng(ByteView file, const PngFrame& frame, int halvings) {
    const Error damaged{ErrorCode::Invalid, "the picture is damaged"};
    if (frame.width == 0 || frame.height == 0 || frame.bitsPerPixel() == 0) return damaged;
    const Chunks chunks = walkChunks(file);
    if (std::uint64_t(frame.width) * frame.height > std::uint64_t(bounds::STORED_PIXELS) || chunks.tooLong) {
        return Error{ErrorCode::TooLarge, "the picture is too large"};
    }
    const int width = halved(frame.width, halvings);
    const int height = halved(frame.height, halvings);
    const bool reduced = halvings > 0;
    // Sixteen bits of colour and alpha, held as Qt's reader holds them: a grey one has no transparency chunk.
    const bool deep =
        !reduced && frame.depth == 16 &&
        ((frame.colourType & PNG_COLOR_MASK_ALPHA) != 0 || (chunks.transparency && frame.colourType == 2));
    const bool narrowSums = halvings <= NARROW_SUM_HALVINGS;
    const std::int64_t sumBytes =
        !reduced ? 0
                 : std::int64_t(width) * (frame.interlaced ? height : 1) * 4 *
                       std::int64_t(narrowSums && frame.interlaced ? sizeof(std::uint16_t) : sizeof(std::uint32_t));
    const std::int64_t rowBytes = reduced ? std::int64_t(frame.width) * IMAGE_PIXEL_BYTES : 0;
    const std::int64_t decoderBytes = DECODER_ROWS * (std::int64_t(frame.width) * STORED_PIXEL_BYTES + 64) +
                                      2 * std::int64_t(bounds::PNG_CHUNK_BYTES) + DECODER_SLACK;
    // Charged before anything is taken. An interlaced picture decoded whole holds nothing more than the image, into
    // whose rows each pass is combined; reduced, it holds the sums of all its reduced pixels until the last pass.
    Charge charge(std::int64_t(width) * height * (deep ? DEEP_PIXEL_BYTES : IMAGE_PIXEL_BYTES) + sumBytes + rowBytes +
                  decoderBytes);
    const QImage::Format format = deep      ? QImage::Format_RGBA64
                                  : reduced ? QImage::Format_ARGB32_Premultiplied
                                            : QImage::Format_ARGB32;
    QImage image(width, height, format);
    if (image.isNull()) return Error{ErrorCode::TooLarge, "there is no memory for the picture"};
    std::vector<unsigned char> row(static_cast<std::size_t>(rowBytes));
    // Narrow sums are used only for an interlaced picture: one reduced row's sums are little either way.
    std::vector<std::uint16_t> narrow(std::size_t(narrowSums && frame.interlaced ? sumBytes / 2 : 0));
    std::vector<std::uint32_t> wide(std::size_t(narrowSums && frame.interlaced ? 0 : sumBytes / 4));

    Decoding decoding;
    decoding.file = reinterpret_cast<const unsigned char*>(file.data());
    decoding.size = file.size();
    decoding.allowed = decoderBytes;
    Target target{.halvings = halvings,
                  .bits = image.bits(),
                  .bytesPerLine = image.bytesPerLine(),
                  .width = width,
                  .height = height,
                  .row = row.data(),
                  .sums = narrow.empty() ? static_cast<void*>(wide.data()) : narrow.data(),
                  .narrowSums = !narrow.empty(),
                  .deep = deep};
    png_structp png = png_create_read_struct_2(PNG_LIBPNG_VER_STRING, &decoding, leaveDecoding, ignoreWarning,
                                               &decoding, allocate, release);
    if (!png) return Error{ErrorCode::TooLarge, "there is no memory for the picture"};
    png_infop info = png_create_info_struct(png);
    const bool decoded = info && runDecoder(decoding, png, info, frame, target);
    QColorSpace colourSpace;
    if (decoded) colourSpace = colourSpaceOf(png, info);
    png_destroy_read_struct(&png, info ? &info : nullptr, nullptr);
    if (decoding.stopped) std::rethrow_exception(decoding.stopped);
    if (decoding.abandoned) return Error{ErrorCode::Invalid, "nobody waits for the picture any more"};
    if (!decoded) return damaged;
    if (!target.alpha) image.reinterpretAsFormat(QImage::Format_RGB32);
    image.setColorSpace(colourSpace);
    return image;
}

}  // namespace varnelt::inline platform
