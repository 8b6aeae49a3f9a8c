/*
 * Opens the shared preview slider on the tapped meme sample, gives the base a way to build a page
 * for a sample, and hands the one in view back as a meme model. The base does the paging; the
 * swipe report is added on top of it.
 */
#include "gallery/choosers/meme_preview_slider.h"

#include <algorithm>

#include "context/analytics.h"

namespace varnelt::gallery {
namespace {

// Null when no sample has the id, and the base gets that as the item to open on.
std::shared_ptr<catalog::ContentModel> sampleOf(const catalog::MemesAssetsProxy::Models& samples, int id) {
    const auto found = std::ranges::find(samples, id, &catalog::MemeModel::id);
    return found == samples.end() ? nullptr : *found;
}

}  // namespace

MemePreviewSlider::MemePreviewSlider(const catalog::MemesAssetsProxy::Models& samples, int selectedId, double width,
                                     double height)
    : PreviewSlider({samples.begin(), samples.end()}, sampleOf(samples, selectedId), width, height,
                    {.gap = dp(GAP),
                     .openingAround = {1, -1},
                     .afterChange = {-1, 1},
                     .unloadDistance = 2,
                     .abandonDropped = true},
                    [](const auto& sample, double pageWidth, double pageHeight) {
                        return ui::make<MemePreviewItem>(sample, pageWidth, pageHeight);
                    }) {}

std::shared_ptr<catalog::MemeModel> MemePreviewSlider::currentSample() const {
    return std::dynamic_pointer_cast<catalog::MemeModel>(currentItem());
}

// A release that swiped neither way is reported too, with an empty label.
void MemePreviewSlider::onReleased(int previous, ui::Swipe swipe) {
    PreviewSlider::onReleased(previous, swipe);
    const std::string_view label = swipe == ui::Swipe::LEFT ? "left" : swipe == ui::Swipe::RIGHT ? "right" : "";
    context::TA::event("meme details", "swipe", label);
}

}  // namespace varnelt::gallery
