/*
 * Decides whether outside text may become part of a URL or a file name, and refuses what does not
 * fit instead of repairing it. The two URL checks share one test for forbidden characters;
 * `staysUnderBase` then also looks at the path segment by segment. `pictureExtension` never
 * refuses, but falls back to the picture's bytes.
 */
#include "online/api/addresses.h"

#include <algorithm>

#include "platform/image/codecs.h"

namespace varnelt::online {
namespace {

constexpr std::size_t MAX_NAME = 128;
constexpr std::size_t MAX_CUTOUT_ID = 64;
constexpr std::size_t MAX_EXTENSION = 5;

bool isUnsafe(char letter) {
    // Where char is signed, a UTF-8 byte such as 0xC3 would be negative and count as a control
    // character.
    const auto byte = static_cast<unsigned char>(letter);
    return byte <= ' ' || byte == 0x7F || letter == '\\';
}

/// A segment with "%2e" and "%2E" read as ".".
std::string dotsDecoded(std::string_view segment) {
    std::string decoded;
    for (std::size_t at = 0; at < segment.size(); ++at) {
        if (segment.substr(at, 3) == "%2e" || segment.substr(at, 3) == "%2E") {
            decoded += '.';
            // With the loop's own step this passes all three characters: "%2e%2E" becomes "..",
            // while "%252e" stays as it is.
            at += 2;
        } else {
            decoded += segment[at];
        }
    }
    return decoded;
}

}  // namespace

bool isOrdinaryName(std::string_view name) {
    if (name.empty() || name.size() > MAX_NAME || name.front() == '.') return false;
    return std::ranges::all_of(name, [](char letter) {
        const bool alphanumeric =
            (letter >= 'a' && letter <= 'z') || (letter >= 'A' && letter <= 'Z') || (letter >= '0' && letter <= '9');
        return alphanumeric || letter == '.' || letter == '_' || letter == '-';
    });
}

bool isCutoutId(std::string_view id) {
    return !id.empty() && id.size() <= MAX_CUTOUT_ID && std::ranges::all_of(id, [](char letter) {
        return (letter >= '0' && letter <= '9') || (letter >= 'a' && letter <= 'z') || (letter >= 'A' && letter <= 'Z');
    });
}

std::optional<std::string> onOrigin(std::string_view root, std::string_view path) {
    if (root.empty() || !path.starts_with('/') || path.starts_with("//")) return std::nullopt;
    if (std::ranges::any_of(path, isUnsafe)) return std::nullopt;
    return std::string(root) + std::string(path);
}

bool staysUnderBase(std::string_view relative) {
    if (relative.empty() || relative.starts_with('/') || std::ranges::any_of(relative, isUnsafe)) return false;
    if (relative.find('#') != std::string_view::npos) return false;
    // A server may read an encoded "/" or "\" as a real one.
    for (const std::string_view encoded : {"%2f", "%2F", "%5c", "%5C"}) {
        if (relative.find(encoded) != std::string_view::npos) return false;
    }
    // Dots after the "?" are not path segments, so "list?next=.." passes.
    const std::string_view path = relative.substr(0, relative.find('?'));
    const std::string_view first = path.substr(0, path.find('/'));
    // A colon matters only where it could end a scheme: "x:y" is refused, "a/x:y" passes.
    if (first.find(':') != std::string_view::npos) return false;
    // For "a/.." the passes read "a" from 0 and ".." from 2; `start` would then be 5, past the
    // size of 4.
    for (std::size_t start = 0; start <= path.size();) {
        const auto end = std::min(path.find('/', start), path.size());
        const std::string segment = dotsDecoded(path.substr(start, end - start));
        if (segment == "." || segment == "..") return false;
        start = end + 1;
    }
    return true;
}

std::string pictureExtension(std::string_view name, ByteView bytes) {
    const auto dot = name.rfind('.');
    const std::string_view given = dot == std::string_view::npos ? name : name.substr(dot + 1);
    const bool plain = !given.empty() && given.size() <= MAX_EXTENSION && std::ranges::all_of(given, [](char letter) {
        return (letter >= 'a' && letter <= 'z') || (letter >= 'A' && letter <= 'Z') || (letter >= '0' && letter <= '9');
    });
    // "photo.PNG" gives "PNG", its case kept. "photo.png?v=1" leaves "png?v=1", which is not
    // plain, so the bytes decide.
    if (plain) return std::string(given);
    switch (imageFormatOf(bytes).value_or(ImageFormat::Jpeg)) {
        case ImageFormat::Png: return "png";
        case ImageFormat::Gif: return "gif";
        case ImageFormat::Jpeg: break;
    }
    return "jpg";
}

}  // namespace varnelt::online
