#include "gif/lzw_encoder.h"

#include <algorithm>
#include <array>

namespace varnelt::gif {
namespace {

constexpr int BITS = 12;
constexpr int CODE_LIMIT = 1 << BITS;

/// Packs codes, least significant bit first, into sub-blocks that each start with their length.
class CodeWriter {
public:
    explicit CodeWriter(Stream& stream) : stream_(stream) {}

    void write(int code, int width) {
        accumulator_ |= static_cast<std::uint32_t>(code) << bits_;
        bits_ += width;
        while (bits_ >= 8) moveByte();
    }

    /// Pads the last byte with zeros and writes what is left.
    void finish() {
        if (bits_ > 0) moveByte();
        flush();
    }

private:
    void moveByte() {
        packet_[count_++] = static_cast<std::byte>(accumulator_);
        accumulator_ >>= 8;
        bits_ -= 8;
        if (count_ == packet_.size()) flush();
    }

    void flush() {
        if (count_ == 0) return;
        stream_.push_back(static_cast<std::byte>(count_));
        stream_.insert(stream_.end(), packet_.data(), packet_.data() + count_);
        count_ = 0;
    }

    Stream& stream_;
    std::uint32_t accumulator_ = 0;
    int bits_ = 0;
    std::array<std::byte, 254> packet_{};
    std::size_t count_ = 0;
};

/// The strings seen so far, each being an earlier code and one more pixel, in a table with open addressing.
class StringTable {
public:
    struct Slot {
        int key = EMPTY;
        int code = 0;
    };

    static constexpr int key(int prefix, int pixel) { return pixel << BITS | prefix; }

    /// The slot that holds the string, or else the empty one where it belongs.
    Slot& find(int prefix, int pixel) {
        const int wanted = key(prefix, pixel);
        int index = pixel << HASH_SHIFT ^ prefix;
        const int displacement = index == 0 ? 1 : HSIZE - index;
        while (slots_[index].key != wanted && slots_[index].key != EMPTY) {
            index -= displacement;
            if (index < 0) index += HSIZE;
        }
        return slots_[index];
    }

    void clear() { slots_.fill({}); }

private:
    static constexpr int EMPTY = -1;
    /// A prime above `CODE_LIMIT`, so that probing reaches every slot and always finds an empty one.
    static constexpr int HSIZE = 5003;
    static constexpr int HASH_SHIFT = 4;

    std::array<Slot, HSIZE> slots_;
};

}  // namespace

LZWEncoder::LZWEncoder(int width, int height, std::span<const std::uint8_t> pixels, int colorDepth)
    : pixels_(pixels.first(static_cast<std::size_t>(width) * static_cast<std::size_t>(height))),
      initCodeSize_(std::max(2, colorDepth)) {}

void LZWEncoder::encode(Stream& stream) const {
    const int ClearCode = 1 << initCodeSize_;
    const int EOFCode = ClearCode + 1;
    int freeCode = EOFCode + 1;
    int width = initCodeSize_ + 1;
    StringTable table;
    CodeWriter writer(stream);

    // A decoder learns each string one code later than we do, so the width grows one code late as well.
    const auto writeString = [&](int code) {
        writer.write(code, width);
        if (freeCode >= 1 << width && width < BITS) ++width;
    };

    stream.push_back(static_cast<std::byte>(initCodeSize_));
    writer.write(ClearCode, width);
    int prefix = pixels_.front();
    for (const int pixel : pixels_.subspan(1)) {
        StringTable::Slot& slot = table.find(prefix, pixel);
        const int key = StringTable::key(prefix, pixel);
        if (slot.key == key) {
            prefix = slot.code;
            continue;
        }
        writeString(prefix);
        prefix = pixel;
        if (freeCode < CODE_LIMIT) {
            slot = {key, freeCode++};
        } else {
            writer.write(ClearCode, width);
            table.clear();
            freeCode = EOFCode + 1;
            width = initCodeSize_ + 1;
        }
    }
    writeString(prefix);
    writer.write(EOFCode, width);
    writer.finish();
    stream.push_back(std::byte{0});
}

}  // namespace varnelt::gif
