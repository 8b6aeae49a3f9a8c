#pragma once

#include <algorithm>
#include <cstdint>
#include <string_view>

#include "platform/core/bytes.h"

namespace varnelt::inline platform {

/// The four bytes at `at`, the first the highest, as PNG's chunks and fields hold a number.
inline std::uint32_t bigEndian32(const void* at) {
    const auto* bytes = static_cast<const unsigned char*>(at);
    return std::uint32_t(bytes[0]) << 24 | std::uint32_t(bytes[1]) << 16 | std::uint32_t(bytes[2]) << 8 | bytes[3];
}

/// Steps through a file's bytes, never trusting what they say of lengths: it reads zeros beyond the end. Private to the
/// platform.
class ByteCursor {
public:
    ByteCursor(ByteView bytes, std::size_t position) : text_(asText(bytes)), position_(position) {}

    bool overran() const { return position_ > text_.size(); }
    int next() { return position_++ < text_.size() ? static_cast<unsigned char>(text_[position_ - 1]) : 0; }
    /// Two bytes, the first the higher.
    int nextPair() { return next() << 8 | next(); }
    void skip(int count) { position_ += std::max(count, 0); }
    void skipPast(char byte) { position_ = std::min(text_.find(byte, position_), text_.size()) + 1; }

private:
    std::string_view text_;
    std::size_t position_;
};

}  // namespace varnelt::inline platform
