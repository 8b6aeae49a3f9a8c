#pragma once

#include <deque>
#include <memory>

#include "catalog/content/memes.h"
#include "ui/tabs/swipe_pager.h"

namespace varnelt::ui {
class ImageView;
}

namespace varnelt::gallery {

/// One sample, fitted whole into the page and centred, once its full picture has come.
class MemePreviewItem : public ui::View {
public:
    MemePreviewItem(std::shared_ptr<catalog::MemeModel> sample, double width, double height)
        : sample_(std::move(sample)), width_(width), height_(height) {}

    const std::shared_ptr<catalog::MemeModel>& data() const { return sample_; }
    bool showsPicture() const { return picture_ != nullptr; }
    /// Frees the page's picture and the sample's.
    void unload();

protected:
    void onBuild() override;
    void onDestroy() override;

private:
    void show();
    void dropPicture();

    std::shared_ptr<catalog::MemeModel> sample_;
    double width_;
    double height_;
    std::shared_ptr<ui::ImageView> picture_;
};

/// The samples side by side, opened on the one that was tapped. Only the sample in view and its neighbours hold their
/// pictures, which load one at a time, the one in view first.
class MemePreviewSlider : public ui::SwipePager {
public:
    static constexpr double GAP = 30;

    /// An id that no sample has opens the first.
    MemePreviewSlider(catalog::MemesAssetsProxy::Models samples, int selectedId, double width, double height);

    /// Null when there are no samples.
    std::shared_ptr<catalog::MemeModel> currentSample() const;
    /// Frees every page's picture.
    void dispose();
    /// Loads the pictures of the sample in view and of its neighbours again.
    void restore();

protected:
    void onDraw(bool propagate) override;
    void onReleased(int previous, ui::Swipe swipe) override;

private:
    MemePreviewItem& page(int index) const;
    bool exists(int index) const { return index >= 0 && index < pageCount(); }
    void queueAround(int first, int second, bool skipLoaded);
    void loadNext();

    catalog::MemesAssetsProxy::Models samples_;
    int selectedId_;
    std::deque<std::shared_ptr<catalog::MemeModel>> queue_;
    Scope loading_{scope()};
};

}  // namespace varnelt::gallery
