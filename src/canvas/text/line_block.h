#pragma once

#include <memory>
#include <string>
#include <vector>

#include "canvas/text/outline.h"
#include "canvas/text/shadow_picture.h"
#include "platform/core/bounds.h"
#include "platform/display/bitmap.h"
#include "platform/display/sprite.h"
#include "platform/text/text_field.h"

namespace varnelt::canvas {

/// What the free text's block and the callout's have in common: a stack of line bitmaps, each painted with the face's
/// fill and shown at its alpha, with an outline under each line on request.
///
/// A line is never less than a pixel either way, so that an empty line keeps its height and shows nothing. Lines too
/// large to hold are drawn smaller and shown scaled up, at the same place and size.
class LineBlock : public Sprite {
public:
    /// The font size at which fonts give their drawing allowances.
    static constexpr int FONT_SIZE_REF = 90;

    /// Fields that count in pixels at `FONT_SIZE_REF`: glyphs shift right and down, lines widen, the last heightens.
    int offsetX = 0;
    int offsetY = 0;
    int offsetW = 0;
    int offsetH = 0;

    /// The gap between lines, as a fraction of the lower line's height.
    void setLeading(double leading) { leading_ = leading; }
    void setFill(const document::Fill& fill) { fill_ = fill; }
    /// Places the lines that there are at once.
    void setAlign(TextAlign align);

    double fontSizeK() const { return double(fontSize_) / FONT_SIZE_REF; }

    /// Builds the outline in `fill`, `outlineWidth` pixels wide, under the lines, and moves all so that it starts at
    /// the top, and at the left unless it lies right of it.
    void drawOutline(const document::Fill& fill, double outlineWidth);
    /// Takes a shown outline away and places the lines again.
    void removeOutline();
    bool hasOutline() const { return outlineShown_; }

    /// The widest line, outlines not counted; lines are justified against it. Not `width()`, which measures all
    /// that shows, as for every display object.
    double linesWidth() const;
    /// Around all that shows, outlines included.
    double realWidth() const { return localBounds().width; }
    double realHeight() const { return localBounds().height; }

    /// Separate copies of the lines, each over its outline when one shows, in the pixels of `rasterScale`, and where
    /// they lie in the block times that scale.
    std::vector<PlacedPicture> lineBitmaps() const;
    /// The line pixels' size against the block's: below 1 only for lines that were too large to hold.
    double rasterScale() const { return rasterScale_; }
    int lineCount() const { return int(lines_.size()); }
    /// The text of each line as it was laid out, with the break that ends it.
    std::vector<std::string> lineTexts() const;

    /// One step of animated face and outline patterns.
    void animatePattern();
    void dispose();

protected:
    LineBlock();

    /// Their pixels, largest side and total, above which lines are drawn smaller.
    static constexpr double MAX_RASTER_SIDE = bounds::LINE_RASTER_SIDE;
    static constexpr double MAX_RASTER_PIXELS = bounds::LINE_RASTER_PIXELS;

    /// The part of the field that a line shows, in the field's pixels.
    struct LineSpec {
        Point origin;  ///< What lands on the line's top left.
        Size size;
    };

    /// The field that lays out and draws the glyphs.
    TextField& field() { return *field_; }
    const document::Fill& fill() const { return fill_; }
    void setFontSize(double size) { fontSize_ = toIntSize(size); }
    int fontSize() const { return fontSize_; }
    static int toIntSize(double size);

    /// Draws each line of the field into its own bitmap, at `scale` of the field, and paints the face. The first line
    /// lies at `top`. Replaces the lines; an outline stays until it is drawn again or removed. Fails only when memory
    /// runs out, and then shows no lines.
    Result<void> renderLines(const std::vector<LineSpec>& specs, Point scale, double top);
    void freeLines();

private:
    void stack();
    void justify();
    void restack();

    std::shared_ptr<TextField> field_;
    std::unique_ptr<Outline> outline_;
    document::Fill fill_;
    double leading_ = 0;
    TextAlign align_ = TextAlign::Left;
    int fontSize_ = 12;
    double top_ = 0;
    double rasterScale_ = 1;

    std::vector<BitmapData> lines_;
    std::vector<std::shared_ptr<Bitmap>> lineViews_;
    std::vector<std::vector<BitmapData>> faceFrames_;
    std::vector<std::shared_ptr<Bitmap>> outlineViews_;
    bool outlineShown_ = false;
};

}  // namespace varnelt::canvas
