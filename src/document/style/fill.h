#pragma once

#include <memory>
#include <optional>
#include <string_view>
#include <vector>

#include "platform/display/graphics.h"
#include "platform/image/bitmap_data.h"

namespace varnelt::inline platform {
class Movie;
}

namespace varnelt::document {

enum class FillType { COLOR, GRADIENT, PATTERN };

/// The paint of a text's face, of its outline or of a shadow. It remembers the values of all three types, so that
/// switching back loses nothing. Copies share the pattern and its preview: nobody disposes those.
struct Fill {
    /// The news that a pattern was set. A fill is a value here, so there is no source to raise it on, and no part of
    /// the app listens for it: the commands that set a pattern send the canvas its redraw themselves.
    static constexpr std::string_view PATTERN_UPDATE = "FillPAtternUpdate";

    FillType type = FillType::COLOR;
    double alpha = 1;
    Color color = 0xFFFFF7;

    /// The gradient as its editor shows it. Drawing goes by the functions below, which honour `inverted`.
    GradientType gradientType = GradientType::Linear;
    std::vector<Color> colorsOriginal{0x000000, 0xABCDEF, 0xFFFFFF};
    std::vector<double> alphasOriginal{1, 1, 1};
    std::vector<double> ratios{0, 128, 255};
    double angleOriginal = 90;  ///< Degrees.
    bool inverted = false;

    std::optional<int> patternId;
    /// Its declared size is the tile's.
    std::shared_ptr<Movie> pattern;
    BitmapData patternPreview;

    static Fill plain(Color color, double alpha = 1);

    /// Inverting reverses a radial gradient's colours and alphas, and turns a linear one by 180 degrees.
    std::vector<Color> colors() const;
    std::vector<double> alphas() const;
    double angle() const;
    /// One stop for each colour that has a ratio. A stop without an alpha is opaque.
    std::vector<GradientStop> stops() const;

    /// Makes this a pattern fill.
    void setPattern(int id, std::shared_ptr<Movie> movie, BitmapData preview);
    /// Zero without a pattern.
    Size patternSize() const;
    /// Whether the pattern has more than one frame, whichever type is in use.
    bool animated() const;
};

}  // namespace varnelt::document
