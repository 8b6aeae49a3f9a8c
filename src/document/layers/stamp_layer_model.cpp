/*
 * Loads the artwork of stamp and cutout layers from their catalog item, and copies such layers. A
 * movie that yields a picture is shown as a bitmap in a container, and other artwork becomes the
 * instance as it is. Copying goes through the virtual `makeSibling`, so a cutout yields a cutout.
 * The copy shares the catalog item, and needs its own `loadArtwork` before it can be drawn.
 */
#include "document/layers/stamp_layer_model.h"

#include "platform/display/bitmap.h"
#include "platform/movie/movie.h"

namespace varnelt::document {

StampLayerModel::StampLayerModel(LayerModelType type, const std::shared_ptr<catalog::StampModel>& stampModel)
    : ArtworkLayerModel(type, stampModel->id()), stampModel_(stampModel) {
    cloneIcon();
}

void StampLayerModel::cloneIcon() {
    // While the item has no icon, the layer keeps the one it had.
    if (const BitmapData icon = stampModel_->icon()) iconBitmapData = icon.clone();
}

void StampLayerModel::loadArtwork(Callback<Result<void>> done) {
    stampModel_->swfPath().loadMovie(pending([this, done](Result<std::shared_ptr<Movie>> movie) {
        if (!movie) return done(movie.error());
        if (const BitmapData pixels = (*movie)->picture()) {
            setPicture(pixels);
        } else {
            setInstance(*movie, (*movie)->declaredSize());
        }
        done({});
    }));
}

void StampLayerModel::setPicture(const BitmapData& picture) {
    const auto container = std::make_shared<Sprite>();
    container->addChild(std::make_shared<Bitmap>(picture, true));
    setInstance(container, picture.size());
}

BitmapData StampLayerModel::picture() const {
    // The check for children must come before `front()`, which is undefined on an empty list.
    if (!instance() || instance()->numChildren() == 0) return {};
    const auto bitmap = std::dynamic_pointer_cast<Bitmap>(instance()->displayChildren().front());
    return bitmap ? bitmap->bitmapData() : BitmapData{};
}

std::shared_ptr<StampLayerModel> StampLayerModel::clone() const {
    auto copy = makeSibling();
    copy->copyLook(*this);
    copy->iconBitmapData = iconBitmapData.clone();
    return copy;
}

std::shared_ptr<StampLayerModel> StampLayerModel::makeSibling() const {
    return std::make_shared<StampLayerModel>(stampModel_);
}

void StampLayerModel::onDestroy() {
    ArtworkLayerModel::onDestroy();
    stampModel_->dispose();
}

CutoutLayerModel::CutoutLayerModel(const std::shared_ptr<catalog::CutoutModel>& cutout)
    : StampLayerModel(cutout->preinstalled() ? LayerModelType::CUTOUT : LayerModelType::USER_CUTOUT, cutout) {}

std::shared_ptr<catalog::CutoutModel> CutoutLayerModel::cutout() const {
    // The cast holds because the constructor accepts nothing but a `CutoutModel`.
    return std::static_pointer_cast<catalog::CutoutModel>(stampModel());
}

std::shared_ptr<CutoutLayerModel> CutoutLayerModel::cloneCutout() const {
    // `clone` gets its object from `makeSibling`, which this class overrides to create a
    // `CutoutLayerModel`, so the cast holds.
    return std::static_pointer_cast<CutoutLayerModel>(clone());
}

std::shared_ptr<StampLayerModel> CutoutLayerModel::makeSibling() const {
    return std::make_shared<CutoutLayerModel>(cutout());
}

}  // namespace varnelt::document
