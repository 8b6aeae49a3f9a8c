#pragma once

#include <memory>

#include "platform/core/bytes.h"
#include "platform/image/bitmap_data.h"
#include "platform/movie/movie.h"

namespace varnelt::packer {

/// The longer side of a list icon: a tile of the overlays gallery shows it at about this size on a dense screen.
inline constexpr double ICON_SIDE = 192;

/// A movie's file, and the movie as the app will load it.
struct Artwork {
    Bytes file;
    std::shared_ptr<Movie> movie;
};

/// A `Defect` for a file that the app would refuse.
Artwork loadArtwork(Bytes file);

/// The factor that brings the longer side of `size` to `side`.
double fitScale(Size size, double side);
/// The movie's declared area, on a transparent ground.
BitmapData drawMovie(const Movie& movie, double scale);
/// `picture` with its longer side brought to `side`.
BitmapData fitted(const BitmapData& picture, double side);
/// The largest middle part of `picture` that has the shape of `size`, brought to that size.
BitmapData covering(const BitmapData& picture, Size size);
/// `picture` without its transparent margin. A `Defect` when nothing is left.
BitmapData trimmed(const BitmapData& picture);

Bytes png(const BitmapData& picture);
Bytes jpeg(const BitmapData& picture);
/// The list icon of a movie, as a PNG.
Bytes iconOf(const Movie& movie);

}  // namespace varnelt::packer
