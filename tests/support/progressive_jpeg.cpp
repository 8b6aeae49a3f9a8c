#include "progressive_jpeg.h"

#include <algorithm>
#include <bit>
#include <cstdint>

namespace varnelt::test {
namespace {

constexpr int COMPONENTS = 3;

/// Entropy-coded data, most significant bit first, with a zero after each 0xFF byte.
class Bits {
public:
    void put(std::uint32_t value, int count) {
        for (int i = count - 1; i >= 0; --i) {
            byte_ = std::uint8_t(byte_ << 1 | (value >> i & 1));
            if (++filled_ == 8) flush();
        }
    }
    /// Pads the last byte with ones.
    std::string finish() {
        while (filled_ != 0) put(1, 1);
        return std::move(bytes_);
    }

private:
    void flush() {
        bytes_ += char(byte_);
        if (byte_ == 0xFF) bytes_ += '\0';
        byte_ = 0;
        filled_ = 0;
    }

    std::string bytes_;
    std::uint8_t byte_ = 0;
    int filled_ = 0;
};

std::string pair(int value) {
    return {char(value >> 8 & 0xFF), char(value & 0xFF)};
}

std::string segment(int marker, const std::string& body) {
    return std::string{'\xFF', char(marker)} + pair(int(body.size()) + 2) + body;
}

/// One table of each class: the lowest coefficients' only difference is none, a code of one bit; the others' codes
/// are runs of 2^r to 2^(r+1) - 1 empty blocks, r from 0 to 14, each a code of four bits.
std::string tables() {
    std::string dc{'\x00', '\x01'};
    dc += std::string(15, '\0');
    dc += '\0';
    std::string ac{'\x10'};
    for (int length = 1; length <= 16; ++length) ac += char(length == 4 ? 15 : 0);
    for (int r = 0; r < 15; ++r) ac += char(r << 4);
    return segment(0xC4, dc + ac);
}

std::string firstScan(int blocks) {
    std::string header{char(COMPONENTS)};
    for (int id = 1; id <= COMPONENTS; ++id) header += {char(id), '\0'};
    header += {'\0', '\0', '\0'};
    Bits data;
    for (int i = 0; i < blocks * COMPONENTS; ++i) data.put(0, 1);
    return segment(0xDA, header) + data.finish();
}

std::string laterScan(int component, int coefficient, int blocks) {
    const std::string header{'\x01', char(component), '\0', char(coefficient), char(coefficient), '\0'};
    Bits data;
    for (int left = blocks; left > 0;) {
        const int run = std::min(left, 32767);
        const int r = std::bit_width(unsigned(run)) - 1;
        data.put(unsigned(r), 4);
        data.put(unsigned(run - (1 << r)), r);
        left -= run;
    }
    return segment(0xDA, header) + data.finish();
}

}  // namespace

std::string progressiveJpeg(int width, int height, int scans, bool repeatFirst) {
    const int blocks = ((width + 7) / 8) * ((height + 7) / 8);
    std::string file{'\xFF', '\xD8'};
    file += segment(0xDB, '\0' + std::string(64, '\x01'));
    std::string frame = '\x08' + pair(height) + pair(width) + char(COMPONENTS);
    for (int id = 1; id <= COMPONENTS; ++id) frame += {char(id), '\x11', '\0'};
    file += segment(0xC2, frame) + tables();
    const std::string first = firstScan(blocks);
    for (int scan = 0; scan < scans; ++scan) {
        const int later = scan - 1;
        file +=
            scan == 0 || repeatFirst ? first : laterScan(1 + later % COMPONENTS, 1 + later / COMPONENTS % 63, blocks);
    }
    return file + "\xFF\xD9";
}

}  // namespace varnelt::test
