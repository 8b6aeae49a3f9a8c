#include "canvas/text/shadow_picture.h"

#include "canvas/text/line_paint.h"

namespace varnelt::canvas {
namespace {

/// Two passes: soft, yet no wider than the amount asks.
constexpr int SHADOW_PASSES = 2;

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
    const Rect whole{std::floor(covered->x), std::floor(covered->y),
                     std::ceil(covered->right()) - std::floor(covered->x),
                     std::ceil(covered->bottom()) - std::floor(covered->y)};

    auto source = BitmapData::transparent(whole.width, whole.height);
    if (!source) return std::nullopt;
    for (const auto& [pixels, position] : casters) {
        if (!pixels) continue;
        BitmapData caster = pixels.clone();
        if (fill.type == document::FillType::COLOR) tintLine(caster, fill.color);
        if (fill.type == document::FillType::GRADIENT) paintLine(caster, fill, StopAlpha::Translucent);
        source->copyPixels(caster, caster.rect(), position - whole.topLeft(), CopyMode::Merge);
    }

    const BlurFilter filter{.blurX = blur.x, .blurY = blur.y, .passes = SHADOW_PASSES};
    const Rect area = filter.grow(whole);
    auto shadow = BitmapData::transparent(area.width, area.height);
    if (!shadow) return std::nullopt;
    shadow->applyFilter(*source, source->rect(), whole.topLeft() - area.topLeft(), filter);
    source->dispose();
    return ShadowPicture{*std::move(shadow), area};
}

}  // namespace varnelt::canvas
