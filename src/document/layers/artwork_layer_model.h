#pragma once

#include <memory>
#include <optional>

#include "document/layers/layer_model.h"
#include "document/style/shadow.h"
#include "platform/display/sprite.h"

namespace varnelt::document {

/// What stamps, cutouts and callouts share: a piece of artwork with a tint and a shadow.
///
/// The artwork is kept mirrored inside its box as the signs of the scale say, also when it is replaced, so views draw
/// `stamp()` at the magnitude of the scale.
class ArtworkLayerModel : public PlacedLayerModel {
public:
    /// Recolours the `colorBox`, or the whole instance when it has none.
    std::optional<Color> fillColor;
    Shadow shadow;

    /// Holds the instance, and stays the same for the layer's life.
    const std::shared_ptr<Sprite>& stamp() const { return stamp_; }
    /// Null until the artwork is loaded.
    const std::shared_ptr<Sprite>& instance() const { return instance_; }
    Size instanceSize() const { return instanceSize_; }
    /// The instance's child of that name, or null.
    std::shared_ptr<DisplayObject> colorBox() const;

    /// Reads the asset's file and makes it the instance. A failure changes nothing. The caller keeps the layer alive.
    virtual void loadArtwork(Callback<Result<void>> done) = 0;

    void flipX() override;
    void flipY() override;
    Shadow* dropShadow() override { return &shadow; }

protected:
    using PlacedLayerModel::PlacedLayerModel;

    void setInstance(std::shared_ptr<Sprite> instance, Size size);
    /// Takes the placement, the opacity, the tint and the shadow.
    void copyLook(const ArtworkLayerModel& source);
    void onDestroy() override;

private:
    void mirrorInstance();

    std::shared_ptr<Sprite> stamp_ = std::make_shared<Sprite>();
    std::shared_ptr<Sprite> instance_;
    Size instanceSize_;
};

}  // namespace varnelt::document
