/*
 * Copies a JPEG or PNG without the parts that do not change how it looks, and works out a
 * picture's pixel count from its first bytes as they arrive. Neither decodes anything.
 * `pictureAsShown` picks a walker by signature; each walker copies whole segments or chunks into a
 * new buffer, stops at a length that runs past the input, and closes its output with an end
 * marker. `StoredPixelsReader` keeps its state between calls, so its input may be split at any
 * byte.
 */
#include "platform/image/picture_segments.h"

#include <algorithm>
#include <array>
#include <bitset>
#include <cstdint>
#include <cstring>
#include <set>
#include <string_view>
#include <utility>

#include "platform/core/bounds.h"
#include "platform/image/byte_cursor.h"

namespace varnelt::inline platform {
namespace {

using namespace std::string_view_literals;

constexpr std::uint8_t MARKER = 0xFF;
constexpr std::uint8_t END_OF_IMAGE = 0xD9;
constexpr std::uint8_t START_OF_SCAN = 0xDA;
constexpr std::uint8_t COMMENT = 0xFE;
constexpr std::array<std::uint8_t, 2> JPEG_START{0xFF, 0xD8};
constexpr std::string_view PNG_SIGNATURE = "\x89PNG\r\n\x1a\n"sv;
// A whole empty chunk: length, type and checksum. It starts with zero bytes, so without the suffix
// the view would come out empty.
constexpr std::string_view PNG_END = "\0\0\0\0IEND\xAE\x42\x60\x82"sv;
/// A chunk that says how a PNG's pixels look and is larger than this is no such thing anyone writes.
constexpr std::uint32_t MOST_KEPT_ANCILLARY = bounds::KEPT_PNG_CHUNK_BYTES;

bool startsWith(ByteView bytes, std::string_view prefix) {
    return bytes.size() >= prefix.size() && asText(bytes.first(prefix.size())) == prefix;
}

void append(Bytes& out, ByteView bytes) {
    out.insert(out.end(), bytes.begin(), bytes.end());
}

/// What the JPEG's application segments keep: each kind once, and each part of the colour profile once.
class KeptApplications {
public:
    // Asking also records the answer, so ask once for each segment. Application segments that
    // match nothing here are dropped.
    bool keeps(std::uint8_t marker, ByteView payload) {
        if (marker == 0xE0 && startsWith(payload, "JFIF\0"sv)) return once(jfif_);
        if (marker == 0xE1 && startsWith(payload, "Exif\0\0"sv)) return once(exif_);
        if (marker == 0xEE && startsWith(payload, "Adobe"sv)) return once(adobe_);
        constexpr std::string_view ICC = "ICC_PROFILE\0"sv;
        // The part's number and the count of parts follow the name, so the payload must reach past
        // both.
        if (marker == 0xE2 && startsWith(payload, ICC) && payload.size() > ICC.size() + 1) {
            const auto part = std::to_integer<std::uint8_t>(payload[ICC.size()]);
            if (profileParts_.test(part)) return false;
            profileParts_.set(part);
            return true;
        }
        return false;
    }

private:
    static bool once(bool& kept) { return !std::exchange(kept, true); }

