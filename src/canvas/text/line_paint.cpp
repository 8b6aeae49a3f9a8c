/*
 * Replaces the colour of already drawn glyphs with a gradient or a tiled movie pattern, using the
 * line's own alpha as the mask. paintLine picks the way by the fill's type; patterns go through
 * patternFrame once per frame, and the finished frames are handed back for the caller to turn.
 */
#include "canvas/text/line_paint.h"

#include "platform/core/arithmetic.h"
#include "platform/display/sprite.h"
#include "platform/movie/movie.h"

namespace varnelt::canvas {
namespace {

void paintGradient(BitmapData& line, const document::Fill& fill, StopAlpha stops) {
    const Rect box = line.rect();
    Shape shape;
    shape.graphics().drawRect(box, GradientPaint{fill.gradientType, fill.stops(), box, toRadians(fill.angle())});
    // The gradient is flattened on an opaque bitmap first, and only then takes the glyphs' alpha,
    // so a translucent stop changes the colour but not the coverage.
    if (stops == StopAlpha::OverWhite) {
        BitmapData painted = orNoRoom(BitmapData::opaque(box.width, box.height));
        painted.draw(shape);
        painted.copyAlpha(line, box, {});
        line.copyPixels(painted, box, {});
    } else {
        BitmapData painted = orNoRoom(BitmapData::transparent(box.width, box.height));
        painted.draw(shape);
        line.copyPixels(painted, box, {}, line, {});
    }
}

/// One frame of the pattern, tiled over the line and cut to its glyphs.
Result<BitmapData> patternFrame(const BitmapData& line, Movie& pattern, Size tileSize) {
    const double scale = line.height() / tileSize.height;
    auto tile = BitmapData::opaque(std::max(1.0, tileSize.width * scale), std::max(1.0, tileSize.height * scale));
    auto frame = BitmapData::transparent(line.width(), line.height());
    if (!tile) return tile.error();
    if (!frame) return frame.error();
    tile->draw(pattern, {.matrix = Matrix{}.scale(scale)});

    Shape tiled;
    tiled.graphics().drawRect(line.rect(), BitmapPaint{*tile, {}, true});
    frame->draw(tiled);
    frame->copyAlpha(line, line.rect(), {});
    return frame;
}

std::vector<BitmapData> paintPattern(BitmapData& line, const document::Fill& fill) {
    const Size tileSize = fill.patternSize();
    // An empty size must stop here, since patternFrame divides by the tile's height.
    if (!fill.pattern || Rect{0, 0, tileSize.width, tileSize.height}.empty()) return {};
    Movie& pattern = *fill.pattern;
    const int frameCount = fill.animated() ? pattern.totalFrames() : 1;
    std::vector<BitmapData> frames;
    for (int frame = 1; frame <= frameCount; ++frame) {
        pattern.gotoFrame(frame);
        auto painted = patternFrame(line, pattern, tileSize);
        // A pattern too large to tile leaves the glyphs in the face's colour.
        if (!painted) break;
        frames.push_back(*std::move(painted));
    }
    // Rewinds the movie even when the loop broke off early.
    pattern.gotoFrame(1);
    // All frames or none: the line has not been touched yet, so it keeps its plain colour.
    if (int(frames.size()) < frameCount) return {};
    line.copyPixels(frames.back(), line.rect(), {});
    // A still pattern is already in the line and has nothing to turn.
    if (frameCount == 1) frames.clear();
    return frames;
}

}  // namespace

std::vector<BitmapData> paintLine(BitmapData& line, const document::Fill& fill, StopAlpha stops) {
    // Outlines that could not be made arrive here as empty bitmaps.
    if (!line) return {};
    switch (fill.type) {
        case document::FillType::COLOR: return {};
        case document::FillType::GRADIENT: paintGradient(line, fill, stops); return {};
        case document::FillType::PATTERN: return paintPattern(line, fill);
    }
    return {};
}

void tintLine(BitmapData& line, Color color) {
    line.colorTransform(ColorTransform::tint(color));
}

}  // namespace varnelt::canvas
