/*
 * Appends the fixed-layout parts of a GIF stream to the end of a `Stream`. Small helpers turn
 * numbers, text and palettes into bytes, and each block writer calls them in the order of the
 * block's fields. Nothing is remembered between calls, so the caller must keep the order of the
 * blocks, from the header to the trailer.
 */
#include "gif/blocks.h"

#include <initializer_list>
#include <string_view>

namespace varnelt::gif {
namespace {

constexpr int EXTENSION = 0x21;
constexpr int APPLICATION_LABEL = 0xFF;
constexpr int GRAPHIC_CONTROL_LABEL = 0xF9;
constexpr int IMAGE_SEPARATOR = 0x2C;
constexpr int TRAILER = 0x3B;
constexpr int TERMINATOR = 0x00;

// Fields of the descriptors' packed bytes.
constexpr int FULL_COLOUR_TABLE = 0x80 | (COLOR_DEPTH - 1);
// Depth less one in bits 4 to 6, here 0x70; joined with the 0x87 above, the screen's packed byte
// is 0xF7.
constexpr int COLOUR_RESOLUTION = (COLOR_DEPTH - 1) << 4;

void putBytes(Stream& out, std::initializer_list<int> bytes) {
    for (const int byte : bytes) out.push_back(static_cast<std::byte>(byte));
}

// Low byte first: 320, or 0x140, goes out as 0x40, 0x01.
void putWords(Stream& out, std::initializer_list<int> words) {
    for (const int word : words) putBytes(out, {word & 0xFF, word >> 8});
}

void putText(Stream& out, std::string_view text) {
    for (const char letter : text) out.push_back(static_cast<std::byte>(letter));
}

// The packed byte 0x87 announces 256 entries, so the palette must hold exactly that many, or a
// reader would lose its place.
void putPalette(Stream& out, const Palette& palette) {
    for (const Rgb colour : palette) putBytes(out, {colour.red, colour.green, colour.blue});
}

}  // namespace

void writeHeader(Stream& out) {
    putText(out, "GIF89a");
}

void writeScreen(Stream& out, int width, int height, const Palette& palette) {
    putWords(out, {width, height});
    putBytes(out, {FULL_COLOUR_TABLE | COLOUR_RESOLUTION, /*background index*/ 0, /*aspect ratio*/ 0});
    putPalette(out, palette);
}

void writeLoopExtension(Stream& out, int repeat) {
    putBytes(out, {EXTENSION, APPLICATION_LABEL, /*length*/ 11});
    putText(out, "NETSCAPE2.0");
    // The length counts the id and the two bytes of `repeat`, not the terminator.
    putBytes(out, {/*length*/ 3, /*sub-block id*/ 1});
    putWords(out, {repeat});
    putBytes(out, {TERMINATOR});
}

void writeGraphicControl(Stream& out, int delay) {
    putBytes(out, {EXTENSION, GRAPHIC_CONTROL_LABEL, /*length*/ 4, /*flags*/ 0});
    putWords(out, {delay});
    putBytes(out, {/*transparent index*/ 0, TERMINATOR});
}

void writeImageDescriptor(Stream& out, int width, int height, const Palette* localPalette) {
    putBytes(out, {IMAGE_SEPARATOR});
    putWords(out, {/*left*/ 0, /*top*/ 0, width, height});
    putBytes(out, {localPalette ? FULL_COLOUR_TABLE : 0});
    if (localPalette) putPalette(out, *localPalette);
}

void writeTrailer(Stream& out) {
    putBytes(out, {TRAILER});
}

}  // namespace varnelt::gif
