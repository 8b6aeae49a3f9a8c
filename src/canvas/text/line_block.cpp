/*
 * Cuts the field's laid-out text into one bitmap per line, paints the bitmaps and stacks them as
 * children, with outlines slipped between on request. renderLines fills lines_ and lineViews_ in
 * step, so that one index means the same line in both; stack then sets the heights, justify the
 * sides and restack the depth. drawOutline works from those lines, so it must run again after
 * renderLines for the outlines to match. The pixels may be smaller than the block's units by
 * rasterScale_, which the views undo.
 */
#include "canvas/text/line_block.h"

#include <algorithm>

#include "canvas/text/line_paint.h"
#include "platform/core/arithmetic.h"

namespace varnelt::canvas {
namespace {

/// A face at least this opaque hides the outline under it, which therefore stays whole.
constexpr double OPAQUE_FACE = 0.95;

std::shared_ptr<Bitmap> viewOf(const BitmapData& pixels, double rasterScale, double alpha) {
    auto view = std::make_shared<Bitmap>(pixels, true);
    view->setScale(1 / rasterScale);
    view->setAlpha(alpha);
    return view;
}

}  // namespace

LineBlock::LineBlock() : field_(std::make_shared<TextField>()), outline_(std::make_unique<Outline>()) {}

int LineBlock::toIntSize(double size) {
    return toInt(size);
}

void LineBlock::setAlign(TextAlign align) {
    align_ = align;
    justify();
}

Result<void> LineBlock::renderLines(const std::vector<LineSpec>& specs, Point wantedScale, double top) {
    freeLines();
    // A layer pinched to nothing still has lines, of a pixel each.
    const auto sane = [](double value) { return std::isfinite(value) && value > 0 ? value : 0; };
    // Zero, negative, infinite and NaN scales become 0 here, and the bitmap sides are raised to 1
    // below.
    const Point scale{sane(wantedScale.x), sane(wantedScale.y)};
    top_ = top;

    // Both start at 1, so that an empty list of lines, or lines of no size, cannot cause a
    // division by zero.
    double largestSide = 1;
    double pixels = 1;
    for (const auto& [origin, size] : specs) {
        largestSide = std::max({largestSide, size.width * scale.x, size.height * scale.y});
        pixels += size.width * scale.x * size.height * scale.y;
    }
    // The total is an area, which shrinks with the square of the scale, hence the root: four times
    // MAX_RASTER_PIXELS gives 0.5. A side of twice MAX_RASTER_SIDE also gives 0.5. The smallest
    // factor applies to all lines alike.
    rasterScale_ = std::min({1.0, MAX_RASTER_SIDE / largestSide, std::sqrt(MAX_RASTER_PIXELS / pixels)});

    const Point raster = scale * rasterScale_;
    for (const auto& [origin, size] : specs) {
        auto made =
            BitmapData::transparent(std::max(1.0, size.width * raster.x), std::max(1.0, size.height * raster.y));
        if (!made) {
            freeLines();
            // The sides are bounded above, so only memory is short: the text is not drawn without the line.
            if (made.error().code == ErrorCode::TooLarge) throw std::bad_alloc();
            return made.error();
        }
        BitmapData line = *std::move(made);
        // The move comes before the scaling because the origin is in the field's pixels: an origin
        // of (10, 20) lands on (0, 0) at any scale.
        line.draw(*field_, {.matrix = Matrix{}.translate(-origin.x, -origin.y).scale(raster.x, raster.y)});
        faceFrames_.push_back(paintLine(line, fill_, StopAlpha::OverWhite));
        lines_.push_back(line);
        lineViews_.push_back(viewOf(line, rasterScale_, fill_.alpha));
    }
    // Until here each line has an entry, empty if its face is not animated, so that indices match
    // those of lines_.
    if (std::ranges::all_of(faceFrames_, [](const auto& frames) { return frames.empty(); })) faceFrames_.clear();
    stack();
    justify();
    restack();
    return {};
}

// Leaves the outlines alone: their views and pixels go in drawOutline, removeOutline or dispose.
void LineBlock::freeLines() {
    for (const auto& view : lineViews_) removeChild(*view);
    for (BitmapData& line : lines_) line.dispose();
    for (auto& frames : faceFrames_) {
        for (BitmapData& frame : frames) frame.dispose();
    }
    lines_.clear();
    lineViews_.clear();
    faceFrames_.clear();
}

void LineBlock::stack() {
    double y = top_;
    for (std::size_t i = 0; i < lineViews_.size(); ++i) {
        Bitmap& line = *lineViews_[i];
        // With heights of 20 and 30 and a leading of 0.5, the second line starts 20 + 15 = 35
        // below the first. A negative leading makes lines overlap.
        if (i > 0) y += lineViews_[i - 1]->height() + leading_ * line.height();
        line.setPosition(0, y);
    }
}

void LineBlock::justify() {
    const double widest = linesWidth();
    for (const auto& line : lineViews_) {
        const double room = widest - line->width();
        switch (align_) {
            case TextAlign::Left: line->setX(0); break;
            case TextAlign::Right: line->setX(room); break;
            case TextAlign::Center: line->setX(halve(room)); break;
        }
    }
}

/// Outline 0, line 0, outline 1, line 1…, with an outline from an earlier layout still under all.
void LineBlock::restack() {
    if (outlineShown_ && outlineViews_.size() == lineViews_.size()) {
        for (std::size_t i = 0; i < lineViews_.size(); ++i) {
            addChild(outlineViews_[i]);
            addChild(lineViews_[i]);
        }
    } else {
        for (const auto& line : lineViews_) addChild(line);
    }
}

void LineBlock::drawOutline(const document::Fill& fill, double outlineWidth) {
    for (const auto& view : outlineViews_) removeChild(*view);
    outlineViews_.clear();

    outline_->setFill(fill);
    // The outline is built on the lines' own pixels and scaled up with them: a width of 8 at a
    // rasterScale_ of 0.5 is built as 4 and shows as 8.
    outline_->setOutlineWidth(outlineWidth * rasterScale_);
    outline_->setSourceBitmaps(lines_);
    outline_->invalidate();
    // Must follow invalidate, which builds the outlines anew and would bring the erased parts
    // back.
    if (fill_.alpha < OPAQUE_FACE) outline_->cutFill();

    double left = 0;
    const auto& outlines = outline_->outlineBitmaps();
    for (std::size_t i = 0; i < lineViews_.size() && i < outlines.size(); ++i) {
        const Bitmap& line = *lineViews_[i];
        const auto view = viewOf(outlines[i], rasterScale_, fill.alpha);
        // Centres the outline on its line: 108 wide around a line of 100, it starts 4 to the left.
        view->setPosition(line.x() - (view->width() - line.width()) / 2,
                          line.y() - (view->height() - line.height()) / 2);
        left = std::min(left, view->x());
        outlineViews_.push_back(view);
    }
    outlineShown_ = true;
    if (!outlineViews_.empty()) {
        // If the first outline starts at (-4, -4), everything moves by (4, 4), which puts that
        // outline at (0, 0) and its line at (4, 4). As `left` starts at 0, outlines are never
        // pulled leftwards; vertically the shift also cancels top_.
        const Point shift{-left, -outlineViews_.front()->y()};
        for (const auto& view : outlineViews_) view->setPosition(view->position() + shift);
        for (const auto& view : lineViews_) view->setPosition(view->position() + shift);
    }
    restack();
}

void LineBlock::removeOutline() {
    if (!outlineShown_) return;
    outlineShown_ = false;
    for (const auto& view : outlineViews_) removeChild(*view);
    outlineViews_.clear();
    outline_->dispose();
    // The shift made by drawOutline lives only in the views' positions, so placing the lines
    // afresh from top_ and the alignment undoes it.
    stack();
    justify();
}

double LineBlock::linesWidth() const {
    double widest = 0;
    for (const auto& line : lineViews_) widest = std::max(widest, line->width());
    return widest;
}

std::vector<std::string> LineBlock::lineTexts() const {
    std::vector<std::string> texts;
    for (const TextLine& line : field_->lines()) texts.push_back(line.text);
    return texts;
}

std::vector<PlacedPicture> LineBlock::lineBitmaps() const {
    std::vector<PlacedPicture> pictures;
    // The counts can differ after a new layout whose outline has not been redrawn; the lines are
    // then copied without it.
    const bool outlined = outlineShown_ && outlineViews_.size() == lineViews_.size();
    for (std::size_t i = 0; i < lineViews_.size(); ++i) {
        const Bitmap& line = *lineViews_[i];
        if (!outlined) {
            pictures.push_back({line.bitmapData().clone(), line.position() * rasterScale_});
            continue;
        }
        const Bitmap& outline = *outlineViews_[i];
        BitmapData merged = outline.bitmapData().clone();
        const Point offset = (line.position() - outline.position()) * rasterScale_;
        merged.draw(line.bitmapData(), {.matrix = Matrix{}.translate(offset.x, offset.y)});
        pictures.push_back({merged, outline.position() * rasterScale_});
    }
    return pictures;
}

void LineBlock::animatePattern() {
    outline_->animatePattern();
    turnFrames(faceFrames_, lines_);
}

void LineBlock::dispose() {
    freeLines();
    for (const auto& view : outlineViews_) removeChild(*view);
    outlineViews_.clear();
    outlineShown_ = false;
    outline_->dispose();
    // The fill goes too, so a block that is used again needs setFill before renderLines.
    fill_ = {};
}

}  // namespace varnelt::canvas