    bool jfif_ = false;
    bool exif_ = false;
    bool adobe_ = false;
    // One bit for each value a byte can have, so no part number is out of range.
    std::bitset<256> profileParts_;
};

/// Where the entropy-coded bytes that start at `from` end: at the next marker that is neither a stuffed byte nor a
/// restart, or at the end of the bytes.
std::size_t endOfScan(ByteView bytes, std::size_t from) {
    const auto* data = reinterpret_cast<const std::uint8_t*>(bytes.data());
    for (std::size_t at = from; at < bytes.size();) {
        const void* found = std::memchr(data + at, MARKER, bytes.size() - at);
        if (!found) return bytes.size();
        at = std::size_t(static_cast<const std::uint8_t*>(found) - data);
        // A marker byte with nothing after it counts as scan data.
        if (at + 1 >= bytes.size()) return bytes.size();
        const std::uint8_t next = data[at + 1];
        if (next == 0x00 || (next >= 0xD0 && next <= 0xD7)) {
            at += 2;
            continue;
        }
        return at;
    }
    return bytes.size();
}

// Needs at least the two bytes of the start marker, which `pictureAsShown` has checked.
Bytes jpegAsShown(ByteView bytes) {
    const auto* data = reinterpret_cast<const std::uint8_t*>(bytes.data());
    const std::size_t size = bytes.size();
    Bytes out;
    append(out, bytes.first(2));
    KeptApplications applications;
    std::size_t at = 2;
    while (at < size) {
        if (data[at] != MARKER) {  // stray bytes between segments, which decoders pass over
            const void* next = std::memchr(data + at, MARKER, size - at);
            if (!next) break;
            at = std::size_t(static_cast<const std::uint8_t*>(next) - data);
        }
        while (at < size && data[at] == MARKER) ++at;  // fill bytes
        if (at >= size) break;
        const std::uint8_t marker = data[at++];
        if (marker == END_OF_IMAGE) break;
        // Markers that stand alone: restarts, and ones that have no place here.
        if (marker == 0x00 || marker == 0x01 || marker == 0xD8 || (marker >= 0xD0 && marker <= 0xD7)) continue;
        if (at + 2 > size) break;
        // The length counts its own two bytes but not the marker: 00 10 is 16, so the payload is
        // 14 bytes and the next segment starts 16 further on.
        const std::size_t length = std::size_t(data[at]) << 8 | data[at + 1];
        if (length < 2 || length > size - at) break;
        const ByteView payload = bytes.subspan(at + 2, length - 2);
        const bool application = marker >= 0xE0 && marker <= 0xEF;
        // Tables, frames and scan headers pass without a question; only application segments are
        // asked about.
        if (marker != COMMENT && (!application || applications.keeps(marker, payload))) {
            out.push_back(std::byte{MARKER});
            out.push_back(std::byte{marker});
            append(out, bytes.subspan(at, length));
        }
        at += length;
        // The length of a scan's header does not cover the coded data behind it, so its end has to
        // be searched for. The walk then goes on, since a progressive picture has further scans.
        if (marker == START_OF_SCAN) {
            const std::size_t end = endOfScan(bytes, at);
            append(out, bytes.subspan(at, end - at));
            at = end;
        }
    }
    // Written here for every way out of the loop, since the input's own end marker is not copied.
    // Whatever followed that marker is left out.
    out.push_back(std::byte{MARKER});
    out.push_back(std::byte{END_OF_IMAGE});
    return out;
}

Bytes pngAsShown(ByteView bytes) {
    const auto* data = reinterpret_cast<const std::uint8_t*>(bytes.data());
    constexpr std::string_view SHOWING[] = {"tRNS"sv, "gAMA"sv, "cHRM"sv, "sRGB"sv, "iCCP"sv, "eXIf"sv};
    std::set<std::string_view> kept;
    Bytes out;
    append(out, bytes.first(PNG_SIGNATURE.size()));
    constexpr std::size_t FRAMING = 12;  // length, type and checksum
    for (std::size_t at = PNG_SIGNATURE.size(); bytes.size() - at >= FRAMING;) {
        const std::uint32_t length = bigEndian32(data + at);
        // Subtracting keeps a huge length from wrapping round. It also keeps `at` within the
        // bytes, which the loop's own subtraction relies on.
        if (length > bytes.size() - at - FRAMING) break;
        const std::string_view type = asText(bytes.subspan(at + 4, 4));
        // PNG marks a chunk that decoders must understand by a capital first letter. These are
        // kept however often they come, as IDAT may.
        const bool critical = type[0] >= 'A' && type[0] <= 'Z';
        // The insertion comes last, so a chunk refused for its size does not use up its type's one
        // place.
        const bool shows = std::ranges::find(SHOWING, type) != std::end(SHOWING) && length <= MOST_KEPT_ANCILLARY &&
                           kept.insert(type).second;
        // Copied with its length and checksum, which therefore still match.
        if (critical || shows) append(out, bytes.subspan(at, FRAMING + length));
        if (type == "IEND"sv) return out;
        at += FRAMING + length;
    }
    append(out, asBytes(PNG_END));
    return out;
}

// Each char goes through an unsigned byte first, or one from 0x80 up could widen to a negative
// number.
std::uint32_t bigEndian16(std::string_view at) {
    return std::uint32_t(std::uint8_t(at[0])) << 8 | std::uint8_t(at[1]);
}

std::uint32_t littleEndian16(std::string_view at) {
    return std::uint32_t(std::uint8_t(at[1])) << 8 | std::uint8_t(at[0]);
}

/// A marker that begins a frame, whose header gives the picture's size.
bool beginsFrame(std::uint8_t marker) {
    // C4 and CC carry tables and C8 is reserved, though they lie among the frames.
    return marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
}

}  // namespace

// True once the reading is over, with or without an answer; later pieces are then ignored.
bool StoredPixelsReader::add(ByteView piece) {
    for (std::size_t at = 0; at < piece.size() && !done_;) {
        if (skip_ > 0) {
            // A skip may outlast the piece: with 14 bytes to skip and 5 left here, 9 carry over to
            // the next call.
            const std::uint64_t passed = std::min<std::uint64_t>(skip_, piece.size() - at);
            skip_ -= passed;
            at += std::size_t(passed);
            continue;
        }
        // One byte at a time, so that `step` sees every length of head and can compare it with
        // exact prefixes.
        head_ += char(piece[at++]);
        done_ = step();
    }
    return done_;
}

// Runs after each byte added to `head_`. False asks for more; true ends the reading, also where
// the bytes make no sense.
bool StoredPixelsReader::step() {
    // A side of zero ends the reading and leaves `pixels_` as it was.
    const auto answer = [this](std::uint64_t width, std::uint64_t height) {
        if (width > 0 && height > 0) pixels_ = std::int64_t(width * height);
        return true;
    };
    const std::string_view head = head_;
    switch (kind_) {
        case Kind::Unknown:
            if (head == "\xFF\xD8"sv) {
                kind_ = Kind::Jpeg;
                // From here on the head starts at a segment's marker. PNG and GIF keep theirs, so
                // their offsets count from the start of the file.
                head_.clear();
                return false;
            }
            if (head.size() < 4) return false;
            if (head == PNG_SIGNATURE.substr(0, 4)) {
                kind_ = Kind::Png;
                return false;
            }
            if (head == "GIF8"sv) {
                kind_ = Kind::Gif;
                return false;
            }
            return true;
        case Kind::Png: {
            constexpr std::size_t HEADER = 8 + 8 + 8;  // the signature, the first chunk's length and type, the sides
            if (head.size() < HEADER) return false;
            if (head.substr(0, 8) != PNG_SIGNATURE || head.substr(12, 4) != "IHDR"sv) return true;
            const auto side = [&](std::size_t at) { return bigEndian32(head.data() + at); };
            return answer(side(16), side(20));
        }
        case Kind::Gif:
            // Six bytes of signature and version, then the width and height, low byte first: 40 01
            // is 320.
            if (head.size() < 10) return false;
            return answer(littleEndian16(head.substr(6)), littleEndian16(head.substr(8)));
        case Kind::Jpeg: {
            if (std::uint8_t(head[0]) != MARKER) {  // stray bytes between segments
                head_.clear();
                return false;
            }
            if (head.size() < 2) return false;
            const auto marker = std::uint8_t(head[1]);
            if (marker == MARKER) {  // a fill byte
                // The second FF may itself begin the marker, so one stays.
                head_.resize(1);
                return false;
            }
            // A scan or the end before any frame means that no size will come.
            if (marker == END_OF_IMAGE || marker == START_OF_SCAN) return true;
            if (marker == 0x00 || marker == 0x01 || marker == 0xD8 || (marker >= 0xD0 && marker <= 0xD7)) {
                head_.clear();
                return false;
            }
            if (head.size() < 4) return false;
            const std::uint32_t length = bigEndian16(head.substr(2));
            if (length < 2) return true;
            if (!beginsFrame(marker)) {
                // The length's own two bytes are already read. Stepping over the payload also
                // hides the frame of a thumbnail inside it.
                skip_ = length - 2;
                head_.clear();
                return false;
            }
            // The frame's header: its length, the sample precision, then the height and the width.
            constexpr std::uint32_t FRAME_HEADER = 8;
            if (length < FRAME_HEADER) return true;
            // Marker, length, precision, height and width take 2 + 2 + 1 + 2 + 2 bytes, which puts
            // the height at 5 and the width at 7.
            if (head.size() < 9) return false;
            return answer(bigEndian16(head.substr(7)), bigEndian16(head.substr(5)));
        }
    }
    return true;
}

Bytes pictureAsShown(ByteView bytes) {
    if (bytes.size() >= 3 && std::to_integer<std::uint8_t>(bytes[0]) == JPEG_START[0] &&
        std::to_integer<std::uint8_t>(bytes[1]) == JPEG_START[1] && std::to_integer<std::uint8_t>(bytes[2]) == MARKER) {
        return jpegAsShown(bytes);
    }
    if (startsWith(bytes, PNG_SIGNATURE)) return pngAsShown(bytes);
    // Anything else, a GIF included, comes back as an unchanged copy.
    return {bytes.begin(), bytes.end()};
}

}  // namespace varnelt::inline platform
