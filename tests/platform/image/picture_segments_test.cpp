/*
 * Checks that pictureAsShown strips a JPEG or PNG to what affects its look, and that storedPixels
 * and StoredPixelsReader find the size in its header. The helpers take a clean encoding and stuff
 * it with metadata, repeated parts and trailing bytes; the tests then compare decoded pixels and
 * exact lengths before and after. Cut and lying inputs check that lengths in the file are not
 * trusted, and the reader is fed the same bytes in pieces of several sizes.
 */
#include "platform/image/picture_segments.h"

// clang-format off: libjpeg's header needs the standard ones before it.
#include <jpeglib.h>

#include <cstdio>
// clang-format on
#include <gmock/gmock.h>
#include <zlib.h>

#include <string>

#include "platform/image/codecs.h"

namespace varnelt {
namespace {

using namespace std::string_literals;

/// A picture whose every pixel differs, so that a scan's bytes hold stuffed markers.
BitmapData noise(int width, int height) {
    BitmapData picture = *BitmapData::opaque(width, height);
    for (int y = 0; y < height; ++y) {
        // The shift is applied after the multiplication and before the OR, so the product's upper
        // 24 bits become the colour and the alpha stays 0xFF.
        for (int x = 0; x < width; ++x)
            picture.setPixel(x, y, 0xFF000000 | std::uint32_t(x * 73 ^ y * 151) * 2654435761u >> 8);
    }
    return picture;
}

/// A progressive JPEG in many scans, with a restart after every block row.
std::string progressiveJpeg(const BitmapData& picture) {
    jpeg_compress_struct compress{};
    jpeg_error_mgr errors{};
    compress.err = jpeg_std_error(&errors);
    jpeg_create_compress(&compress);
    unsigned char* out = nullptr;
    unsigned long size = 0;
    jpeg_mem_dest(&compress, &out, &size);
    compress.image_width = JDIMENSION(picture.width());
    compress.image_height = JDIMENSION(picture.height());
    compress.input_components = 3;
    compress.in_color_space = JCS_RGB;
    jpeg_set_defaults(&compress);
    // Replaces the single scan of the defaults with a progressive script. It depends on the
    // components that jpeg_set_defaults has chosen, so it has to come after.
    jpeg_simple_progression(&compress);
    // Puts restart markers inside the scans, which code that looks for the end of a scan must not
    // take for one.
    compress.restart_in_rows = 1;
    jpeg_start_compress(&compress, TRUE);
    std::vector<JSAMPLE> row(std::size_t(picture.width()) * 3);
    // jpeg_write_scanlines advances next_scanline, which is what ends this loop.
    while (compress.next_scanline < compress.image_height) {
        for (int x = 0; x < picture.width(); ++x) {
            const Argb pixel = picture.pixel(x, int(compress.next_scanline));
            row[std::size_t(x) * 3] = JSAMPLE(pixel >> 16);
            row[std::size_t(x) * 3 + 1] = JSAMPLE(pixel >> 8);
            row[std::size_t(x) * 3 + 2] = JSAMPLE(pixel);
        }
        JSAMPROW rows[] = {row.data()};
        jpeg_write_scanlines(&compress, rows, 1);
    }
    jpeg_finish_compress(&compress);
    jpeg_destroy_compress(&compress);
    // `out` is still valid after the compressor is destroyed: jpeg_mem_dest allocated it for the
    // caller, who copies and frees it here.
    std::string jpeg(reinterpret_cast<const char*>(out), size);
    std::free(out);
    return jpeg;
}

// The length counts its own two bytes but not the marker: 60,000 bytes of payload give 60,002, or
// EA 62. A payload may have at most 65,533 bytes, or the length no longer fits.
std::string segment(unsigned char marker, const std::string& payload) {
    const std::size_t length = payload.size() + 2;
    return "\xFF"s + char(marker) + char(length >> 8) + char(length & 0xFF) + payload;
}

// Orientation 6, a quarter turn, so a lost or ignored EXIF shows as swapped sides.
const std::string EXIF_TURNED = "Exif\0\0MM\0*\0\0\0\x08\0\x01\x01\x12\0\x03\0\0\0\x01\0\x06\0\0\0\0\0\0"s;

// The number of the part and the count of parts follow the name. The filling depends on the part,
// b for 1 and c for 2, so the two can be told apart.
std::string profilePart(char part, char parts) {
    return "ICC_PROFILE\0"s + part + parts + std::string(100, char('a' + part));
}

/// What a sender pads a JPEG with: application segments of every kind, comments, and bytes past its end.
std::string paddedJpeg(const std::string& jpeg) {
    std::string padding = segment(0xE1, EXIF_TURNED) + segment(0xE2, profilePart(1, 2));
    for (int i = 0; i < 20; ++i) {
        padding += segment(0xED, "Photoshop 3.0\0"s + std::string(60'000, 'p'));
        padding += segment(0xE1, "http://ns.adobe.com/xap/1.0/\0"s + std::string(60'000, 'x'));
        padding += segment(0xFE, std::string(60'000, 'c'));
        padding += segment(0xE7, std::string(60'000, '7'));
        padding += segment(0xE2, profilePart(1, 2));  // the same part again
    }
    padding += segment(0xE2, profilePart(2, 2));
    std::string padded = jpeg;
    // Straight after the start marker, so the EXIF and the profile come before the file's own
    // segments.
    padded.insert(2, padding);
    // Between the scans, and after the end.
    const std::size_t first = padded.find("\xFF\xDA");
    // A baseline file has one scan, and the comment then goes before it; a progressive one gets it
    // between its first two.
    const std::size_t second = padded.find("\xFF\xDA", first + 2);
    padded.insert(second == std::string::npos ? first : second, segment(0xFE, std::string(60'000, 'c')));
    return padded + std::string(1 << 20, '\0');
}

std::string chunk(const std::string& type, const std::string& data) {
    std::string bytes;
    // `shift` must be signed, as the loop ends when it reaches -8.
    for (int shift = 24; shift >= 0; shift -= 8) bytes += char(data.size() >> shift & 0xFF);
    const std::string typed = type + data;
    // The checksum covers type and data, not the length in front of them.
    const auto crc = std::uint32_t(crc32(0, reinterpret_cast<const Bytef*>(typed.data()), uInt(typed.size())));
    bytes += typed;
    for (int shift = 24; shift >= 0; shift -= 8) bytes += char(crc >> shift & 0xFF);
    return bytes;
}

/// A PNG padded with private and textual chunks, a first and a second gamma, and bytes past its end.
std::string paddedPng(const std::string& png) {
    std::string padding = chunk("gAMA", "\0\0\xB1\x8F"s) + chunk("gAMA", "\0\1\0\0"s);
    for (int i = 0; i < 20; ++i)
        padding += chunk("prVt", std::string(60'000, 'p')) + chunk("tEXt", "Comment\0"s + std::string(60'000, 't'));
    std::string padded = png;
    // 8 bytes of signature and 25 of header chunk: 4 for the length, 4 for the type, 13 of data
    // and 4 for the checksum.
    padded.insert(8 + 25, padding);  // after the header's chunk
    const std::size_t end = padded.find("IEND");
    // The length stands in front of the type, so the new chunk has to go four bytes before the
    // letters IEND.
    padded.insert(end - 4, chunk("zzZz", std::string(60'000, 'z')));
    return padded + std::string(1 << 20, '\0');
}

// Decodes both files and compares, so `original` may be the padded one: dropping segments must not
// change what the decoder gives.
void expectSamePixels(const std::string& original, const Bytes& shown) {
    const BitmapData before = *decodeImage(asBytes(original));
    const Result<BitmapData> after = decodeImage(shown);
    ASSERT_TRUE(after);
    EXPECT_EQ(after->size(), before.size());
    EXPECT_EQ(after->pixels(), before.pixels());
}

TEST(PictureSegments, AJpegKeepsItsScansOrientationAndProfileAndNothingElse) {
    const BitmapData picture = noise(96, 64);
    for (const std::string& jpeg : {std::string(asText(*encodeJpeg(picture, 90))), progressiveJpeg(picture)}) {
        const std::string padded = paddedJpeg(jpeg);
        const Bytes shown = pictureAsShown(asBytes(padded));
        // Compared with the padded file, since the bare one has no EXIF and would decode unturned.
        expectSamePixels(padded, shown);
        // Still turned upright by its first EXIF.
        EXPECT_EQ(decodeImage(shown)->size(), (Size{64, 96}));
        const std::string kept =
            segment(0xE1, EXIF_TURNED) + segment(0xE2, profilePart(1, 2)) + segment(0xE2, profilePart(2, 2));
        // The exact length proves that the twenty repeats of part 1, the comments, the other
        // application segments and the trailing megabyte are gone, while the encoder's own
        // segments remain.
        EXPECT_EQ(shown.size(), jpeg.size() + kept.size());
        EXPECT_NE(asText(shown).find(segment(0xE2, profilePart(2, 2))), std::string::npos);
        // A second pass must find nothing more to drop.
        EXPECT_EQ(pictureAsShown(shown), shown) << "what is shown is kept whole";
    }
}

TEST(PictureSegments, APngKeepsItsPixelsAndHowTheyLookAndNothingElse) {
    BitmapData picture = *BitmapData::transparent(40, 30, 0x80FF0000);
    picture.fillRect({0, 0, 20, 30}, 0xFF00FF00);
    const std::string png(asText(*encodePng(picture)));
    const std::string padded = paddedPng(png);
    const Bytes shown = pictureAsShown(asBytes(padded));
    expectSamePixels(padded, shown);
    const std::string text(asText(shown));
    EXPECT_EQ(text.find("prVt"), std::string::npos);
    EXPECT_EQ(text.find("tEXt"), std::string::npos);
    EXPECT_NE(text.find(chunk("gAMA", "\0\0\xB1\x8F"s)), std::string::npos);
    EXPECT_EQ(text.find("gAMA", text.find("gAMA") + 1), std::string::npos) << "one gamma";
    // One gamma chunk takes 4 + 4 + 4 + 4 = 16 bytes, so a limit of 20 leaves no room for a second
    // or for other padding.
    EXPECT_LT(shown.size(), png.size() + 20);
    EXPECT_TRUE(text.ends_with("IEND\xAE\x42\x60\x82"));
}

TEST(PictureSegments, LengthsAreNeverReadPastTheBytesAndAnythingElseIsKept) {
    // 2000 bytes reach past the small leading segments into the first one of 60,000, so even the
    // longest prefix ends inside a segment that claims more than is there. The same holds for the
    // PNG.
    const std::string jpeg = paddedJpeg(std::string(asText(*encodeJpeg(noise(16, 16), 90)))).substr(0, 2000);
    const std::string png = paddedPng(std::string(asText(*encodePng(noise(16, 16))))).substr(0, 2000);
    for (const std::string& picture : {jpeg, png}) {
        // Tries every prefix, the empty one included, so a cut falls within each marker, length
        // and type. The result may be at most 12 bytes longer than the input.
        for (std::size_t cut = 0; cut <= picture.size(); ++cut) {
            const Bytes shown = pictureAsShown(asBytes(std::string_view(picture).substr(0, cut)));
            EXPECT_LE(shown.size(), cut + 12) << cut;
        }
        // A segment or chunk that claims all that there could be.
        std::string lying = picture;
        // Offset 4 is the length of the JPEG's first segment, after the start marker and the
        // segment's own. Offset 8 is the upper half of the PNG's first chunk length, after the
        // signature.
        lying.replace(picture == jpeg ? 4 : 8, 2, "\xFF\xFF");
        EXPECT_LE(pictureAsShown(asBytes(lying)).size(), lying.size() + 12);
    }
    // Bytes of other kinds, and a JPEG that is no more than its start marker, come back unchanged.
    for (const std::string& other : {"GIF89a..."s, "<svg/>"s, ""s, "\xFF\xD8"s}) {
        EXPECT_EQ(asText(pictureAsShown(asBytes(other))), other);
    }
}

TEST(PictureSegments, TheStoredPixelsAreFoundPieceByPieceAsTheWholePictureGivesThem) {
    const BitmapData picture = noise(96, 64);
    const std::string jpeg(asText(*encodeJpeg(picture, 90)));
    const std::string png(asText(*encodePng(picture)));
    const std::string gif = "GIF89a\2\0\1\0\x80\0\0\xFF\0\0\0\0\xFF,\0\0\0\0\2\0\1\0\0\2\2\x44\x0A\0;"s;
    // The damaged ones each stop short of a size: a frame length of 1, less than its own two
    // bytes; a PNG cut after its width; and a first chunk that is not IHDR. For these both readers
    // must agree on finding none.
    const std::string pictures[] = {
        jpeg,
        progressiveJpeg(picture),
        paddedJpeg(jpeg),
        png,
        paddedPng(png),
        gif,
        // Not pictures, or damaged before their size.
        "<svg/>",
        "\xFF\xD8\xFF\xC0\0\x01"s,
        png.substr(0, 20),
        "\x89PNG\r\n\x1a\n\0\0\0\x0DIHDX"s + std::string(8, '\1'),
    };
    for (const std::string& bytes : pictures) {
        const std::optional<std::int64_t> whole = storedPixels(asBytes(bytes));
        // Single bytes split every field, 7 shifts the cuts against the structure, and the last
        // size passes the file in one go.
        for (const std::size_t piece : {std::size_t(1), std::size_t(7), std::size_t(65'536), bytes.size() + 1}) {
            StoredPixelsReader reader;
            for (std::size_t at = 0; at < bytes.size(); at += piece) {
                // add() returns true once it needs no more bytes, so the padding behind the header
                // is not fed to it.
                if (reader.add(asBytes(std::string_view(bytes).substr(at, piece)))) break;
            }
            EXPECT_EQ(reader.pixels(), whole) << bytes.substr(0, 8) << " in pieces of " << piece;
        }
    }
    // The loop only compares two answers, which would also agree if both were empty; this pins one
    // down.
    EXPECT_EQ(storedPixels(asBytes(paddedJpeg(jpeg))), 96 * 64) << "a case that tells";
    // A picture cut off after its header is counted all the same, where the whole picture's reader found nothing.
    StoredPixelsReader cut;
    // The encoder writes the frame header with the size before its first Huffman table, marked FF
    // C4, so this cut keeps the size and loses all picture data.
    EXPECT_TRUE(cut.add(asBytes(std::string_view(jpeg).substr(0, jpeg.find("\xFF\xC4")))));
    EXPECT_EQ(cut.pixels(), 96 * 64);
}

}  // namespace
}  // namespace varnelt
