/*
 * Sets styled text as layers of bitmaps, where outline, face and shadow are each a silhouette
 * filled with its own paint. drawText sets a single line at a given size, while fitText searches
 * for the largest size at which the wrapped words stay inside a box. Both hand their lines to
 * drawBlock, which stacks them and lays one shadow beneath the whole. The side room that
 * measureFont finds at the reference size is scaled into the glyph pictures, so that overhanging
 * strokes are not cut off.
 */
#include "packer/catalogue/lettering.h"

#include <algorithm>
#include <cmath>

#include "packer/catalogue/pictures.h"
#include "packer/catalogue/source.h"
#include "platform/core/arithmetic.h"
#include "platform/display/bitmap.h"
#include "platform/text/text_field.h"

namespace varnelt::packer {
namespace {

constexpr double FREE_TEXT_SIZE = 40;
constexpr double OUTLINE_MAX_WIDTH = 20;
constexpr double OUTLINE_STRENGTH = 50;
constexpr double SHADOW_MAX_BLUR = 25;
constexpr double SHADOW_DISTANCE = 2;
/// A face that is more translucent than this is cut out of its outline.
constexpr double SOLID_FACE_ALPHA = 0.95;
constexpr double BOX_MARGIN = 4;
/// Keeps an empty line from having no width, which the canvas cannot draw.
constexpr int MIN_SIDE_ROOM = 5;

// Outline and shadow have factors of their own because in a callout the outline follows the font
// size, while the shadow follows the scale of the bubble. Free text uses one factor for both.
struct Scales {
    double fontSize;
    double outline;
    double shadow;
};

/// Lines and outlines lie within `bounds`; the shadow may reach beyond.
struct Block {
    std::shared_ptr<Sprite> sprite;
    Rect bounds;
};

BitmapData blank(Size size) {
    return must(BitmapData::transparent(size.width, size.height));
}

Paint paintFor(const Fill& fill, const Rect& area) {
    if (const auto* gradient = std::get_if<Gradient>(&fill.paint)) {
        return GradientPaint{gradient->type, gradient->stops, area, toRadians(gradient->degrees)};
    }
    if (const auto* pattern = std::get_if<Pattern>(&fill.paint)) {
        return BitmapPaint{.tile = drawMovie(*pattern->tile, area.height / pattern->tile->declaredSize().height)};
    }
    return SolidPaint{std::get<Color>(fill.paint)};
}

/// The shape of `silhouette` in the paint of `fill`, with its top left at `position`.
std::shared_ptr<Bitmap> painted(const BitmapData& silhouette, const Fill& fill, Point position) {
    const auto sheet = std::make_shared<Shape>();
    // The area is that of this one silhouette, so in a block of several lines each face gets the
    // whole gradient.
    sheet->graphics().drawRect(silhouette.rect(), paintFor(fill, silhouette.rect()));
    BitmapData pixels = blank(silhouette.size());
    pixels.draw(*sheet);
    // The sheet is a full rectangle until the silhouette's alpha cuts it to shape.
    pixels.copyAlpha(silhouette, silhouette.rect(), {});

    auto bitmap = std::make_shared<Bitmap>(pixels, true);
    bitmap->setPosition(position);
    bitmap->setAlpha(fill.alpha);
    return bitmap;
}

/// `source` through `filter`, in a picture that has grown evenly on all sides.
template <class Filter>
BitmapData filtered(const BitmapData& source, const Filter& filter) {
    // The grown area starts at negative coordinates. If a filter reaches 6 pixels, a 40 × 20
    // source gives {-6, -6, 52, 32}, and the source is placed at (6, 6) in the result.
    const Rect reach = filter.grow(source.rect());
    BitmapData result = blank(reach.size());
    result.applyFilter(source, source.rect(), {-reach.x, -reach.y}, filter);
    return result;
}

Point growthOf(const BitmapData& grown, const BitmapData& source) {
    // Half the difference is the margin on one side: 52 - 40 gives 6. This holds only while a
    // filter grows evenly, as callers use it to move the grown picture back.
    return Point{double(grown.width() - source.width()), double(grown.height() - source.height())} * 0.5;
}

/// The part `area` of `object`, in the object's own coordinates.
BitmapData snapshot(const DisplayObject& object, const Rect& area) {
    BitmapData picture = blank(area.size());
    picture.draw(object, {.matrix = Matrix{}.translate(-area.x, -area.y)});
    return picture;
}

std::shared_ptr<TextField> fieldOf(const std::string& font, double size, const std::string& text) {
    return std::make_shared<TextField>(TextFormat{.font = font, .size = size}, text);
}

BitmapData glyphsOf(const Font& font, double size, const std::string& line) {
    const auto field = fieldOf(font.name, size, line);
    // The side room was measured at the reference size. At half that size a room of 20 becomes 10,
    // so the picture starts 10 to the left of the field and is 20 wider than the text. Vertically
    // it starts below the gutter, so that lines stack without it.
    const double k = size / REFERENCE_FONT_SIZE;
    return snapshot(*field, {-font.sideRoom * k, TextField::GUTTER, field->textWidth() + 2 * font.sideRoom * k,
                             field->textHeight()});
}

std::shared_ptr<Bitmap> outlineOf(const BitmapData& glyphs, Point position, const TextStyle& style, double scale) {
    const double width = style.outlineWidth * OUTLINE_MAX_WIDTH * scale;
    // The high strength pushes the soft glow towards full opacity, which makes it a firm outline
    // rather than a haze.
    BitmapData silhouette =
        filtered(glyphs, GlowFilter{.blur = {width, width}, .strength = OUTLINE_STRENGTH, .round = true});
    const Point growth = growthOf(silhouette, glyphs);
    // The outline's colour would otherwise show through the face. The glyphs lie `growth` inside
    // the larger silhouette, so the erasing copy has to be moved by as much.
    if (style.face.alpha < SOLID_FACE_ALPHA) {
        silhouette.draw(glyphs, {.matrix = Matrix{}.translate(growth.x, growth.y), .blend = Blend::Erase});
    }
    return painted(silhouette, style.outline, position - growth);
}

std::shared_ptr<Bitmap> shadowOf(const Block& block, const TextStyle& style, double scale) {
    // The sprite already holds outlines and faces, so the shadow takes the shape of both.
    const BitmapData source = snapshot(*block.sprite, block.bounds);
    const double blur = style.shadowBlur * SHADOW_MAX_BLUR * scale;
    const BitmapData blurred = filtered(source, BlurFilter{blur, blur, 2});
    const Point offset = style.shadowOffset * (SHADOW_DISTANCE * scale);
    return painted(blurred, style.shadow, block.bounds.topLeft() - growthOf(blurred, source) + offset);
}

Block drawBlock(const TextStyle& style, const std::vector<std::string>& lines, const Scales& scales) {
    std::vector<BitmapData> glyphs;
    int widest = 0;
    for (const std::string& line : lines) {
        glyphs.push_back(glyphsOf(style.font, scales.fontSize, line));
        widest = std::max(widest, glyphs.back().width());
    }

    Block block{std::make_shared<Sprite>(), {}};
    double y = 0;
    for (const BitmapData& line : glyphs) {
        if (line != glyphs.front()) y += style.leading * line.height();
        // With the widest line at 300 and this one at 240, 60 are spare: centred text starts at
        // 30, right-aligned text at 60. Any other value of `align` means left.
        const int spare = widest - line.width();
        const int x = style.align == "center" ? halve(spare) : style.align == "right" ? spare : 0;
        // Only the position is rounded. `y` keeps its fraction, so the error does not add up from
        // line to line.
        const Point position{double(x), std::round(y)};
        // Later children cover earlier ones, so an outline has to go in before its own face.
        if (style.outlineWidth > 0) block.sprite->addChild(outlineOf(line, position, style, scales.outline));
        block.sprite->addChild(painted(line, style.face, position));
        y += line.height();
    }
    // Measured before the shadow goes in at the very back, because fitText centres the block by
    // these bounds and a shadow would pull it to one side.
    block.bounds = block.sprite->localBounds();
    if (style.shadow.alpha > 0) block.sprite->addChildAt(shadowOf(block, style, scales.shadow), 0);
    return block;
}

/// Breaks `words` into lines at the given size; none when they do not fit `room`.
std::optional<std::vector<std::string>> wrap(const std::vector<std::string>& words, const std::string& font,
                                             double size, Size room) {
    const auto field = fieldOf(font, size, "");
    const auto fits = [&](const std::string& line) {
        field->setText(line);
        return field->textWidth() <= room.width;
    };
    std::vector<std::string> lines;
    for (const std::string& word : words) {
        // Words go onto the current line as long as it stays within the width, and a new line
        // begins only when the next word would not fit.
        if (!lines.empty() && fits(lines.back() + " " + word)) {
            lines.back() += " " + word;
            continue;
        }
        lines.push_back(word);
        // A single word that is too wide cannot be broken, so the size fails. The call to `fits`
        // also leaves just this word in the field, which makes the height that of one line.
        if (!fits(word) || double(lines.size()) * field->textHeight() > room.height) return std::nullopt;
    }
    return lines;
}

}  // namespace

Font measureFont(int id, const std::string& name) {
    // Room on either side of the line in which ink that overhangs it can be seen.
    constexpr double MARGIN = REFERENCE_FONT_SIZE / 2;
    Font font{id, name, MIN_SIDE_ROOM};
    const auto field = fieldOf(name, REFERENCE_FONT_SIZE, "");
    // These are the printable ASCII characters without the space, which has no ink. They are tried
    // one by one, and the one that overhangs furthest decides.
    for (char glyph = '!'; glyph <= '~'; ++glyph) {
        field->setText({glyph});
        const Rect line{TextField::GUTTER, TextField::GUTTER, field->textWidth(), field->textHeight()};
        const Rect area = line.inflated(MARGIN, 0);
        const std::optional<Rect> seen = snapshot(*field, area).visibleBounds();
        if (!seen) continue;
        // The ink was found in the snapshot's coordinates, and this brings it back to those of the
        // field, where `line` is.
        const Rect ink = seen->translated(area.topLeft());
        // The canvas draws a line with its left gutter, which takes that much from the room on the right.
        const double overhang = std::max(line.x - ink.x, ink.right() - line.right() + TextField::GUTTER);
        // Rounded up so that no part of a pixel is lost: an overhang of 7.2 raises the room from 5
        // to 8.
        font.sideRoom = std::max(font.sideRoom, toInt(std::ceil(overhang)));
    }
    return font;
}

BitmapData drawText(const TextStyle& style, const std::string& text, double size) {
    // Outline and shadow grow with the text: at a size of 80 both are twice as large as at 40.
    const double scale = size / FREE_TEXT_SIZE;
    const Block block = drawBlock(style, {text}, {size, scale, scale});
    // The sprite's full bounds are used here rather than those of the block, which leave out the
    // shadow.
    return trimmed(snapshot(*block.sprite, block.sprite->localBounds()));
}

std::shared_ptr<Sprite> fitText(const TextStyle& style, const std::string& text, const Rect& box, double scale) {
    const std::vector<std::string> words = splitWords(text);
    const Size room{box.width - BOX_MARGIN, box.height - BOX_MARGIN};
    int fitting = 0;
    // A binary search in which `fitting` is the largest size known to fit, with 0 for none yet,
    // and `tooLarge` is taken not to. A room 50 high starts at 100 and tries 50, then 25 or 75,
    // until the two are neighbours. If the margin uses up the height, the loop does not run and
    // `fitting` stays 0.
    for (int tooLarge = toInt(2 * room.height); tooLarge - fitting > 1;) {
        const int size = (fitting + tooLarge) / 2;
        (wrap(words, style.font.name, size, room) ? fitting : tooLarge) = size;
    }
    // Without words, wrap succeeds with no lines at all, so empty text needs a test of its own.
    if (fitting == 0 || words.empty()) throw Defect("the text \"" + text + "\" cannot be set in its box");

    const double size = fitting;
    // The search has already wrapped the same words at this size, so there is a result to
    // dereference.
    const Block block =
        drawBlock(style, *wrap(words, style.font.name, size, room), {size, size / REFERENCE_FONT_SIZE, scale});
    const Point offset = box.center() - block.bounds.center();
    // Whole pixels keep the finished bitmaps from being blurred when they are drawn.
    block.sprite->setPosition(std::round(offset.x), std::round(offset.y));
    return block.sprite;
}

}  // namespace varnelt::packer
