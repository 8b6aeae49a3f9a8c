#include "platform/image/jpeg_decoding.h"

// clang-format off: libjpeg's headers need the standard ones before them.
#include <jerror.h>
#include <jpeglib.h>

#include <cstdio>
// clang-format on

#include <QColorSpace>
#include <QImage>
#include <algorithm>
#include <csetjmp>
#include <cstdlib>
#include <exception>

#include "platform/core/account.h"
#include "platform/image/byte_cursor.h"
#include "platform/time/event_loop.h"

namespace varnelt::inline platform {
namespace {

std::int64_t blocksOf(std::int64_t pixels, int factor, int largest) {
    constexpr int BLOCK = 8;
    const std::int64_t samples = (pixels * factor + largest - 1) / largest;
    return (samples + BLOCK - 1) / BLOCK;
}

std::int64_t roundedUp(std::int64_t value, int step) {
    return (value + step - 1) / step * step;
}

/// What the decoder holds besides the coefficients: rows of samples of each component, a few blocks high.
constexpr std::int64_t WORKING_BYTES_A_COLUMN = 64;
/// What the decoder allocates beyond that, for its tables and its state.
constexpr std::int64_t DECODER_SLACK = 4 << 20;

/// All that a decoding shares with libjpeg's callbacks. An error or a stop leaves the decoding by a jump, since no
/// exception may cross libjpeg; what stopped it is kept here and thrown once libjpeg is left.
struct Decoding {
    jpeg_error_mgr errors{};
    jpeg_progress_mgr progress{};
    std::jmp_buf escape{};
    /// Whether a warning other than for the missing end marker said that the data fell short or was damaged.
    bool damaged = false;
    bool abandoned = false;
    /// Charged at each step that the decoder reports.
    double pixelsAStep = 0;
    std::exception_ptr stopped;
};

Decoding& decodingOf(j_common_ptr info) {
    return *static_cast<Decoding*>(info->client_data);
}

[[noreturn]] void leaveDecoding(j_common_ptr info) {
    std::longjmp(decodingOf(info).escape, 1);
}

void hearMessage(j_common_ptr info, int level) {
    // Level -1 is a warning; libjpeg stands in an end marker where the data runs out, and warns of it each time.
    if (level < 0 && info->err->msg_code != JWRN_JPEG_EOF) decodingOf(info).damaged = true;
}

/// Called at every row of blocks of each scan and every row given: charges the work, which looks at the account's
/// time, and stops the decoding once the account or whoever waits for a worker's result says so.
void watchProgress(j_common_ptr info) {
    Decoding& decoding = decodingOf(info);
    bool stop = false;
    try {
        chargePixels(decoding.pixelsAStep);
        decoding.abandoned = workAbandoned();
        stop = decoding.abandoned;
    } catch (...) {
        decoding.stopped = std::current_exception();
        stop = true;
    }
    // Outside the handler, so that nothing of the exception's own is jumped over.
    if (stop) std::longjmp(decoding.escape, 1);
}

/// Adobe's CMYK, which photo programs write inverted.
void fromCmyk(const JSAMPLE* cmyk, int width, QRgb* row) {
    for (int x = 0; x < width; ++x, cmyk += 4) {
        const int black = cmyk[3];
        row[x] = qRgb(black * cmyk[0] / 255, black * cmyk[1] / 255, black * cmyk[2] / 255);
    }
}

/// The decoding itself, between the jump's target and the end. Nothing here may need destroying, since a jump leaves
/// over it; `image` and `cmykRow` are made by the caller, and `info` is destroyed by it, made or not.
bool runDecoder(Decoding& decoding, jpeg_decompress_struct& info, ByteView file, int reduction, std::int64_t memory,
                QImage& image, JSAMPLE* cmykRow, JOCTET** profile, unsigned int* profileLength) {
    if (setjmp(decoding.escape)) return false;
    jpeg_create_decompress(&info);
    info.progress = &decoding.progress;
    jpeg_mem_src(&info, reinterpret_cast<const unsigned char*>(file.data()), static_cast<unsigned long>(file.size()));
    jpeg_save_markers(&info, JPEG_APP0 + 2, 0xFFFF);
    if (jpeg_read_header(&info, TRUE) != JPEG_HEADER_OK) return false;
    info.scale_num = 1;
    info.scale_denom = static_cast<unsigned int>(reduction);
    const bool cmyk = info.jpeg_color_space == JCS_CMYK || info.jpeg_color_space == JCS_YCCK;
    info.out_color_space = cmyk ? JCS_CMYK : JCS_EXT_BGRA;
    // Past what was charged, the decoder fails rather than take more.
    info.mem->max_memory_to_use = static_cast<long>(memory);
    jpeg_start_decompress(&info);
    if (int(info.output_width) != image.width() || int(info.output_height) != image.height()) return false;
    while (info.output_scanline < info.output_height) {
        const int y = int(info.output_scanline);
        JSAMPROW row = cmyk ? cmykRow : image.scanLine(y);
        if (jpeg_read_scanlines(&info, &row, 1) != 1) return false;
        if (cmyk) fromCmyk(cmykRow, image.width(), reinterpret_cast<QRgb*>(image.scanLine(y)));
    }
    // A progressive picture whose later scans are missing still has every block, but not all of their bits.
    if (info.progressive_mode && info.coef_bits) {
        for (int component = 0; component < info.num_components; ++component) {
            for (int coefficient = 0; coefficient < DCTSIZE2; ++coefficient) {
                decoding.damaged = decoding.damaged || info.coef_bits[component][coefficient] != 0;
            }
        }
    }
    if (!jpeg_read_icc_profile(&info, profile, profileLength)) *profile = nullptr;
    return true;
}

int ceilDivided(int value, int divisor) {
    return (value + divisor - 1) / divisor;
}

}  // namespace

bool JpegLayout::mayBeWhole() const {
    if (width <= 0 || height <= 0 || components.empty() || scans.empty() || scans.size() > MAX_JPEG_SCANS) return false;
    std::size_t scanned = 0;
    for (const std::vector<int>& scan : scans) scanned += scan.size();
    return ended || progressive || scanned >= components.size();
}

std::int64_t JpegLayout::heldCoefficientBytes() const {
    if (components.empty() || scans.empty()) return 0;
    int mostAcross = 1, mostDown = 1;
    for (const Component& component : components) {
        mostAcross = std::max(mostAcross, component.across);
        mostDown = std::max(mostDown, component.down);
    }
    constexpr std::int64_t BLOCK_BYTES = 64 * sizeof(JCOEF);
    const bool whole = progressive || scans.front().size() < components.size();
    std::int64_t bytes = 0;
    for (const Component& component : components) {
        const std::int64_t across = roundedUp(blocksOf(width, component.across, mostAcross), component.across);
        const std::int64_t down = roundedUp(blocksOf(height, component.down, mostDown), component.down);
        bytes += across * (whole ? down : component.down) * BLOCK_BYTES;
    }
    return bytes;
}

std::int64_t JpegLayout::scannedCoefficients() const {
    int mostAcross = 1, mostDown = 1;
    for (const Component& component : components) {
        mostAcross = std::max(mostAcross, component.across);
        mostDown = std::max(mostDown, component.down);
    }
    std::int64_t coefficients = 0;
    for (const std::vector<int>& scan : scans) {
        for (const int id : scan) {
            const auto component = std::ranges::find(components, id, &Component::id);
            if (component == components.end()) continue;
            // An interleaved scan covers whole units of every component's largest blocks; one of a single component
            // only its own blocks. Either way about as many as these.
            coefficients +=
                blocksOf(width, component->across, mostAcross) * blocksOf(height, component->down, mostDown) * 64;
        }
    }
    return coefficients;
}

JpegLayout readJpegLayout(ByteView file) {
    constexpr int FIRST_RESTART = 0xD0, START_OF_IMAGE = 0xD8, END_OF_IMAGE = 0xD9, START_OF_SCAN = 0xDA;
    constexpr int FIRST_SEGMENT = 0xC0, PADDING = 0xFF;
    // Frames are C0 to CF but for the tables C4 and CC and the reserved C8. A progressive one's two low bits are 10.
    constexpr auto isFrame = [](int marker) {
        return marker >= FIRST_SEGMENT && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
    };

    JpegLayout layout;
    bool framed = false;
    for (ByteCursor cursor(file, 2); !cursor.overran() && layout.scans.size() <= MAX_JPEG_SCANS;) {
        cursor.skipPast('\xFF');
        int marker = cursor.next();
        while (marker == PADDING) marker = cursor.next();
        if (marker == END_OF_IMAGE && !cursor.overran()) {
            layout.ended = true;
            break;
        }
        if (marker < FIRST_SEGMENT || (marker >= FIRST_RESTART && marker <= START_OF_IMAGE)) continue;
        int unread = cursor.nextPair() - 2;
        if (marker == START_OF_SCAN) {
            const int count = cursor.next();
            std::vector<int>& scan = layout.scans.emplace_back();
            for (int i = 0; i < count; ++i) {
                scan.push_back(cursor.next());
                cursor.skip(1);  // its tables
            }
            unread -= 1 + 2 * count;
        } else if (isFrame(marker) && !framed) {
            framed = true;
            cursor.skip(1);  // the precision
            layout.height = cursor.nextPair();
            layout.width = cursor.nextPair();
            const int count = cursor.next();
            for (int i = 0; i < count; ++i) {
                const int id = cursor.next();
                const int sampling = cursor.next();
                cursor.skip(1);  // its table
                layout.components.push_back({id, std::max(1, sampling >> 4), std::max(1, sampling & 0xF)});
            }
            layout.progressive = (marker & 3) == 2;
            unread -= 6 + 3 * count;
        }
        cursor.skip(unread);
    }
    return layout;
}

Result<QImage> decodeJpeg(ByteView file, const JpegLayout& layout, QSize atLeast) {
    const Error damaged{ErrorCode::Invalid, "the picture is damaged"};
    if (!layout.mayBeWhole()) return damaged;
    int reduction = 8;
    while (reduction > 1 && (ceilDivided(layout.width, reduction) < atLeast.width() ||
                             ceilDivided(layout.height, reduction) < atLeast.height())) {
        reduction /= 2;
    }
    const QSize size(ceilDivided(layout.width, reduction), ceilDivided(layout.height, reduction));
    const std::int64_t decoderBytes =
        layout.heldCoefficientBytes() +
        std::int64_t(layout.width) * std::int64_t(layout.components.size()) * WORKING_BYTES_A_COLUMN + DECODER_SLACK;
    // Charged before anything is taken: what a picture of many scans holds of its coefficients is known from its
    // header, and may be far more than the picture.
    Charge charge(decoderBytes + std::int64_t(size.width()) * size.height() * 4);
    QImage image(size, QImage::Format_RGB32);
    if (image.isNull()) return Error{ErrorCode::TooLarge, "there is no memory for the picture"};
    std::vector<JSAMPLE> cmykRow(std::size_t(size.width()) * 4);

    Decoding decoding;
    jpeg_decompress_struct info{};
    info.err = jpeg_std_error(&decoding.errors);
    decoding.errors.error_exit = leaveDecoding;
    decoding.errors.emit_message = hearMessage;
    decoding.progress.progress_monitor = watchProgress;
    decoding.pixelsAStep = double(layout.width) * 8 * double(layout.components.size());
    info.client_data = &decoding;
    JOCTET* profile = nullptr;
    unsigned int profileLength = 0;
    const bool decoded =
        runDecoder(decoding, info, file, reduction, decoderBytes, image, cmykRow.data(), &profile, &profileLength);
    jpeg_destroy_decompress(&info);
    if (decoding.stopped) {
        std::free(profile);
        std::rethrow_exception(decoding.stopped);
    }
    if (profile) {
        image.setColorSpace(
            QColorSpace::fromIccProfile(QByteArray(reinterpret_cast<const char*>(profile), int(profileLength))));
        std::free(profile);
    }
    if (decoding.abandoned) return Error{ErrorCode::Invalid, "nobody waits for the picture any more"};
    // With its end marker, a picture is taken as the decoder gives it, damage and all, as other programs take it.
    if (!decoded || (!layout.ended && decoding.damaged)) return damaged;
    return image;
}

}  // namespace varnelt::inline platform
