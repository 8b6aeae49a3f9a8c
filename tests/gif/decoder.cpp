/*
 * Walks a GIF stream once from front to back and returns its screen size, palettes, loop count and
 * images as plain values. decode() reads the header and then block after block; for an image,
 * readImage() has readIndices() unpack the LZW codes and looks the indices up in a palette. They
 * share one Reader, passed by reference, which only moves forward, so the reads must come in the
 * order of the format.
 */
#include "decoder.h"

#include <stdexcept>
#include <string>

namespace varnelt::gif::test {
namespace {

void require(bool condition, const char* fault) {
    if (!condition) throw std::runtime_error(fault);
}

class Reader {
public:
    explicit Reader(std::span<const std::byte> stream) : rest_(stream) {}

    Octets take(int count) {
        // Checked before the cut, since first() with a count beyond the span is undefined. A count
        // of 0 gives an empty result, which palette() relies on.
        require(count <= std::ssize(rest_), "the stream ends early");
        const auto taken = rest_.first(static_cast<std::size_t>(count));
        rest_ = rest_.subspan(taken.size());
        return toOctets(taken);
    }

    int byte() { return take(1)[0]; }

    int word() {
        const Octets bytes = take(2);
        return bytes[0] | bytes[1] << 8;
    }

    Octets subBlocks() {
        Octets data;
        // The size byte of 0 that ends the list is consumed too, so the reader then stands on
        // whatever follows.
        while (const int size = byte()) {
            const Octets block = take(size);
            data.insert(data.end(), block.begin(), block.end());
        }
        return data;
    }

    // The low three bits give the size: 0x80 means 2 colours in 6 bytes, 0x87 means 256 colours in
    // 768 bytes.
    Octets palette(int flags) { return take(flags & 0x80 ? 3 * (2 << (flags & 7)) : 0); }
    void end() const { require(rest_.empty(), "bytes after the end"); }

private:
    std::span<const std::byte> rest_;
};

Octets readIndices(Reader& reader) {
    const int codeSize = reader.byte();
    const std::size_t clear = std::size_t{1} << codeSize;
    const Octets data = reader.subBlocks();

    Octets indices;
    Octets previous;
    std::vector<Octets> strings;
    int width = codeSize + 1;
    for (std::size_t bit = 0;;) {
        std::size_t code = 0;
        // Codes are packed from the lowest bit up and may straddle bytes. If the data runs out
        // before an end code, at() throws.
        for (int i = 0; i < width; ++i, ++bit) code |= std::size_t{(data.at(bit / 8) >> bit % 8 & 1) != 0} << i;

        if (code == clear + 1) {
            require((bit + 7) / 8 == data.size(), "data after the end code");
            return indices;
        }
        if (code == clear) {
            strings.clear();
            // The two extra entries keep the places of the clear and end codes, so the first
            // string learnt gets number clear + 2.
            for (std::size_t i = 0; i < clear + 2; ++i) strings.push_back({static_cast<std::uint8_t>(i)});
            previous.clear();
            width = codeSize + 1;
            continue;
        }
        if (!previous.empty() && strings.size() < 4096) {
            // A code equal to strings.size() names the very entry being completed here, so its
            // last index is its own first one.
            previous.push_back(code == strings.size() ? previous.front() : strings.at(code).front());
            strings.push_back(previous);
            // Once 512 entries exist, the next code may be 512 itself, which needs 10 bits.
            if (strings.size() == std::size_t{1} << width && width < 12) ++width;
        }
        previous = strings.at(code);
        indices.insert(indices.end(), previous.begin(), previous.end());
    }
}

DecodedImage readImage(Reader& reader, const DecodedGif& gif, int delay) {
    require(reader.word() == 0 && reader.word() == 0 && reader.word() == gif.width && reader.word() == gif.height,
            "an image does not cover the screen");
    DecodedImage image{delay, reader.palette(reader.byte()), {}};
    const Octets& palette = image.localPalette.empty() ? gif.palette : image.localPalette;
    for (const std::size_t index : readIndices(reader)) {
        const int colour = palette.at(3 * index) << 16 | palette.at(3 * index + 1) << 8 | palette.at(3 * index + 2);
        image.pixels.push_back(0xFF000000 | static_cast<std::uint32_t>(colour));
    }
    require(std::ssize(image.pixels) == gif.width * gif.height, "wrong number of pixels");
    return image;
}

}  // namespace

Octets toOctets(std::span<const std::byte> stream) {
    Octets bytes;
    for (const std::byte byte : stream) bytes.push_back(std::to_integer<std::uint8_t>(byte));
    return bytes;
}

Octets decodeImageData(std::span<const std::byte> stream) {
    Reader reader(stream);
    Octets indices = readIndices(reader);
    reader.end();
    return indices;
}

DecodedGif decode(std::span<const std::byte> stream) {
    Reader reader(stream);
    const Octets signature = reader.take(6);
    require(std::string(signature.begin(), signature.end()) == "GIF89a", "wrong signature");

    DecodedGif gif;
    gif.width = reader.word();
    gif.height = reader.word();
    gif.palette = reader.palette(reader.take(3)[0]);

    int delay = 0;
    for (int block = reader.byte(); block != 0x3B; block = reader.byte()) {
        if (block == 0x2C) {
            gif.images.push_back(readImage(reader, gif, delay));
            continue;
        }
        require(block == 0x21, "unknown block");
        const int label = reader.byte();
        const Octets data = reader.subBlocks();
        // Stays in force for later images until another control block replaces it.
        if (label == 0xF9) delay = data.at(1) | data.at(2) << 8;
        // Eleven bytes of identifier and a sub-block id come before the count.
        if (label == 0xFF) gif.repeat = data.at(12) | data.at(13) << 8;
    }
    reader.end();
    return gif;
}

}  // namespace varnelt::gif::test
