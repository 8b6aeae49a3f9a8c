#pragma once

#include <memory>

#include "catalog/content/memes.h"
#include "gallery/previews/preview_pager.h"

namespace varnelt::gallery {

/// A sample's page: the base's fitted picture.
class MemePreviewItem final : public PreviewPage {
public:
    using PreviewPage::PreviewPage;
};

/// The samples side by side, opened on the one that was tapped. Only the sample in view and its neighbours hold their
/// pictures.
class MemePreviewSlider : public PreviewSlider {
public:
    static constexpr double GAP = 30;

    /// An id that no sample has opens the first.
    MemePreviewSlider(const catalog::MemesAssetsProxy::Models& samples, int selectedId, double width, double height);

    /// Null when there are no samples.
    std::shared_ptr<catalog::MemeModel> currentSample() const;

protected:
    void onReleased(int previous, ui::Swipe swipe) override;
};

}  // namespace varnelt::gallery
