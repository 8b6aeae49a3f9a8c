#include "platform/image/filters.h"

#include "platform/core/account.h"
#include "platform/core/bounds.h"
#include "platform/image/bitmap_access.h"
#include "platform/image/bitmap_data.h"
#include "platform/image/image_planes.h"
#include "platform/image/pixels/blur.h"
#include "platform/image/pixels/channels.h"
#include "platform/image/pixels/glow.h"
#include "platform/image/pixels/spread.h"
#include "platform/image/whole_pixels.h"

namespace varnelt::inline platform {
namespace {

/// Amounts come from documents. This bounds the margin, and so the memory, that one can ask for.
constexpr double MAX_AMOUNT = bounds::FILTER_AMOUNT;
constexpr int MAX_PASSES = bounds::FILTER_PASSES;

/// NaN counts as `low`.
double bounded(double value, double low, double high) {
    return value > low ? std::min(value, high) : low;
}

pixels::BlurBox boxOf(const BlurFilter& filter) {
    return {bounded(filter.blurX, 1, MAX_AMOUNT), bounded(filter.blurY, 1, MAX_AMOUNT),
            std::clamp(filter.passes, 1, MAX_PASSES)};
}

/// Proportional to the amount, so that an outline looks the same on screen and in a larger export.
double roundReachOf(const BlurFilter& filter) {
    return bounded(std::max(filter.blurX, filter.blurY), 0, MAX_AMOUNT) / 2 * boxOf(filter).passes;
}

void run(const BlurFilter& filter, pixels::Target sheet) {
    pixels::blur(sheet, boxOf(filter));
}

void run(const GlowFilter& filter, pixels::Target sheet) {
    const double strength = bounded(filter.strength, 0, 255);
    if (strength == 0) return;
    const pixels::Buffer<pixels::Alpha> coverage = pixels::alphaChannel(sheet);
    if (filter.round) {
        // A box fades out over twice its reach, and strength steepens that slope.
        const double reach = roundReachOf(filter.blur);
        pixels::spread(coverage, reach, 2 * reach / strength);
    } else {
        pixels::blur(coverage, boxOf(filter.blur));
    }
    const pixels::Pixel color = pixels::faded(opaqueArgb(filter.color), roundHalfUp(bounded(filter.alpha, 0, 1) * 255));
    pixels::underlay(sheet, coverage, filter.round ? 1 : strength, color);
}

/// Filters on a transparent sheet that holds all that can reach the target, and copies the result across.
template <class Filter>
void apply(BitmapData& target, const BitmapData& source, const Rect& area, Point to, const Filter& filter) {
    const Rect placed = wholePixels(Rect{to.x, to.y, area.width, area.height});
    if (!source || !target || placed.empty()) return;
    const Rect place = filter.grow(placed).intersected(filter.grow(target.rect()));
    const Transfer result({0, 0, place.width, place.height}, {0, 0, place.width, place.height}, place.topLeft(),
                          target.rect());
    if (result.empty()) return;

    // The sheet, and a pass of the filter over it for each of the blur's at most three.
    const Charge held(std::int64_t(place.width) * std::int64_t(place.height) * 4);
    chargeWork(Account::Rates::PAINTING);
    chargePixels(place.width * place.height * 4);
    const pixels::Buffer<pixels::Pixel> sheet(int(place.width), int(place.height));
    if (const Transfer input(source.rect(), area, to, place); !input.empty()) {
        pixels::copy(sheet.part(input.to.translated(place.topLeft() * -1)),
                     sourceOf(BitmapAccess::read(source)).part(input.from));
    }
    run(filter, sheet);

    if (QImage* image = BitmapAccess::write(target)) {
        (image->hasAlphaChannel() ? pixels::copy : pixels::merge)(targetOf(*image).part(result.to),
                                                                  sheet.part(result.from));
    }
}

}  // namespace

Rect BlurFilter::grow(const Rect& rect) const {
    const pixels::BlurBox box = boxOf(*this);
    const auto margin = [&](double size) { return box.passes * std::ceil((size - 1) / 2); };
    return rect.inflated(margin(box.width), margin(box.height));
}

Rect GlowFilter::grow(const Rect& rect) const {
    const double margin = std::ceil(roundReachOf(blur));
    return round ? rect.inflated(margin, margin) : blur.grow(rect);
}

void BitmapData::applyFilter(const BitmapData& source, const Rect& area, Point to, const BlurFilter& filter) {
    apply(*this, source, area, to, filter);
}

void BitmapData::applyFilter(const BitmapData& source, const Rect& area, Point to, const GlowFilter& filter) {
    apply(*this, source, area, to, filter);
}

}  // namespace varnelt::inline platform
