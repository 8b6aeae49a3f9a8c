#pragma once

#include <QImage>
#include <QPainter>

namespace varnelt::inline platform {

/// Qt answers an allocation that fails with a null image, or with a painter that does not paint, and carries on: what
/// it draws then is another picture than the one asked for. Every image, copy, conversion, reduction and painter that
/// the platform takes from Qt passes these, which turn that answer into the `std::bad_alloc` that the work's scope
/// answers as memory running out (the opening or the save is refused, an edit has no room). Private to the platform.

/// A new image, its pixels not yet set. Throws `std::bad_alloc` when there is no memory for it.
QImage newImage(QSize size, QImage::Format format);
/// `made`, which Qt has just made (a copy, a conversion, a reduction). Throws `std::bad_alloc` when it is null.
QImage checked(QImage made);

/// A painter on an image, which throws `std::bad_alloc` when it cannot start painting on it.
class ImagePainter : public QPainter {
public:
    explicit ImagePainter(QImage& image);
};

/// Converts without Qt's global pool, in pieces small enough that Qt converts each on this thread: Qt hands larger
/// conversions to that pool and waits, for ever when a thread that it meant to start did not. The same pixels as
/// `convertToFormat`. Throws `std::bad_alloc` when there is no memory for the result.
QImage converted(const QImage& image, QImage::Format format);
/// As `converted`, in the image's own pixels where the two formats are as deep (as for a decoded picture made
/// premultiplied), which needs no second picture; Qt then converts it in bands on its global pool, whose threads
/// were all started with the app and are never lost.
QImage convertedInPlace(QImage image, QImage::Format format);

}  // namespace varnelt::inline platform
