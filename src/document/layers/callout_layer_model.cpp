/*
 * Ties a bubble's catalog item, artwork, text area and icon together, and lets a change of them be
 * undone. New artwork enters through `setBubble`, which checks the movie before it touches the
 * layer. `clone` and `restoreStoredState` share `copyFrom`, which leaves the artwork out, so a
 * snapshot holds the instance and its size separately.
 */
#include "document/layers/callout_layer_model.h"

#include "platform/movie/movie.h"

namespace varnelt::document {

CalloutLayerModel::CalloutLayerModel(const std::shared_ptr<catalog::CalloutModel>& calloutModel)
    : ArtworkLayerModel(LayerModelType::CALLOUT, calloutModel->id()) {
    setItem(calloutModel);
}

void CalloutLayerModel::cloneIcon() {
    if (const BitmapData icon = calloutModel_->icon()) iconBitmapData = icon.clone();
}

void CalloutLayerModel::loadArtwork(Callback<Result<void>> done) {
    calloutModel_->swfPath().loadMovie(pending([this, done](Result<std::shared_ptr<Movie>> movie) {
        done(movie ? setBubble(calloutModel_, *movie) : movie.error());
    }));
}

Result<void> CalloutLayerModel::setBubble(std::shared_ptr<catalog::CalloutModel> item,
                                          const std::shared_ptr<Movie>& movie) {
    const auto textBox = movie->childByName("textBox");
    if (!textBox || textBox->boundsInParent().empty()) {
        return Error{ErrorCode::Invalid, item->swfFilename() + ": the bubble has no text box"};
    }
    // The bounds are read while the box still has its parent, as they are relative to it. The box
    // then goes, so that it is not drawn with the bubble.
    constrainedText.rect = textBox->boundsInParent();
    textBox->removeFromParent();
    setInstance(movie, movie->declaredSize());
    setItem(std::move(item));
    return {};
}

std::shared_ptr<CalloutLayerModel> CalloutLayerModel::clone() const {
    auto copy = std::make_shared<CalloutLayerModel>(calloutModel_);
    copy->copyFrom(*this);
    return copy;
}

void CalloutLayerModel::storeState() {
    snapshot_ = Snapshot{clone(), instance(), instanceSize()};
}

void CalloutLayerModel::restoreStoredState() {
    // The snapshot is taken out first, so a second restore finds none.
    const auto snapshot = std::exchange(snapshot_, std::nullopt);
    if (!snapshot) return;
    // A style load still under way could otherwise finish later and overwrite what is restored
    // here.
    styling_.cancel();
    copyFrom(*snapshot->layer);
    // This follows `copyFrom` so that the old artwork is mirrored by the restored placement.
    setInstance(snapshot->instance, snapshot->instanceSize);
}

void CalloutLayerModel::setItem(std::shared_ptr<catalog::CalloutModel> item) {
    // `cloneIcon` leaves the field alone when the item has no icon loaded, so without this the
    // previous item's icon would stay.
    if (item != calloutModel_) iconBitmapData = {};
    calloutModel_ = std::move(item);
    layerID = calloutModel_->id();
    cloneIcon();
}

void CalloutLayerModel::copyFrom(const CalloutLayerModel& source) {
    setItem(source.calloutModel_);
    copyLook(source);
    constrainedText = source.constrainedText;
    // Comes after `setItem`, which may clear or replace the icon, so that the source's own copy
    // wins.
    if (source.iconBitmapData) iconBitmapData = source.iconBitmapData.clone();
}

void CalloutLayerModel::onDestroy() {
    ArtworkLayerModel::onDestroy();
    // The snapshot shares the artwork, and would keep it in memory after the layer is destroyed.
    snapshot_.reset();
}

}  // namespace varnelt::document
