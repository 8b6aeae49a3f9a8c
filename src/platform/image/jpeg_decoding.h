#pragma once

#include <cstdint>
#include <vector>

#include "platform/core/bounds.h"
#include "platform/core/bytes.h"
#include "platform/core/result.h"

class QImage;
class QSize;

namespace varnelt::inline platform {

/// A JPEG's frame and scans as its segments say, read without decoding anything. Private to the platform.
struct JpegLayout {
    struct Component {
        int id = 0;
        int across = 1;  ///< Its sampling factors.
        int down = 1;
    };
    /// Zero until a frame is read.
    int width = 0;
    int height = 0;
    bool progressive = false;
    std::vector<Component> components;
    /// The ids of the components of each scan, in the order of the scans.
    std::vector<std::vector<int>> scans;
    /// Whether the walk came to the end marker.
    bool ended = false;

    /// Whether the segments can hold a whole picture: a frame, at least one scan and no more than the walk reads, and,
    /// short of the end marker, a scan of every component. Only decoding tells whether a picture without its end
    /// marker holds all of its data.
    bool mayBeWhole() const;
    /// What the decoder holds of the coefficients while it reads the scans, in bytes: all of them for a progressive
    /// picture, or one whose first scan lacks some of its components, and a few rows of blocks otherwise.
    std::int64_t heldCoefficientBytes() const;
    /// The coefficients that the scans go over, added up. Each scan is a pass over every block of its components,
    /// however few bytes it takes, so that a few kilobytes of scans can cost minutes.
    std::int64_t scannedCoefficients() const;
};

/// The walk reads no further than this many scans.
inline constexpr std::size_t MAX_JPEG_SCANS = bounds::JPEG_SCANS;

/// Walks the segments to the end marker. Their lengths step over a thumbnail, which has an end marker of its own.
JpegLayout readJpegLayout(ByteView file);

/// Decodes the picture of `file`, whose layout is `layout`, into an image in `QImage::Format_RGB32`, at the smallest of
/// the sizes that the decoder gives for nothing (a half, a quarter or an eighth) that is still at least `atLeast`, not
/// yet turned upright. Short of the end marker, a picture whose scans lack data is damaged.
///
/// The coefficients and the image are charged to the current account before they are taken, and the work while it is
/// done, so that the account's time stops the decoding mid-way; so does a worker's job being abandoned. A charge
/// past the allowance throws `AccountExceeded` once the decoder is left.
Result<QImage> decodeJpeg(ByteView file, const JpegLayout& layout, QSize atLeast);

}  // namespace varnelt::inline platform
