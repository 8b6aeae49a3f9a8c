/*
 * Loads movies, draws them, brings pictures to a wanted size and encodes them. Sides that are
 * worked out from a scale go through wholePixels, which makes them whole and at least 1, so a very
 * thin picture does not vanish.
 */
#include "packer/catalogue/pictures.h"

#include <algorithm>

#include "packer/catalogue/source.h"
#include "platform/core/arithmetic.h"
#include "platform/image/codecs.h"

namespace varnelt::packer {
namespace {

constexpr int JPEG_QUALITY = 82;

double wholePixels(double length) {
    return std::max(1, roundHalfUp(length));
}

}  // namespace

Artwork loadArtwork(Bytes file) {
    auto movie = must(loadMovie(file));
    return {std::move(file), std::move(movie)};
}

double fitScale(Size size, double side) {
    return side / std::max(size.width, size.height);
}

BitmapData drawMovie(const Movie& movie, double scale) {
    const Size size = movie.declaredSize();
    BitmapData picture =
        must(BitmapData::transparent(wholePixels(size.width * scale), wholePixels(size.height * scale)));
    // The factors come from the rounded size, so the movie reaches the edges. One of 33 × 100 at
    // 0.5 gives 17 × 50, and is stretched by 17/33 across.
    picture.draw(movie, {.matrix = Matrix{}.scale(picture.width() / size.width, picture.height() / size.height)});
    return picture;
}

BitmapData fitted(const BitmapData& picture, double side) {
    const double scale = fitScale(picture.size(), side);
    return must(picture.scaled(wholePixels(picture.width() * scale), wholePixels(picture.height() * scale)));
}

BitmapData covering(const BitmapData& picture, Size size) {
    // The larger factor leaves no gap. For 1000 × 600 and a target of 320 × 320 it is 0.533, so
    // the middle 600 × 600 is cut out from x = 200 and then reduced.
    const double scale = std::max(size.width / picture.width(), size.height / picture.height());
    const double width = wholePixels(size.width / scale);
    const double height = wholePixels(size.height / scale);
    const Rect middle{(picture.width() - width) / 2, (picture.height() - height) / 2, width, height};
    return must(must(picture.cropped(middle)).scaled(size.width, size.height));
}

BitmapData trimmed(const BitmapData& picture) {
    const std::optional<Rect> ink = picture.visibleBounds();
    if (!ink) throw Defect("draws nothing");
    return must(picture.cropped(*ink));
}

Bytes png(const BitmapData& picture) {
    return must(encodePng(picture));
}

Bytes jpeg(const BitmapData& picture) {
    return must(encodeJpeg(picture, JPEG_QUALITY));
}

Bytes iconOf(const Movie& movie) {
    // Trimming comes after scaling, so a movie with a transparent margin gives an icon smaller
    // than ICON_SIDE.
    return png(trimmed(drawMovie(movie, fitScale(movie.declaredSize(), ICON_SIDE))));
}

}  // namespace varnelt::packer
