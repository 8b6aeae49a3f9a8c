/*
 * Writes PNGs in memory with libpng and checks what decodeImage makes of them. A row callback
 * fills each picture with repeatable noise or smooth gradients, and the decoded pixels are held
 * against Qt's own reader or against means worked out from the gradient. Other tests decode under
 * an Account, whose allowances can stop the work, or patch the finished file's bytes to reach a
 * refusal. Those patches rely on the fixed layout of a PNG: eight bytes of signature, then chunks
 * of length, type, data and checksum.
 */
#include <png.h>
#include <zlib.h>

#include <QBuffer>
#include <QColorSpace>
#include <QImage>
#include <QImageReader>
#include <functional>
#include <random>
#include <thread>
#include <vector>

#include "platform/core/account.h"
#include "platform/core/bounds.h"
#include "platform/image/abandoned_decoding.h"
#include "platform/image/bitmap_access.h"
#include "platform/image/codecs.h"
#include "support/test_runtime.h"

namespace varnelt::test {
namespace {

using namespace std::string_literals;

/// What a PNG written by libpng holds besides its pixels.
struct PngKind {
    int colourType = PNG_COLOR_TYPE_RGB;
    int depth = 8;
    bool interlaced = false;
    /// Of a palette, the opacity of each entry; of grey or colour, a sample that is transparent, the same in each
    /// channel. Empty for none.
    std::vector<png_byte> transparency;
    double gamma = 0;
    bool srgb = false;
    QByteArray profile;
    /// A private chunk of so many bytes before the picture data.
    std::size_t padding = 0;
};

int channelsOf(int colourType) {
    switch (colourType) {
        case PNG_COLOR_TYPE_GRAY:
        case PNG_COLOR_TYPE_PALETTE: return 1;
        case PNG_COLOR_TYPE_GRAY_ALPHA: return 2;
        case PNG_COLOR_TYPE_RGB: return 3;
    }
    return 4;
}

/// A PNG of `kind`, written by libpng, each row's bytes given by `row` (samples big-endian, as stored).
std::string writePng(const PngKind& kind, std::uint32_t width, std::uint32_t height,
                     const std::function<void(std::uint32_t y, png_bytep row)>& row) {
    std::string file;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    png_set_write_fn(
        png, &file,
        [](png_structp png, png_bytep bytes, std::size_t size) {
            static_cast<std::string*>(png_get_io_ptr(png))->append(reinterpret_cast<const char*>(bytes), size);
        },
        nullptr);
    png_set_compression_level(png, 1);
    png_set_filter(png, PNG_FILTER_TYPE_BASE, PNG_FILTER_NONE);
    png_set_IHDR(png, info, width, height, kind.depth, kind.colourType,
                 kind.interlaced ? PNG_INTERLACE_ADAM7 : PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                 PNG_FILTER_TYPE_DEFAULT);
    std::vector<png_color> palette;
    if (kind.colourType == PNG_COLOR_TYPE_PALETTE) {
        // One entry for each index that the depth can express, 2 for one bit and 256 for eight, so
        // that no noise byte points past the palette. The casts wrap: entry 7 has red 7 * 37 =
        // 259, stored as 3.
        for (int i = 0; i < 1 << kind.depth; ++i) {
            palette.push_back({png_byte(i * 37), png_byte(255 - i * 11), png_byte(i * 5 + 3)});
        }
        png_set_PLTE(png, info, palette.data(), int(palette.size()));
    }
    if (!kind.transparency.empty()) {
        if (kind.colourType == PNG_COLOR_TYPE_PALETTE) {
            png_set_tRNS(png, info, kind.transparency.data(), int(kind.transparency.size()), nullptr);
        } else {
            const png_uint_16 sample = kind.transparency.front();
            png_color_16 colour{0, sample, sample, sample, sample};
            png_set_tRNS(png, info, nullptr, 1, &colour);
        }
    }
    if (kind.gamma > 0) png_set_gAMA(png, info, kind.gamma);
    if (kind.srgb) png_set_sRGB(png, info, PNG_sRGB_INTENT_PERCEPTUAL);
    if (!kind.profile.isEmpty()) {
        png_set_iCCP(png, info, "profile", 0, reinterpret_cast<png_const_bytep>(kind.profile.constData()),
                     png_uint_32(kind.profile.size()));
    }
    std::vector<png_byte> padding(kind.padding, 0x5A);
    png_unknown_chunk chunk{};
    if (kind.padding > 0) {
        // Five bytes take in the terminating zero. The small first letter marks the chunk as
        // ancillary, which lets a decoder skip it, and the small second one as private.
        std::memcpy(chunk.name, "prVt", 5);
        chunk.data = padding.data();
        chunk.size = padding.size();
        chunk.location = PNG_HAVE_PLTE;
        png_set_keep_unknown_chunks(png, PNG_HANDLE_CHUNK_ALWAYS, nullptr, 0);
        png_set_unknown_chunks(png, info, &chunk, 1);
    }
    png_write_info(png, info);
    // Rounded up to whole bytes: 37 pixels of one-bit grey take (37 + 7) / 8 = 5 bytes, with three
    // bits left over.
    const std::size_t rowBytes = (std::size_t(width) * channelsOf(kind.colourType) * kind.depth + 7) / 8;
    std::vector<png_byte> bytes(rowBytes);
    // An Adam7 picture takes seven passes, and libpng is given every full row in each, picking out
    // the pixels itself. So `row` runs up to seven times for the same y and must give the same
    // bytes each time.
    for (int pass = 0, passes = png_set_interlace_handling(png); pass < passes; ++pass) {
        for (std::uint32_t y = 0; y < height; ++y) {
            row(y, bytes.data());
            png_write_row(png, bytes.data());
        }
    }
    png_write_end(png, info);
    png_destroy_write_struct(&png, &info);
    return file;
}

/// Samples of every value, in no order: any bytes are samples of grey or colour, and indices of a full palette.
std::string noisyPng(const PngKind& kind, std::uint32_t width, std::uint32_t height) {
    return writePng(kind, width, height, [&](std::uint32_t y, png_bytep row) {
        // Seeding by the row repeats the same noise whenever a row is asked for, as the passes of
        // an interlaced picture need. Counting starts at 1 since this generator turns a seed of 0
        // into 1, which would make the first two rows alike.
        std::minstd_rand random(y + 1);
        const std::size_t rowBytes = (std::size_t(width) * channelsOf(kind.colourType) * kind.depth + 7) / 8;
        for (std::size_t i = 0; i < rowBytes; ++i) row[i] = png_byte(random() >> 7);
        // The transparent sample, somewhere in each row, and opaque pixels beside the translucent ones.
        if (!kind.transparency.empty() && kind.colourType != PNG_COLOR_TYPE_PALETTE) {
            // Eight bytes hold at least one whole pixel even of 16-bit colour, where a pixel takes
            // six; a shorter row is filled completely. At 16 bits the fill is zero whatever the
            // transparent sample, so such a kind has to use {0}.
            std::fill(row, row + std::min<std::size_t>(rowBytes, 8), kind.depth == 16 ? 0 : kind.transparency.front());
        }
    });
}

/// As Qt's own reader decodes it, in the format that a picture keeps.
QImage asQtReadsIt(const std::string& file) {
    // Shares the string's memory without copying, so `file` has to outlive the reading.
    QByteArray bytes = QByteArray::fromRawData(file.data(), qsizetype(file.size()));
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer, "png");
    const QImage image = reader.read();
    return image.convertToFormat(image.hasAlphaChannel() ? QImage::Format_ARGB32_Premultiplied : QImage::Format_RGB32);
}

TEST(PngDecoding, EveryKindOfPictureArrivesAsQtsReaderGaveIt) {
    const QByteArray profile = QColorSpace(QColorSpace::DisplayP3).iccProfile();
    // Shorter than the palettes it is used with: by PNG's rule the entries past the fifth are
    // opaque, so clear, translucent and opaque colours mix.
    const std::vector<png_byte> someTransparent{0, 40, 255, 128, 7};
    const std::pair<const char*, PngKind> kinds[] = {
        {"grey 1", {.colourType = PNG_COLOR_TYPE_GRAY, .depth = 1}},
        {"grey 2", {.colourType = PNG_COLOR_TYPE_GRAY, .depth = 2}},
        {"grey 4", {.colourType = PNG_COLOR_TYPE_GRAY, .depth = 4}},
        {"grey 8", {.colourType = PNG_COLOR_TYPE_GRAY}},
        {"grey 16", {.colourType = PNG_COLOR_TYPE_GRAY, .depth = 16}},
        {"grey 8, a transparent grey", {.colourType = PNG_COLOR_TYPE_GRAY, .transparency = {77}}},
        {"grey 16, a transparent grey", {.colourType = PNG_COLOR_TYPE_GRAY, .depth = 16, .transparency = {0}}},
        {"grey and alpha 8", {.colourType = PNG_COLOR_TYPE_GRAY_ALPHA}},
        {"grey and alpha 16", {.colourType = PNG_COLOR_TYPE_GRAY_ALPHA, .depth = 16}},
        {"colour 8", {}},
        {"colour 16", {.depth = 16}},
        {"colour 8, a transparent colour", {.transparency = {77}}},
        {"colour and alpha 8", {.colourType = PNG_COLOR_TYPE_RGB_ALPHA}},
        {"colour and alpha 16", {.colourType = PNG_COLOR_TYPE_RGB_ALPHA, .depth = 16}},
        {"palette 1", {.colourType = PNG_COLOR_TYPE_PALETTE, .depth = 1}},
        {"palette 2", {.colourType = PNG_COLOR_TYPE_PALETTE, .depth = 2}},
        {"palette 4", {.colourType = PNG_COLOR_TYPE_PALETTE, .depth = 4}},
        {"palette 8", {.colourType = PNG_COLOR_TYPE_PALETTE}},
        {"palette, some transparent", {.colourType = PNG_COLOR_TYPE_PALETTE, .transparency = someTransparent}},
        {"palette, transparency all opaque", {.colourType = PNG_COLOR_TYPE_PALETTE, .transparency = {255, 255}}},
        {"interlaced grey 1", {.colourType = PNG_COLOR_TYPE_GRAY, .depth = 1, .interlaced = true}},
        {"interlaced colour 8", {.interlaced = true}},
        {"interlaced colour and alpha 8", {.colourType = PNG_COLOR_TYPE_RGB_ALPHA, .interlaced = true}},
        {"interlaced colour and alpha 16", {.colourType = PNG_COLOR_TYPE_RGB_ALPHA, .depth = 16, .interlaced = true}},
        {"interlaced palette, some transparent",
         {.colourType = PNG_COLOR_TYPE_PALETTE, .depth = 4, .interlaced = true, .transparency = someTransparent}},
        {"gamma 1/2.2", {.gamma = 1 / 2.2}},
        {"gamma 1", {.colourType = PNG_COLOR_TYPE_RGB_ALPHA, .gamma = 1}},
        {"sRGB", {.srgb = true}},
        {"a profile", {.profile = profile}},
        {"a profile and gamma", {.gamma = 1 / 1.8, .profile = profile}},
        {"a private chunk", {.padding = 1 << 20}},
    };
    for (const auto& [name, kind] : kinds) {
        SCOPED_TRACE(name);
        // Sides that leave some of Adam7's passes short, one of them empty in the smallest.
        for (const auto& [width, height] : {std::pair{37u, 23u}, {1u, 3u}}) {
            const std::string file = noisyPng(kind, width, height);
            const QImage expected = asQtReadsIt(file);
            ASSERT_FALSE(expected.isNull());
            const Result<BitmapData> decoded = decodeImage(asBytes(file));
            ASSERT_TRUE(decoded) << decoded.error().message;
            const QImage& image = BitmapAccess::read(*decoded);
            // QImage's equality also fails on a different format, so checking the format by itself
            // tells that case from wrong pixels.
            EXPECT_EQ(image.format(), expected.format());
            EXPECT_TRUE(image == expected) << width << "x" << height;
            EXPECT_EQ(image.colorSpace(), expected.colorSpace());
        }
    }
}

TEST(PngDecoding, SixteenBitColourWithATransparentColourArrivesAsIfItsAlphaWereStored) {
    // Qt's reader gives this one's samples out of place, so it is compared with the same picture with its alpha stored.
    constexpr std::uint32_t WIDTH = 37, HEIGHT = 23;
    for (const bool interlaced : {false, true}) {
        SCOPED_TRACE(interlaced);
        const PngKind transparent{.depth = 16, .interlaced = interlaced, .transparency = {0}};
        const PngKind alpha{.colourType = PNG_COLOR_TYPE_RGB_ALPHA, .depth = 16, .interlaced = interlaced};
        const std::string file = noisyPng(transparent, WIDTH, HEIGHT);
        // Repeats noisyPng's row byte for byte: same seed, same shift, same eight zero bytes at
        // the start of 37 * 6 = 222. A change to either generator has to be made in both, or the
        // two pictures stop matching.
        const std::string stored = writePng(alpha, WIDTH, HEIGHT, [&](std::uint32_t y, png_bytep row) {
            std::vector<png_byte> colour(WIDTH * 6);
            std::minstd_rand random(y + 1);
            for (png_byte& byte : colour) byte = png_byte(random() >> 7);
            std::fill_n(colour.begin(), 8, 0);
            for (std::uint32_t x = 0; x < WIDTH; ++x, row += 8) {
                const png_byte* sample = &colour[x * 6];
                std::copy_n(sample, 6, row);
                // The transparent colour matches just when all three samples do. The eight zeroes
                // clear pixel 0 but cover no more than the red of pixel 1, which stays opaque
                // unless its noise happens to be zero too.
                const bool clear = std::all_of(sample, sample + 6, [](png_byte byte) { return byte == 0; });
                row[6] = row[7] = clear ? 0 : 0xFF;
            }
        });
        const Result<BitmapData> decoded = decodeImage(asBytes(file));
        ASSERT_TRUE(decoded) << decoded.error().message;
        EXPECT_TRUE(BitmapAccess::read(*decoded) == asQtReadsIt(stored));
        // This check doesn't depend on Qt's reader: pixel 0 was filled with the transparent
        // colour, so alpha and colour must both be zero.
        EXPECT_EQ(decoded->pixel(0, 0), 0u);
    }
}

/// Smooth colours and alpha across the whole picture, as straight ARGB.
QRgb smoothAt(std::uint32_t x, std::uint32_t y) {
    // Alpha runs from 56 to 255, so no pixel is wholly clear. At (800, 400) the result is red 20,
    // green 20, blue 24 and alpha 255 - (22 + 23) = 210.
    return qRgba(int(x / 40 % 256), int(y / 20 % 256), int((x + y) / 50 % 256), int(255 - (x / 35 + y / 17) % 200));
}

std::string smoothPng(std::uint32_t width, std::uint32_t height, bool interlaced) {
    const PngKind kind{.colourType = PNG_COLOR_TYPE_RGB_ALPHA, .interlaced = interlaced};
    return writePng(kind, width, height, [&](std::uint32_t y, png_bytep row) {
        for (std::uint32_t x = 0; x < width; ++x, row += 4) {
            const QRgb pixel = smoothAt(x, y);
            row[0] = png_byte(qRed(pixel));
            row[1] = png_byte(qGreen(pixel));
            row[2] = png_byte(qBlue(pixel));
            row[3] = png_byte(qAlpha(pixel));
        }
    });
}

TEST(PngDecoding, APictureTooLargeToHoldArrivesHalvedEachPixelTheMeanOfThoseItCovers) {
    // Past 32 million pixels, so halved once, to 4001 × 2001: the last column and row each cover one stored one.
    constexpr std::uint32_t WIDTH = 8001, HEIGHT = 4001;
    for (const bool interlaced : {false, true}) {
        SCOPED_TRACE(interlaced);
        const std::string file = smoothPng(WIDTH, HEIGHT, interlaced);
        const auto account = Account::make({.memory = 200 << 20, .work = 100 * Account::Allowance::SECOND});
        const Charging charging(account);
        const Result<BitmapData> decoded = decodeImage(asBytes(file));
        ASSERT_TRUE(decoded) << decoded.error().message;
        ASSERT_EQ(decoded->size(), (Size{4001, 2001}));
        // That is 32,024,004 bytes, four for each pixel kept; a working buffer still charged after
        // the decoding would show here as an excess.
        EXPECT_EQ(account->memoryHeld(), 4001 * 2001 * 4) << "only the picture is held once it is made";
        const QImage& image = BitmapAccess::read(*decoded);
        EXPECT_EQ(image.format(), QImage::Format_ARGB32_Premultiplied);
        for (const auto& [x, y] : {std::pair{0u, 0u}, {1234u, 567u}, {4000u, 1000u}, {2000u, 2000u}, {4000u, 2000u}}) {
            int sums[4] = {}, count = 0;
            // The min clips the block at the picture's edge. For (4000, 2000) just column 8000 and
            // row 4000 remain, so count is 1; for (4000, 1000) it is 2, and away from the edges it
            // is 4.
            for (std::uint32_t down = 2 * y; down < std::min(HEIGHT, 2 * y + 2); ++down) {
                for (std::uint32_t across = 2 * x; across < std::min(WIDTH, 2 * x + 2); ++across, ++count) {
                    // The mean is taken of premultiplied values, as the decoded picture holds
                    // them; a mean of straight colours would weigh faint pixels as much as opaque
                    // ones.
                    const QRgb pixel = qPremultiply(smoothAt(across, down));
                    sums[0] += qRed(pixel), sums[1] += qGreen(pixel), sums[2] += qBlue(pixel), sums[3] += qAlpha(pixel);
                }
            }
            const QRgb found = image.pixel(int(x), int(y));
            const int components[] = {qRed(found), qGreen(found), qBlue(found), qAlpha(found)};
            // The mean may be a fraction, such as 10.25, so a tolerance of one accepts it rounded
            // either way.
            for (int i = 0; i < 4; ++i) EXPECT_NEAR(components[i], double(sums[i]) / count, 1) << x << "," << y;
        }
    }
}

std::string interlacedPng(std::uint32_t side) {
    return smoothPng(side, side, true);
}

TEST(PngDecoding, TheAccountStopsAnInterlacedDecodingMidWayAndGetsBackWhatItHeld) {
    const std::string png = interlacedPng(2000);
    const auto account = Account::make({.memory = 200 << 20, .work = 10 * Account::Allowance::SECOND});
    const Charging charging(account);
    // Zero lets every charge through while they are counted, and the next call returns that count.
    // Measuring a whole run first shows that a failure at the fifth charge falls well before the
    // end.
    failNthCharge(0);
    ASSERT_TRUE(decodeImage(asBytes(png)));
    const std::int64_t whole = failNthCharge(5);
    EXPECT_GT(whole, 10) << "the rows are charged as they are decoded";
    EXPECT_THROW((void)decodeImage(asBytes(png)), AccountExceeded);
    EXPECT_EQ(failNthCharge(0), 5);
    account->begin({.memory = 200 << 20, .work = 10 * Account::Allowance::SECOND});
    EXPECT_EQ(account->memoryHeld(), 0) << "what the stopped decoding held is given back";
}

TEST(PngDecoding, AWorkersInterlacedDecodingStopsMidWayOnceNobodyWaitsForIt) {
    expectAbandonedDecodingToStopMidWay(interlacedPng(3000));
}

TEST(PngDecoding, WhatAHeaderPromisesIsRefusedOrChargedBeforeAnyPixelIsTaken) {
    const std::string small = noisyPng({}, 2, 2);
    std::string huge = small;
    // 20,000², past the pixels that a header may claim, with the header's checksum mended.
    huge.replace(16, 8, "\0\0\x4E\x20\0\0\x4E\x20"s);
    // A chunk's checksum covers its type and data but not its length: 4 + 13 = 17 bytes from
    // offset 12, which puts the checksum itself at 29, highest byte first.
    const std::uint32_t checksum = std::uint32_t(crc32(0, reinterpret_cast<const Bytef*>(huge.data() + 12), 17));
    for (int i = 0; i < 4; ++i) huge[29 + i] = char(checksum >> (24 - 8 * i));
    // The allowance is 25,165,824 bytes. The pixels of the 2500² picture take 25,000,000, a little
    // less, so its refusal rests on more being charged than those pixels, and a larger allowance
    // could let it through.
    const auto account = Account::make({.memory = 24 << 20, .work = 10 * Account::Allowance::SECOND});
    const Charging charging(account);
    // A breach of the fixed bounds comes back as an error in the Result, while a breach of the
    // allowance is thrown.
    EXPECT_EQ(decodeImage(asBytes(huge)).error().code, ErrorCode::TooLarge);
    // Within the bounds, but more than the allowance: refused at its charge, before it is decoded.
    EXPECT_THROW((void)decodeImage(asBytes(interlacedPng(2500))), AccountExceeded);
    EXPECT_EQ(account->workDone(), 0);
    EXPECT_EQ(account->memoryHeld(), 0);
}

TEST(PngDecoding, AChunkThatItReadsPastTheBoundIsRefusedAndAnyOtherSteppedOverHoweverLong) {
    const auto picture = [](std::size_t padding) { return decodeImage(asBytes(noisyPng({.padding = padding}, 9, 9))); };
    EXPECT_TRUE(picture(bounds::PNG_CHUNK_BYTES + 1));
    // A gamma chunk that claims more than the bound, right after the header: refused before its checksum is read.
    std::string png = noisyPng({}, 9, 9);
    const std::size_t length = bounds::PNG_CHUNK_BYTES + 1;
    // The length is big-endian, as PNG stores it. Real bytes back the claim, so the refusal can't
    // be put down to a file that ends early.
    std::string gamma = {char(length >> 24), char(length >> 16 & 0xFF), char(length >> 8 & 0xFF), char(length & 0xFF)};
    gamma += "gAMA" + std::string(length, '\0') + std::string(4, '\0');
    // Skips the signature and the header chunk, which takes 4 + 4 + 13 + 4 = 25 bytes.
    png.insert(8 + 25, gamma);
    EXPECT_EQ(decodeImage(asBytes(png)).error().code, ErrorCode::TooLarge);
}

TEST(PngDecoding, DamagedPictureDataIsDamaged) {
    const std::string png = noisyPng({.interlaced = true}, 64, 64);
    const std::size_t data = png.find("IDAT") + 4;
    std::string checksum = png, stream = png;
    // A byte of the data changed, and the chunk's checksum left as it was, or mended.
    checksum[data + 100] = char(~checksum[data + 100]);
    // Two bytes of zlib header come first, so this byte opens the deflate stream. The low bits of
    // 0xFF read as a last block of type 3, which deflate reserves.
    stream[data + 2] = char(0xFF);  // the inflater's first block, of a kind that has none
    const std::size_t chunkLength = std::size_t(std::uint8_t(png[data - 8])) << 24 |
                                    std::size_t(std::uint8_t(png[data - 7])) << 16 |
                                    std::size_t(std::uint8_t(png[data - 6])) << 8 | std::uint8_t(png[data - 5]);
    // Computed after the change, over type and data together, so that the chunk passes its
    // checksum and the damage is left for the inflater to find.
    const std::uint32_t mended =
        std::uint32_t(crc32(0, reinterpret_cast<const Bytef*>(stream.data() + data - 4), uInt(chunkLength + 4)));
    for (int i = 0; i < 4; ++i) stream[data + chunkLength + i] = char(mended >> (24 - 8 * i));
    for (const std::string& file : {checksum, stream}) {
        EXPECT_EQ(decodeImage(asBytes(file)).error().code, ErrorCode::Invalid);
    }
}

}  // namespace
}  // namespace varnelt::test
