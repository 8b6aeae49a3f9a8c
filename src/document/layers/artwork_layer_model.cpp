/*
 * Keeps the loaded artwork inside one lasting holder sprite, and works out its mirroring again
 * from the placement's signs after each flip, copied look or replacement.
 */
#include "document/layers/artwork_layer_model.h"

namespace varnelt::document {

std::shared_ptr<DisplayObject> ArtworkLayerModel::colorBox() const {
    return instance_ ? instance_->childByName("colorBox") : nullptr;
}

void ArtworkLayerModel::flipX() {
    PlacedLayerModel::flipX();
    mirrorInstance();
}

void ArtworkLayerModel::flipY() {
    PlacedLayerModel::flipY();
    mirrorInstance();
}

// Mirroring comes last because it reads the new instance and size. A null instance just leaves the
// holder empty.
void ArtworkLayerModel::setInstance(std::shared_ptr<Sprite> instance, Size size) {
    stamp_->removeChildren();
    instance_ = std::move(instance);
    instanceSize_ = size;
    if (instance_) stamp_->addChild(instance_);
    mirrorInstance();
}

void ArtworkLayerModel::copyLook(const ArtworkLayerModel& source) {
    copyPlacement(source);
    fillColor = source.fillColor;
    shadow = source.shadow;
    mirrorInstance();
}

void ArtworkLayerModel::onDestroy() {
    setInstance(nullptr, {});
}

void ArtworkLayerModel::mirrorInstance() {
    if (!instance_) return;
    const bool acrossX = placement.scaleX < 0;
    const bool acrossY = placement.scaleY < 0;
    // A negative scale folds the artwork over its origin, so it is moved back by its size: 200
    // wide at scaleX -1.5 gets scale -1 at x 200, and covers 0 to 200 again.
    instance_->setScale(acrossX ? -1 : 1, acrossY ? -1 : 1);
    instance_->setPosition(acrossX ? instanceSize_.width : 0, acrossY ? instanceSize_.height : 0);
}

}  // namespace varnelt::document
