/*
 * Runs pictures through the encoders and decodeImage and checks the pixels, size or error code
 * that come out. Qt, libjpeg and the encoders supply whole files; the helpers then turn, cut or
 * rewrite their bytes, and PNGs with odd layouts are built by hand, from packedRows through
 * pngFrom and pngChunk. Damaged or foreign input is expected to give Invalid, and sizes or scans
 * that cost too much TooLarge. The account tests keep a Charging in scope while they decode and
 * look at what was charged, and the last tests use the overloads that answer through a callback.
 */
#include "platform/image/codecs.h"

// clang-format off: libjpeg's header needs the standard ones before it.
#include <jpeglib.h>

#include <cstdio>
// clang-format on
#include <zlib.h>

#include <QBuffer>
#include <QColorSpace>
#include <QImage>
#include <QImageWriter>
#include <array>
#include <cstdlib>
#include <thread>
#include <vector>

#include "platform/core/account.h"
#include "platform/image/abandoned_decoding.h"
#include "platform/image/bitmap_access.h"
#include "platform/image/sketches.h"
#include "support/progressive_jpeg.h"
#include "support/test_runtime.h"

namespace varnelt::test {
namespace {

using namespace std::string_literals;

/// Red and green above, blue and white below.
BitmapData quadrants(double width, double height) {
    // Three quadrants are painted and the lower right one is left as opaque() made it, which the
    // sketches below write as W.
    BitmapData picture = *BitmapData::opaque(width, height);
    picture.fillRect({0, 0, width / 2, height / 2}, RED);
    picture.fillRect({width / 2, 0, width / 2, height / 2}, GREEN);
    picture.fillRect({0, height / 2, width / 2, height / 2}, BLUE);
    return picture;
}

// Looks at the middle of each quadrant, at one and three quarters of each side, so blurred seams
// between the colours do not matter. In a 64 × 32 picture that is x 16 and 48, y 8 and 24. The
// tolerance of 8 leaves room for JPEG loss.
void expectQuadrants(const BitmapData& picture, const Sketch& expected) {
    for (int i = 0; i < 4; ++i) {
        const Argb found = picture.pixel(picture.width() * (1 + i % 2 * 2) / 4, picture.height() * (1 + i / 2 * 2) / 4);
        EXPECT_THAT(found, IsNear(bitmapOf(expected).pixel(i % 2, i / 2), 8));
    }
}

std::string jpegOf(const BitmapData& picture) {
    return std::string(asText(*encodeJpeg(picture, 90)));
}

// Puts an EXIF segment straight after the two bytes of the start marker. Its length, 0x22, is 34:
// 2 for itself, 6 for the Exif name, 8 for the TIFF header, 2 for the entry count, 12 for the
// orientation entry and 4 for the offset of the next directory. The literal is split before "Exif"
// because the E would otherwise be read as one more hex digit of \x22.
std::string withOrientation(std::string jpeg, char orientation) {
    return jpeg.insert(2,
                       "\xFF\xE1\0\x22"
                       "Exif\0\0MM\0*\0\0\0\x08\0\x01\x01\x12\0\x03\0\0\0\x01\0"s +
                           orientation + "\0\0\0\0\0\0"s);
}

/// Two pixels, red and blue.
const std::string GIF = "GIF89a\2\0\1\0\x80\0\0\xFF\0\0\0\0\xFF,\0\0\0\0\2\0\1\0\0\2\2\x44\x0A\0;"s;

TEST(Codecs, PngKeepsAlphaAndJpegLaysItOverWhite) {
    BitmapData picture = bitmapOf({"R.", "GB"});
    picture.setPixel(1, 1, 0x80336699);
    EXPECT_EQ(decodeImage(*encodePng(picture))->pixels(), picture.pixels());

    // Black at alpha 0x80 lets 127 of 255 of the white through, hence 0x7F in each channel.
    const BitmapData flat = *decodeImage(*encodeJpeg(*BitmapData::transparent(8, 8, 0x80000000), 90));
    EXPECT_THAT(flat.pixel(4, 4), IsNear(0xFF7F7F7F, 2));
    EXPECT_FALSE(encodePng({}));
    EXPECT_FALSE(encodeJpeg({}, 90));
}

TEST(Codecs, PicturesOfEveryStoredKindArriveAsQtWouldConvertThem) {
    // Larger than the pieces in which they are converted, with colours and alpha that change along both sides.
    QImage straight(613, 419, QImage::Format_ARGB32);
    for (int y = 0; y < straight.height(); ++y) {
        for (int x = 0; x < straight.width(); ++x) straight.setPixel(x, y, qRgba(x, y, x ^ y, (x + 3 * y) & 0xFF));
    }
    const QImage kinds[] = {
        straight,
        straight.convertToFormat(QImage::Format_RGB32),
        straight.convertToFormat(QImage::Format_Grayscale8),
        straight.convertToFormat(QImage::Format_Indexed8),
        straight.convertToFormat(QImage::Format_RGBA64),
        straight.convertToFormat(QImage::Format_RGB888),
    };
    for (const QImage& kind : kinds) {
        SCOPED_TRACE(int(kind.format()));
        QBuffer file;
        file.open(QIODevice::WriteOnly);
        ASSERT_TRUE(QImageWriter(&file, "png").write(kind));
        // The expected pixels come from reading the file back, not from `kind`, because the PNG
        // writer may store a picture in another format than it was given. Both sides then start
        // from the same bytes.
        const QImage stored = QImage::fromData(file.data(), "png");
        const QImage::Format format =
            stored.hasAlphaChannel() ? QImage::Format_ARGB32_Premultiplied : QImage::Format_RGB32;
        const QImage expected = stored.convertToFormat(format);

        const Result<BitmapData> decoded = decodeImage(toBytes({file.data().constData(), std::size_t(file.size())}));
        ASSERT_TRUE(decoded);
        EXPECT_TRUE(BitmapAccess::read(*decoded) == expected);
    }
}

// The sketch at index n - 1 is what RG over BW becomes under orientation n. Orientation 6, for
// example, is a quarter turn clockwise: the left column, read upwards, becomes the top row, BR,
// and the right one becomes WG.
TEST(Codecs, AJpegInEachOfTheEightOrientationsArrivesUpright) {
    const Sketch upright[] = {{"RG", "BW"}, {"GR", "WB"}, {"WB", "GR"}, {"BW", "RG"},
                              {"RB", "GW"}, {"BR", "WG"}, {"WG", "BR"}, {"GW", "RB"}};
    const std::string jpeg = jpegOf(quadrants(128, 64));
    for (char orientation = 1; orientation <= 8; ++orientation) {
        SCOPED_TRACE(int(orientation));
        const BitmapData picture = *decodeImage(asBytes(withOrientation(jpeg, orientation)), {.maxSide = 64});
        // Orientations 5 to 8 swap the sides, so 128 × 64 reduced to 64 × 32 arrives as 32 × 64.
        EXPECT_EQ(picture.size(), (orientation < 5 ? Size{64, 32} : Size{32, 64}));
        expectQuadrants(picture, upright[orientation - 1]);
    }
}

TEST(Codecs, AJpegKeepsItsColourProfileTurnedAndReduced) {
    // The copy gives the image pixels of its own, so it does not depend on the temporary bitmap.
    QImage image = BitmapAccess::read(quadrants(128, 64)).copy();
    image.setColorSpace(QColorSpace::DisplayP3);
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    ASSERT_TRUE(QImageWriter(&buffer, "jpeg").write(image));
    // Turning and reducing both make a new image, and the profile has to be carried over to it:
    // 128 × 64 is reduced to 32 × 16 and turned to 16 × 32.
    const std::string jpeg = withOrientation(buffer.data().toStdString(), 6);
    const BitmapData picture = *decodeImage(asBytes(jpeg), {.maxSide = 32});
    EXPECT_EQ(picture.size(), (Size{16, 32}));
    EXPECT_EQ(BitmapAccess::read(picture).colorSpace(), QColorSpace(QColorSpace::DisplayP3));
}

TEST(Codecs, A48MegapixelPhotoArrivesReduced) {
    // No maxSide is given, so the reduction is the decoder's own: 8000 × 6000 is halved to 4000 ×
    // 3000 and then turned.
    const BitmapData photo = *decodeImage(asBytes(withOrientation(jpegOf(quadrants(8000, 6000)), 6)));
    EXPECT_EQ(photo.size(), (Size{3000, 4000}));
    expectQuadrants(photo, {"BR", "WG"});
}

TEST(Codecs, MaxSideReducesButNeverEnlarges) {
    const Bytes png = *encodePng(quadrants(300, 2));
    // A tenth of 2 rows would round to none; a side must not shrink below one pixel.
    EXPECT_EQ(decodeImage(png, {.maxSide = 30})->size(), (Size{30, 1}));
    EXPECT_EQ(decodeImage(png, {.maxSide = 900})->size(), (Size{300, 2}));
}

TEST(Codecs, AFileThatBreaksOffAnywhereIsAnErrorButTrailingBytesAreNot) {
    const std::string png(asText(*encodePng(quadrants(16, 16))));
    for (const std::string& file : {jpegOf(quadrants(64, 64)), png, GIF}) {
        EXPECT_TRUE(decodeImage(asBytes(file + "and a film")));
        // The last bytes are left out of the loop because a file that lacks no more than its end
        // marker may still be accepted, as a later test demands for JPEG.
        for (std::size_t length = 0; length + 4 < file.size(); length += 7) {
            EXPECT_FALSE(decodeImage(asBytes(file).first(length))) << file.substr(1, 3) << " " << length;
        }
    }
    EXPECT_EQ(sketchOf(*decodeImage(asBytes(GIF))), Sketch{"RB"});
}

/// Squares of 8 pixels in colours that change from one to the next, so that every block has bytes of its own.
BitmapData tiles(int width, int height) {
    // The tile at (8, 0) gets 7919 × 8 = 63352, or 0xFF00F778. At the 96 × 80 used here the sums
    // stay below 2^24, so they fill the colour bits alone; the alpha is set in any case.
    BitmapData picture = *BitmapData::opaque(width, height);
    for (int y = 0; y < height; y += 8) {
        for (int x = 0; x < width; x += 8)
            picture.fillRect({double(x), double(y), 8, 8}, Argb(0xFF000000 | (x * 7919 + y * 104729)));
    }
    return picture;
}

std::string progressiveJpegOf(const BitmapData& picture) {
    // The picture goes through a baseline JPEG first, so the progressive file holds an already
    // lossy version of it. Tests must compare with a decoding of this file, not with the bitmap
    // passed in.
    const std::string baseline = jpegOf(picture);
    QImage image = QImage::fromData(reinterpret_cast<const uchar*>(baseline.data()), int(baseline.size()));
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, "jpeg");
    writer.setProgressiveScanWrite(true);
    writer.write(image);
    return buffer.data().toStdString();
}

/// A sequential JPEG that gives each of its three components a scan of its own.
std::string scanPerComponentJpegOf(const BitmapData& picture) {
    jpeg_compress_struct info{};
    jpeg_error_mgr errors{};
    info.err = jpeg_std_error(&errors);
    jpeg_create_compress(&info);
    unsigned char* written = nullptr;
    unsigned long size = 0;
    // Given a null buffer, libjpeg allocates one itself and enlarges it as needed. `written` and
    // `size` are dependable only after jpeg_finish_compress, and the buffer is the caller's to
    // free.
    jpeg_mem_dest(&info, &written, &size);
    info.image_width = JDIMENSION(picture.width());
    info.image_height = JDIMENSION(picture.height());
    info.input_components = 3;
    info.in_color_space = JCS_RGB;
    // Reads in_color_space, so that must be set before; it also resets scan_info, so the scans
    // must be set after.
    jpeg_set_defaults(&info);
    // Each entry is one component with coefficients 0 to 63 at full precision, which keeps the
    // file sequential. libjpeg holds on to the pointer, so the array has to live until compression
    // is finished.
    const std::array<jpeg_scan_info, 3> scans{{{1, {0}, 0, 63, 0, 0}, {1, {1}, 0, 63, 0, 0}, {1, {2}, 0, 63, 0, 0}}};
    info.scan_info = scans.data();
    info.num_scans = int(scans.size());
    jpeg_start_compress(&info, TRUE);
    std::vector<JSAMPLE> row(std::size_t(picture.width()) * 3);
    for (int y = 0; y < picture.height(); ++y) {
        for (int x = 0; x < picture.width(); ++x) {
            const Argb pixel = picture.pixel(x, y);
            // Shifts by 16, 8 and 0 pick red, green and blue; the cast drops the higher bits.
            for (int channel = 0; channel < 3; ++channel) row[x * 3 + channel] = JSAMPLE(pixel >> (16 - 8 * channel));
        }
        JSAMPROW rows = row.data();
        jpeg_write_scanlines(&info, &rows, 1);
    }
    jpeg_finish_compress(&info);
    std::string file(reinterpret_cast<const char*>(written), size);
    jpeg_destroy_compress(&info);
    // jpeg_destroy_compress leaves the output buffer alone, and it came from malloc, hence free.
    std::free(written);
    return file;
}

bool samePixels(const BitmapData& one, const BitmapData& other) {
    // Sizes are compared first because the loops run over the sides of `one` and would reach
    // outside a smaller `other`.
    if (one.size() != other.size()) return false;
    for (int y = 0; y < one.height(); ++y) {
        for (int x = 0; x < one.width(); ++x) {
            if (one.pixel(x, y) != other.pixel(x, y)) return false;
        }
    }
    return true;
}

TEST(Codecs, AJpegThatLacksOnlyItsEndMarkerIsTakenButOneThatLacksDataIsNot) {
    const std::string progressive = progressiveJpegOf(tiles(96, 80));
    // Makes sure that the writer honoured the progressive setting: FF C2 begins a progressive
    // frame. Without this the second half of the test could silently repeat the first.
    ASSERT_NE(progressive.find("\xFF\xC2"), std::string::npos);
    for (const std::string& whole : {jpegOf(tiles(96, 80)), progressive}) {
        const BitmapData picture = *decodeImage(asBytes(whole));
        ASSERT_TRUE(whole.ends_with("\xFF\xD9"));
        // One missing byte leaves half of the end marker FF D9, two leave none of it; the picture
        // data is whole either way.
        for (const std::size_t missing : {1, 2}) {
            const auto cut = decodeImage(asBytes(whole).first(whole.size() - missing));
            ASSERT_TRUE(cut) << cut.error().message;
            EXPECT_TRUE(samePixels(*cut, picture));
        }
        // Twelve bytes are the end marker and ten bytes of the last scan, so some blocks have no
        // data.
        EXPECT_FALSE(decodeImage(asBytes(whole).first(whole.size() - 12)));
    }
    // Stopped before its last scan, a progressive picture has every block but not all of each, and a sequential one
    // of a scan for each component lacks a component.
    const std::string scanPerComponent = scanPerComponentJpegOf(tiles(96, 80));
    // Shows that a file with a scan for each component is accepted when all three are there, so
    // the refusal below is due to the missing one.
    ASSERT_TRUE(decodeImage(asBytes(scanPerComponent).first(scanPerComponent.size() - 2)));
    for (const std::string& whole : {progressive, scanPerComponent}) {
        // FF DA starts a scan. Within the compressed data an FF byte is followed by a zero or a
        // restart marker, so the last match is the header of the last scan.
        EXPECT_FALSE(decodeImage(asBytes(whole).first(whole.rfind("\xFF\xDA"))));
    }
}

std::string bigEndian(std::uint32_t value) {
    return {char(value >> 24), char(value >> 16), char(value >> 8), char(value)};
}

// Length, type, body, checksum. The checksum runs over the type, which must have four letters, and
// the body, but not the length. An empty body works because a string's data() is not null; given
// null, crc32 would start afresh and lose the type.
std::string pngChunk(const std::string& type, const std::string& body) {
    const auto bytes = [](const std::string& text) { return reinterpret_cast<const Bytef*>(text.data()); };
    const uLong checksum = crc32(crc32(0, bytes(type), 4), bytes(body), uInt(body.size()));
    return bigEndian(std::uint32_t(body.size())) + type + body + bigEndian(std::uint32_t(checksum));
}

// dataSize is set apart from the other fields so that a test can make it disagree with them. Each
// row takes one filter byte and its pixels rounded up to whole bytes: 16 × 2 in RGBA is 2 × (1 +
// 64) = 130, and 3 × 5 at 1 bit is 5 × (1 + 1) = 10.
struct PngLayout {
    std::uint32_t width, height;
    char depth, colourType;
    bool interlaced;
    std::size_t dataSize;  ///< What inflating the picture data gives, filter bytes included.
};

/// Black rows, as much picture data as the layout says, compressed as a stream.
std::string packedRows(const PngLayout& layout) {
    const std::string rows(layout.dataSize, '\0');
    // compress needs room for the worst case up front and reports through packedSize how much it
    // used; the rest is cut off below.
    std::string packed(compressBound(uLong(rows.size())), '\0');
    uLongf packedSize = packed.size();
    compress(reinterpret_cast<Bytef*>(packed.data()), &packedSize, reinterpret_cast<const Bytef*>(rows.data()),
             uLong(rows.size()));
    packed.resize(packedSize);
    return packed;
}

/// The picture, its data cut into chunks of `chunk` bytes.
std::string pngFrom(const PngLayout& layout, const std::string& packed, std::size_t chunk = std::string::npos) {
    // The two zeros are the compression and filter methods, the one value each that PNG defines.
    const std::string header = bigEndian(layout.width) + bigEndian(layout.height) + layout.depth + layout.colourType +
                               "\0\0"s + char(layout.interlaced);
    std::string data;
    // With the default chunk the first substr takes everything and `at` becomes npos, which ends
    // the loop after a single IDAT.
    for (std::size_t at = 0; at < packed.size(); at += chunk) data += pngChunk("IDAT", packed.substr(at, chunk));
    return "\x89PNG\r\n\x1A\n"s + pngChunk("IHDR", header) + data + pngChunk("IEND", "");
}

/// A black picture, with as much picture data as the layout says, whatever the header needs.
std::string pngOf(const PngLayout& layout) {
    return pngFrom(layout, packedRows(layout));
}

// Interlaced sizes add up over seven passes, and a pass without pixels has no filter bytes either.
// For 3 × 5 grey the passes take 2, 0, 2, 4, 3, 6 and 8 bytes, 25 in all.
TEST(Codecs, APngWhosePictureDataEndsTooSoonIsDamaged) {
    // Grey, grey of 1 bit, RGB of 16 bits and RGBA; plain and interlaced, where a pass may be empty.
    const PngLayout layouts[] = {
        {1, 1, 8, 0, false, 2},    {3, 5, 1, 0, false, 10},  {9, 9, 16, 2, false, 9 * 55},
        {16, 2, 8, 6, false, 130}, {1, 1, 8, 0, true, 2},    {3, 5, 8, 0, true, 25},
        {9, 9, 1, 0, true, 42},    {16, 2, 8, 6, true, 133}, {2, 1, 16, 2, true, 14},
    };
    for (const PngLayout& layout : layouts) {
        SCOPED_TRACE(::testing::Message()
                     << layout.width << "x" << layout.height << " " << int(layout.depth) << " " << layout.interlaced);
        const auto whole = decodeImage(asBytes(pngOf(layout)));
        ASSERT_TRUE(whole) << whole.error().message;
        EXPECT_EQ(whole->size(), (Size{double(layout.width), double(layout.height)}));
        PngLayout cut = layout;
        // The stream is still complete, with a matching checksum, but inflates to one byte less
        // than the header needs. So the decoder has to count what comes out, as zlib reports no
        // error.
        --cut.dataSize;
        EXPECT_EQ(decodeImage(asBytes(pngOf(cut))).error().code, ErrorCode::Invalid);
    }
}

TEST(Codecs, APngsDataStreamIsReadWhereverItsChunksCutItAndAStreamOfAnotherKindIsDamaged) {
    const PngLayout layout{16, 2, 8, 6, false, 130};
    const std::string packed = packedRows(layout);
    for (const std::size_t chunk : {1, 2, 3, 40}) {
        EXPECT_TRUE(decodeImage(asBytes(pngFrom(layout, packed, chunk)))) << chunk << " bytes a chunk";
    }
    const auto withHeader = [&](int method, int flags) {
        // The two header bytes, read as one number, must be a multiple of 31. 0x7800 leaves 30, so
        // 1 is added, giving 0x7801. At most 31 is added, which never carries out of the
        // dictionary bit: 0x20 becomes 0x3F.
        flags += 31 - (method << 8 | flags) % 31;  // so that the header checks
        std::string other = packed;
        other[0] = char(method);
        other[1] = char(flags);
        // One byte a chunk puts the two header bytes into different chunks, so the check has to
        // work across the boundary.
        return decodeImage(asBytes(pngFrom(layout, other, 1)));
    };
    EXPECT_TRUE(withHeader(0x78, 0x00));
    // Another method, too large a window, a preset dictionary.
    for (const auto& [method, flags] : {std::pair{0x77, 0x00}, {0x88, 0x00}, {0x78, 0x20}}) {
        // The low half of the method byte must be 8, and the high half plus 8 is the window's
        // bits: 0x77 names method 7, 0x88 a window of 16 bits where 15 is the most.
        EXPECT_EQ(withHeader(method, flags).error().code, ErrorCode::Invalid) << method << " " << flags;
    }
}

TEST(Codecs, OtherFormatsAndHostileSizesAreRefused) {
    const std::string svg =
        "<svg xmlns='http://www.w3.org/2000/svg' width='9' height='9'><rect width='9' height='9'/></svg>";
    for (const std::string& file : {svg, "\x89PNG\r\n\x1A\n" + svg, "P1 1 1 0\n"s}) {
        // The right signature is not enough: SVG behind PNG's eight bytes is refused too.
        EXPECT_EQ(decodeImage(asBytes(file)).error().code, ErrorCode::Invalid);
    }
    // Each claims a size that would take gigabytes, in a few bytes.
    std::string jpeg = jpegOf(quadrants(16, 16));
    // Height and width follow the marker, the length and the precision, 2 + 2 + 1 bytes. Both
    // become 0xF000, or 61440.
    jpeg.replace(jpeg.find("\xFF\xC0") + 5, 4, "\xF0\0\xF0\0"s);
    std::string gif = GIF;
    // The size stands twice in a GIF: for the screen, after the six bytes of the signature, and
    // for the frame, after the comma and four bytes of position. Both are raised so that neither
    // contradicts the other.
    gif.replace(6, 4, "\xFF\xFF\xFF\xFF"s).replace(gif.find(',') + 5, 4, "\xFF\xFF\xFF\xFF"s);
    const std::string png = pngOf({100'000, 100'000, 8, 6, false, 100});
    for (const std::string& bomb : {jpeg, gif, png}) {
        EXPECT_EQ(decodeImage(asBytes(bomb)).error().code, ErrorCode::TooLarge) << bomb.substr(0, 4);
    }
}

TEST(Codecs, APictureOfManyScansDecodesAndOneOfTooManyIsRefusedFromItsHeader) {
    // 100 scans are the most that a file may have; 101 are refused below, even for this small
    // picture.
    for (const auto& [scans, repeated] : {std::pair{1, false}, {20, false}, {100, false}, {20, true}}) {
        const auto picture = decodeImage(asBytes(progressiveJpeg(160, 96, scans, repeated)));
        ASSERT_TRUE(picture) << scans << ": " << picture.error().message;
        EXPECT_EQ(picture->size(), (Size{160, 96}));
    }
    EXPECT_EQ(decodeImage(asBytes(progressiveJpeg(160, 96, 101))).error().code, ErrorCode::Invalid);
    // Each scan is a pass over the blocks of its components, whatever few bytes it takes: 99 scans of 4000 × 4000,
    // which zip into a few kilobytes, would be seconds of work.
    for (const bool repeated : {false, true}) {
        // 99 scans pass the limit on their number, so it is scans and size together that are
        // refused. storedImageSize must give the same answer, although it is asked only for the
        // size.
        const std::string bomb = progressiveJpeg(4000, 4000, 99, repeated);
        EXPECT_EQ(decodeImage(asBytes(bomb)).error().code, ErrorCode::TooLarge);
        EXPECT_EQ(storedImageSize(asBytes(bomb)).error().code, ErrorCode::TooLarge);
    }
    // The same size in two scans decodes, so 4000 × 4000 alone is not the reason for the refusals
    // above.
    EXPECT_EQ(decodeImage(asBytes(progressiveJpeg(4000, 4000, 2)))->size(), (Size{4000, 4000}));
    // In two scans, but held until the last: 486 MB of coefficients, under any account or none.
    EXPECT_EQ(decodeImage(asBytes(progressiveJpeg(9000, 9000, 2))).error().code, ErrorCode::TooLarge);
}

TEST(Codecs, WhatAJpegOfManyScansHoldsWhileItDecodesIsChargedBeforeAnyOfItIsTaken) {
    // Three components of 2000 × 2000 coefficients are 24 MB, held until the last scan; the picture is 16 MB.
    const std::string jpeg = progressiveJpeg(2000, 2000, 4);
    // 30 MiB would hold either the coefficients or the picture but not both, 40 MB together. The
    // refusal therefore shows that both are counted before decoding starts.
    const auto account = Account::make({.memory = 30 << 20, .work = 10 * Account::Allowance::SECOND});
    const Charging charging(account);
    EXPECT_THROW((void)decodeImage(asBytes(jpeg)), AccountExceeded);
    EXPECT_EQ(account->workDone(), 0) << "refused before it decoded";
    EXPECT_EQ(account->memoryHeld(), 0);

    account->begin({.memory = 60 << 20, .work = 10 * Account::Allowance::SECOND});
    const BitmapData picture = *decodeImage(asBytes(jpeg));
    EXPECT_GT(account->workDone(), 0);
    // `picture` must still be alive here, as its 16 MB are what the account holds.
    EXPECT_EQ(account->memoryHeld(), 2000 * 2000 * 4) << "only the picture is held once it is made";
}

TEST(Codecs, TheAccountStopsADecodingMidWay) {
    // Each charge that is held against the allowance looks at the account's time too: a decoding that charges as it
    // goes is stopped at whichever charge finds the allowance spent.
    const std::string jpeg = progressiveJpeg(2000, 2000, 20);
    const auto account = Account::make({.memory = 200 << 20, .work = 10 * Account::Allowance::SECOND});
    const Charging charging(account);
    // As used here, the argument is the number of the charge that shall fail, 0 for none, and the
    // result is how many charges were made since the call before. This decoding runs unhindered to
    // count them.
    failNthCharge(0);
    ASSERT_TRUE(decodeImage(asBytes(jpeg)));
    const std::int64_t whole = failNthCharge(5);
    // More charges than there are scans means that the fifth falls well before the end.
    EXPECT_GT(whole, 20);
    EXPECT_THROW((void)decodeImage(asBytes(jpeg)), AccountExceeded);
    // Exactly five charges: the decoding made no further one after the failure.
    EXPECT_EQ(failNthCharge(0), 5);
    account->begin({.memory = 200 << 20, .work = 10 * Account::Allowance::SECOND});
    EXPECT_EQ(account->memoryHeld(), 0) << "what the stopped decoding held is given back";
}

TEST(Codecs, AWorkersDecodingStopsMidWayOnceNobodyWaitsForIt) {
    expectAbandonedDecodingToStopMidWay(progressiveJpeg(4000, 4000, 40));
}

TEST(Codecs, AWorkerAnswersLaterWithThePictureOrTheError) {
    TestRuntime run;
    // Hands `done` to the overload with a callback and waits until it is called, so success and
    // failure can be checked like a returned value.
    const auto decode = [&](const std::string& file) {
        return run.await<Result<BitmapData>>([&](auto done) { decodeImage(toBytes(file), done); });
    };
    EXPECT_EQ(sketchOf(*decode(GIF)), Sketch{"RB"});
    EXPECT_FALSE(decode("nothing"));
}

TEST(Codecs, AWorkerEncodesThePixelsAsTheyWereWhenAsked) {
    TestRuntime run;
    BitmapData picture = *BitmapData::opaque(64, 32, 0xFF2060A0);
    const auto encoded = run.await<Result<Bytes>>([&](auto done) {
        encodeJpeg(picture, 90, done);
        // White is painted and the bitmap disposed of right after the request, while the encoding
        // may still be to come. If the worker read the live bitmap, it would find white or
        // nothing.
        picture.fillRect(picture.rect(), 0xFFFFFFFF);
        picture.dispose();
    });
    ASSERT_TRUE(encoded);
    const BitmapData decoded = *decodeImage(*encoded);
    ASSERT_EQ(decoded.size(), (Size{64, 32}));
    const Color middle = decoded.pixel(32, 16);
    // Red and blue are far from the 0xFF of the later white, so 6 levels of JPEG loss cannot hide
    // a wrong picture.
    EXPECT_NEAR(int((middle >> 16) & 0xFF), 0x20, 6);
    EXPECT_NEAR(int(middle & 0xFF), 0xA0, 6);
}

}  // namespace
}  // namespace varnelt::test
