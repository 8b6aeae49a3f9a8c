/*
 * Grows each source line with a strong black glow, then recolours the result with the fill.
 * invalidate needs the sources, width and fill set beforehand, and cutFill works on what
 * invalidate built. outlines_ matches sources_ by index, and frames_ is either empty or matches
 * both.
 */
#include "canvas/text/outline.h"

#include <algorithm>

#include "canvas/text/line_paint.h"
#include "platform/core/arithmetic.h"

namespace varnelt::canvas {
namespace {

/// Enough to make the grown coverage solid, but for a soft rim.
constexpr double GLOW_STRENGTH = 50;

// The strength multiplies the blurred coverage, so 0.02 already comes out as 1. The black is a
// placeholder that the tint or paintLine replaces.
GlowFilter glowOf(double width) {
    return {.color = 0x000000,
            .alpha = 1,
            .blur = {.blurX = width, .blurY = width, .passes = 1},
            .strength = GLOW_STRENGTH,
            .round = true};
}

}  // namespace

void Outline::invalidate() {
    dispose();
    const GlowFilter glow = glowOf(outlineWidth_);
    for (const BitmapData& line : sources_) {
        const Rect area = glow.grow(line.rect());
        BitmapData outline = orNoRoom(BitmapData::transparent(std::max(1.0, area.width), std::max(1.0, area.height)));
        // The bitmap begins at the grown area's corner: if that is (-4, -4), the line is filtered
        // in at (4, 4).
        outline.applyFilter(line, line.rect(), area.topLeft() * -1, glow);
        outlines_.push_back(std::move(outline));
    }
    for (BitmapData& outline : outlines_) {
        // paintLine leaves colour fills alone, so without this the outline would stay black.
        if (fill_.type == document::FillType::COLOR) tintLine(outline, fill_.color);
        std::vector<BitmapData> frames = paintLine(outline, fill_, StopAlpha::Translucent);
        if (!frames.empty()) frames_.push_back(std::move(frames));
    }
    // A list missing for one outline would shift the indices of those after it, so the animation
    // is dropped altogether.
    if (frames_.size() != outlines_.size()) frames_.clear();
}

void Outline::cutFill() {
    for (std::size_t i = 0; i < std::min(sources_.size(), outlines_.size()); ++i) {
        const BitmapData& line = sources_[i];
        // An outline of 108 by 48 around a line of 100 by 40 gives an offset of (4, 4).
        const Point offset{double(halve(outlines_[i].width() - line.width())),
                           double(halve(outlines_[i].height() - line.height()))};
        const DrawOptions erase{.matrix = Matrix{}.translate(offset.x, offset.y), .blend = Blend::Erase};
        if (frames_.empty()) {
            outlines_[i].draw(line, erase);
        } else {
            for (BitmapData& frame : frames_[i]) frame.draw(line, erase);
        }
    }
}

void Outline::animatePattern() {
    turnFrames(frames_, outlines_);
}

// Leaves sources_ as they are: they belong to the text block, and invalidate reads them right
// after calling this.
void Outline::dispose() {
    for (BitmapData& outline : outlines_) outline.dispose();
    outlines_.clear();
    for (auto& frames : frames_) {
        for (BitmapData& frame : frames) frame.dispose();
    }
    frames_.clear();
}

void turnFrames(std::vector<std::vector<BitmapData>>& frames, std::vector<BitmapData>& shown) {
    for (std::size_t i = 0; i < std::min(frames.size(), shown.size()); ++i) {
        std::vector<BitmapData>& list = frames[i];
        if (list.empty()) continue;
        // Frames A, B, C become B, C, A, and B is copied into the bitmap already in `shown`, which
        // stays in place.
        std::rotate(list.begin(), list.begin() + 1, list.end());
        shown[i].copyPixels(list.front(), list.front().rect(), {});
    }
}

}  // namespace varnelt::canvas
