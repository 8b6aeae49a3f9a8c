#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "platform/core/bytes.h"

namespace varnelt::inline platform {

/// A JPEG or a PNG with only what showing it needs: its pixels, and what says how to show them. A JPEG keeps every
/// segment that decoding reads (its tables, frames and scans) and, of its application segments, the first EXIF
/// (which turns it upright), each part of one colour profile, the first JFIF and the first Adobe segment (which
/// says how its colours were stored); comments, every other application segment and whatever follows its end are
/// left out. A PNG keeps its critical chunks and the first of each chunk that says how its pixels look
/// (transparency, gamma, chromaticities, sRGB, colour profile, EXIF), and leaves out private and other chunks and
/// whatever follows its end. The lengths that segments and chunks claim are never read past the bytes: a walk that
/// would pass the end stops there, with the picture closed. Anything else comes back as it is.
///
/// The work is in the segments and chunks, and in the bytes of a JPEG's scans, which are kept as they are.
Bytes pictureAsShown(ByteView bytes);

/// The pixels that a JPEG, a PNG or a GIF says it is stored at, found in its bytes piece by piece as they arrive, and
/// holding none of them: a JPEG's segments before its frame are passed over by the lengths that they claim, however
/// long. It answers as `storedPixels` does for a whole picture.
class StoredPixelsReader {
public:
    /// Whether the answer is known, or can no longer be: no more pieces are needed then.
    bool add(ByteView piece);
    /// None for what is no such picture, or one whose header is damaged.
    std::optional<std::int64_t> pixels() const { return pixels_; }

private:
    enum class Kind : std::uint8_t { Unknown, Jpeg, Png, Gif };
    /// Looks at what is gathered; whether the answer is known.
    bool step();

    Kind kind_ = Kind::Unknown;
    /// What is gathered of the header or the marker being read: a few bytes at most.
    std::string head_;
    std::uint64_t skip_ = 0;
    bool done_ = false;
    std::optional<std::int64_t> pixels_;
};

}  // namespace varnelt::inline platform
