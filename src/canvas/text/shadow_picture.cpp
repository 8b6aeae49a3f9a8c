/*
 * Merges the casting pictures into one transparent bitmap just big enough for their union, colours
 * it by the fill, and blurs it into a second, larger bitmap. The work may run at half size, so
 * every position and size is multiplied by the scale going in and divided by it coming out.
 */
#include "canvas/text/shadow_picture.h"

#include "canvas/text/line_paint.h"

namespace varnelt::canvas {
namespace {

/// Two passes: soft, yet no wider than the amount asks.
constexpr int SHADOW_PASSES = 2;
/// From this blur on, in pixels either way, a shadow made at half the size cannot be told from one at full size.
constexpr double WIDE_BLUR = 8;

}  // namespace

std::optional<ShadowPicture> renderShadow(const std::vector<PlacedPicture>& casters, const document::Fill& fill,
                                          Point blur) {
    std::optional<Rect> covered;
    for (const auto& [pixels, position] : casters) {
        if (!pixels) continue;
        const Rect area = pixels.rect().translated(position);
        covered = covered ? covered->united(area) : area;
    }
    if (!covered) return std::nullopt;
    // Rounding outwards keeps edge pixels: a union from 2.3 to 9.1 gets origin 2 and width 8, or 4
    // at half size.
    const Point origin{std::floor(covered->x), std::floor(covered->y)};
    // Both axes must be wide: a blur of (10, 8) halves the size, (10, 4) does not.
    const double scale = std::min(blur.x, blur.y) >= WIDE_BLUR ? 0.5 : 1;
    const Size size{std::ceil((std::ceil(covered->right()) - origin.x) * scale),
                    std::ceil((std::ceil(covered->bottom()) - origin.y) * scale)};

    BitmapData source = orNoRoom(BitmapData::transparent(size.width, size.height));
    if (!source) return std::nullopt;
    for (const auto& [pixels, position] : casters) {
        if (!pixels) continue;
        BitmapData caster = pixels;
        if (fill.type == document::FillType::GRADIENT) {
            // Painting on a clone leaves the caller's picture its own colours.
            caster = pixels.clone();
            paintLine(caster, fill, StopAlpha::Translucent);
        }
        const Point to = (position - origin) * scale;
        if (scale == 1) {
            source.copyPixels(caster, caster.rect(), to, CopyMode::Merge);
        } else {
            source.draw(caster, {.matrix = Matrix{}.scale(scale).translate(to.x, to.y)});
        }
    }
    if (fill.type == document::FillType::COLOR) tintLine(source, fill.color);

    const BlurFilter filter{.blurX = blur.x * scale, .blurY = blur.y * scale, .passes = SHADOW_PASSES};
    const Rect grown = filter.grow(source.rect());
    BitmapData shadow = orNoRoom(BitmapData::transparent(grown.width, grown.height));
    if (!shadow) return std::nullopt;
    // The grown rectangle starts at negative coordinates: with a left edge of -6, the source goes
    // in at 6.
    shadow.applyFilter(source, source.rect(), grown.topLeft() * -1, filter);
    source.dispose();
    const Rect area{origin.x + grown.x / scale, origin.y + grown.y / scale, grown.width / scale, grown.height / scale};
    return ShadowPicture{std::move(shadow), area, scale};
}

}  // namespace varnelt::canvas
