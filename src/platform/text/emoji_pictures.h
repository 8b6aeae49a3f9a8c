#pragma once

#include <QImage>
#include <QRawFont>
#include <QRectF>
#include <QString>
#include <atomic>
#include <cstddef>
#include <list>
#include <map>
#include <mutex>
#include <tuple>

#include "platform/core/bounds.h"

namespace varnelt::inline platform {

/// The pictures of colour emoji, which have no outlines, made once for the run per emoji and width and shared by every
/// text that draws them, on the screen and in a save alike. What it keeps stays within `MAX_BYTES`: past that, the
/// pictures drawn longest ago are let go, and made again when they are next drawn. A picture handed out stays whole
/// for as long as its holder keeps it. Any thread may use it. Private to the platform.
class EmojiPictures {
public:
    static constexpr std::size_t MAX_BYTES = bounds::EMOJI_BYTES;
    /// The width asked for a picture at its own size.
    static constexpr int OWN_WIDTH = 0;

    /// What laying a glyph out needs to know of it, read once for the run.
    struct Shape {
        QRectF bounds;  ///< Where it lies at the size of the font's em, in the font's pixels.
        int width = 0;  ///< Of its own picture; 0 when it has none.
    };

    EmojiPictures() = default;
    EmojiPictures(const EmojiPictures&) = delete;
    EmojiPictures& operator=(const EmojiPictures&) = delete;
    ~EmojiPictures();

    /// This run's.
    static EmojiPictures& instance();

    /// `font` holds pictures rather than outlines.
    Shape shapeOf(const QRawFont& font, quint32 glyph);
    /// The glyph's picture reduced to `width` pixels, or at its own size when `width` is `OWN_WIDTH` or not less than
    /// its own. Null when the glyph has none.
    QImage picture(const QRawFont& font, quint32 glyph, int width);

    /// What the kept pictures take.
    std::size_t heldBytes() const;
    /// How many pictures were made since the run began, reductions included.
    std::size_t madeCount() const;

private:
    /// The font by its family and style, the glyph, the width.
    using Key = std::tuple<QString, quint32, int>;
    struct Kept {
        QImage image;
        std::list<Key>::iterator use;
    };

    static QString nameOf(const QRawFont& font);
    /// The one place where a picture is made: decoded from the font at its own size, or reduced from that.
    QImage make(const QRawFont& font, quint32 glyph, int width);
    /// Locked by the caller.
    QImage found(const Key& key);
    void keep(const Key& key, const QImage& image);

    mutable std::mutex mutex_;
    std::map<std::pair<QString, quint32>, Shape> shapes_;
    std::map<Key, Kept> kept_;
    std::list<Key> uses_;  ///< Latest first.
    std::size_t bytes_ = 0;
    std::atomic<std::size_t> made_ = 0;
};

}  // namespace varnelt::inline platform
