/*
 * Passes between text and raw bytes: two conversions only view the caller's memory, which must
 * outlive the result, while the third copies it into a buffer of its own.
 */
#pragma once

#include <cstddef>
#include <span>
#include <string_view>
#include <vector>

namespace varnelt::inline platform {

using Bytes = std::vector<std::byte>;
using ByteView = std::span<const std::byte>;

inline ByteView asBytes(std::string_view text) {
    return std::as_bytes(std::span(text));
}

inline std::string_view asText(ByteView bytes) {
    return {reinterpret_cast<const char*>(bytes.data()), bytes.size()};
}

inline Bytes toBytes(std::string_view text) {
    const ByteView view = asBytes(text);
    return {view.begin(), view.end()};
}

}  // namespace varnelt::inline platform
