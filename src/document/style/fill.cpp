/*
 * Works out what a fill draws from what its editor stores: the originals are never altered, and
 * inversion is applied afresh at each call. Colours and alphas go through one helper, so each
 * alpha stays with its colour, and the stops then pair both with the ratios.
 */
#include "document/style/fill.h"

#include <algorithm>

#include "platform/movie/movie.h"

namespace varnelt::document {
namespace {

template <class T>
std::vector<T> inDrawingOrder(const Fill& fill, std::vector<T> values) {
    // The ratios stay put: inverted radial colours 1, 2, 3 at 0, 128, 255 become 3, 2, 1 at those
    // places. A linear gradient keeps its order, since angle() turns it instead.
    if (fill.inverted && fill.gradientType == GradientType::Radial) std::ranges::reverse(values);
    return values;
}

}  // namespace

Fill Fill::plain(Color color, double alpha) {
    Fill fill;
    fill.color = color;
    fill.alpha = alpha;
    return fill;
}

std::vector<Color> Fill::colors() const {
    return inDrawingOrder(*this, colorsOriginal);
}

std::vector<double> Fill::alphas() const {
    return inDrawingOrder(*this, alphasOriginal);
}

double Fill::angle() const {
    return inverted && gradientType == GradientType::Linear ? angleOriginal + 180 : angleOriginal;
}

std::vector<GradientStop> Fill::stops() const {
    const std::vector<Color> stopColors = colors();
    const std::vector<double> stopAlphas = alphas();
    std::vector<GradientStop> stops;
    // Surplus colours or ratios are dropped: three colours with two ratios give two stops.
    for (std::size_t i = 0; i < std::min(stopColors.size(), ratios.size()); ++i) {
        stops.push_back({stopColors[i], i < stopAlphas.size() ? stopAlphas[i] : 1, ratios[i]});
    }
    return stops;
}

void Fill::setPattern(int id, std::shared_ptr<Movie> movie, BitmapData preview) {
    type = FillType::PATTERN;
    patternId = id;
    pattern = std::move(movie);
    patternPreview = std::move(preview);
}

Size Fill::patternSize() const {
    return pattern ? pattern->declaredSize() : Size{};
}

bool Fill::animated() const {
    return pattern && pattern->totalFrames() > 1;
}

}  // namespace varnelt::document
