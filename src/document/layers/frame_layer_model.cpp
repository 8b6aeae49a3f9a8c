/*
 * Holds a catalog frame and its three artworks, which are loaded in a chain.
 */
#include "document/layers/frame_layer_model.h"

namespace varnelt::document {

// The base reads the id before `frame` is moved into the member; bases are initialised first.
FrameLayerModel::FrameLayerModel(std::shared_ptr<catalog::FrameModel> frame)
    : LayerModel(LayerModelType::FRAME, frame->id()), frame_(std::move(frame)) {
    cloneIcon();
}

void FrameLayerModel::cloneIcon() {
    if (const BitmapData icon = frame_->icon()) iconBitmapData = icon.clone();
}

void FrameLayerModel::loadFrom(std::size_t shape, const Callback<Result<void>>& done) {
    const std::array paths{frame_->swfSquarePath(), frame_->swfTallPath(), frame_->swfWidePath()};
    // Each success starts the next shape, and `done` runs once, after the last or at the first
    // failure. Artworks stored before a failure remain.
    paths.at(shape).loadMovie(pending([this, shape, done](Result<std::shared_ptr<Movie>> movie) {
        if (!movie) return done(movie.error());
        instances_.at(shape) = *movie;
        if (shape + 1 == instances_.size()) return done({});
        loadFrom(shape + 1, done);
    }));
}

void FrameLayerModel::replaceFrame(const FrameLayerModel& other) {
    frame_ = other.frame_;
    layerID = frame_->id();
    // The movies are shared with `other`, while the icon is cloned.
    instances_ = other.instances_;
    iconBitmapData = other.iconBitmapData.clone();
}

}  // namespace varnelt::document
