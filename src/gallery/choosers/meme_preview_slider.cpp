#include "gallery/choosers/meme_preview_slider.h"

#include <algorithm>

#include "context/analytics.h"
#include "platform/core/arithmetic.h"
#include "ui/view/image_view.h"

namespace varnelt::gallery {

void MemePreviewItem::onBuild() {
    listen(*sample_, catalog::ShippedContentModel::PREVIEW_COMPLETE, [this] { show(); });
}

void MemePreviewItem::show() {
    BitmapData copy = sample_->preview().clone();
    if (!copy || copy.width() <= 0 || copy.height() <= 0) return;
    dropPicture();
    const double scale = std::min(width_ / copy.width(), height_ / copy.height());
    picture_ = ui::make<ui::ImageView>(copy);
    picture_->setSmoothing(true);
    picture_->setScale(scale);
    picture_->setPosition(halve(width_ - copy.width() * scale), halve(height_ - copy.height() * scale));
    addView(picture_);
}

void MemePreviewItem::dropPicture() {
    if (const auto picture = std::exchange(picture_, nullptr)) {
        picture->bitmapData().dispose();
        removeView(*picture);
    }
}

void MemePreviewItem::unload() {
    dropPicture();
    sample_->disposePreview();
}

void MemePreviewItem::onDestroy() {
    unload();
    View::onDestroy();
}

MemePreviewSlider::MemePreviewSlider(catalog::MemesAssetsProxy::Models samples, int selectedId, double width,
                                     double height)
    : SwipePager(width, height, dp(GAP)), samples_(std::move(samples)), selectedId_(selectedId) {}

void MemePreviewSlider::onDraw(bool propagate) {
    for (const auto& sample : samples_) addPage(ui::make<MemePreviewItem>(sample, panelWidth(), panelHeight()));
    const auto selected = std::ranges::find(samples_, selectedId_, &catalog::MemeModel::id);
    SwipePager::onDraw(propagate);
    jumpTo(selected == samples_.end() ? 0 : int(selected - samples_.begin()));
    restore();
}

std::shared_ptr<catalog::MemeModel> MemePreviewSlider::currentSample() const {
    return exists(currentIndex()) ? samples_[currentIndex()] : nullptr;
}

MemePreviewItem& MemePreviewSlider::page(int index) const {
    return static_cast<MemePreviewItem&>(*pages()[index]);
}

void MemePreviewSlider::dispose() {
    loading_.cancel();
    for (const auto& sample : queue_) sample->stopLoading();
    queue_.clear();
    for (int index = 0; index < pageCount(); ++index) page(index).unload();
}

void MemePreviewSlider::restore() {
    loading_.cancel();
    queue_.clear();
    queueAround(currentIndex() + 1, currentIndex() - 1, false);
    loadNext();
}

void MemePreviewSlider::queueAround(int first, int second, bool skipLoaded) {
    const int current = currentIndex();
    if (exists(current)) queue_.push_back(samples_[current]);
    for (const int index : {first, second}) {
        if (exists(index) && !(skipLoaded && samples_[index]->previewLoaded())) queue_.push_back(samples_[index]);
    }
}

void MemePreviewSlider::loadNext() {
    if (queue_.empty()) return;
    const auto head = queue_.front();
    // A picture that cannot be read must not hold up the ones behind it.
    const auto next = [this] {
        loading_.cancel();
        queue_.pop_front();
        loadNext();
    };
    head->addEventListener(catalog::ShippedContentModel::PREVIEW_COMPLETE, loading_.pending(next));
    head->addEventListener(catalog::ShippedContentModel::PREVIEW_ERROR, loading_.pending(next));
    head->loadPreview();
}

void MemePreviewSlider::onReleased(int previous, ui::Swipe swipe) {
    const int current = currentIndex();
    if (current != previous) {
        loading_.cancel();
        for (const auto& sample : queue_) sample->stopLoading();
        queue_.clear();
        queueAround(current - 1, current + 1, true);
        for (const int far : {current - 2, current + 2}) {
            if (exists(far)) page(far).unload();
        }
        loadNext();
    }
    const std::string_view label = swipe == ui::Swipe::LEFT ? "left" : swipe == ui::Swipe::RIGHT ? "right" : "";
    context::TA::event("meme details", "swipe", label);
}

}  // namespace varnelt::gallery
