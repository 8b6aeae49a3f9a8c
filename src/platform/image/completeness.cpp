#include "platform/image/completeness.h"

namespace varnelt::inline platform {
namespace {

/// Reads zeros beyond the end.
class Cursor {
public:
    Cursor(ByteView bytes, std::size_t position) : text_(asText(bytes)), position_(position) {}

    bool overran() const { return position_ > text_.size(); }
    int next() { return position_++ < text_.size() ? static_cast<unsigned char>(text_[position_ - 1]) : 0; }
    void skip(int count) { position_ += std::max(count, 0); }
    void skipPast(char byte) { position_ = std::min(text_.find(byte, position_), text_.size()) + 1; }

private:
    std::string_view text_;
    std::size_t position_;
};

/// Walks the segments to the end marker. Their lengths step over a thumbnail, which has an end marker of its own.
bool isCompleteJpeg(ByteView file) {
    constexpr int FIRST_RESTART = 0xD0, START_OF_IMAGE = 0xD8, END_OF_IMAGE = 0xD9, START_OF_SCAN = 0xDA;
    constexpr int FIRST_SEGMENT = 0xC0, PADDING = 0xFF;
    // Each scan costs a pass over the whole picture, however few bytes it has. Real files have about ten.
    constexpr int MAX_SCANS = 100;

    int scans = 0;
    for (Cursor cursor(file, 2); !cursor.overran() && scans <= MAX_SCANS;) {
        cursor.skipPast('\xFF');
        int marker = cursor.next();
        while (marker == PADDING) marker = cursor.next();
        if (marker == END_OF_IMAGE) return scans > 0;
        if (marker < FIRST_SEGMENT || (marker >= FIRST_RESTART && marker <= START_OF_IMAGE)) continue;
        if (marker == START_OF_SCAN) ++scans;
        const int high = cursor.next();
        cursor.skip((high << 8 | cursor.next()) - 2);
    }
    return false;
}

bool isCompleteGif(ByteView file) {
    constexpr int SCREEN_FLAGS_AT = 10, EXTENSION = 0x21, IMAGE = 0x2C, IMAGE_RECT_BYTES = 8;
    Cursor cursor(file, SCREEN_FLAGS_AT);
    const auto skipPalette = [&](int flags) { cursor.skip(flags & 0x80 ? 6 << (flags & 7) : 0); };
    const auto skipBlocks = [&] {
        cursor.skip(1);  // an extension's label, or a picture's code size
        while (const int length = cursor.next()) cursor.skip(length);
    };

    const int screenFlags = cursor.next();
    cursor.skip(2);
    skipPalette(screenFlags);
    int introducer = cursor.next();
    for (; introducer == EXTENSION; introducer = cursor.next()) skipBlocks();
    if (introducer != IMAGE) return false;
    cursor.skip(IMAGE_RECT_BYTES);
    skipPalette(cursor.next());
    skipBlocks();
    return !cursor.overran();
}

}  // namespace

bool isComplete(ByteView file, ImageFormat format) {
    switch (format) {
        case ImageFormat::Jpeg: return isCompleteJpeg(file);
        case ImageFormat::Gif: return isCompleteGif(file);
        case ImageFormat::Png: break;  // its decoder notices by itself
    }
    return true;
}

}  // namespace varnelt::inline platform
