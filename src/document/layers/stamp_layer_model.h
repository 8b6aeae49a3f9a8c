#pragma once

#include "catalog/items/item_models.h"
#include "document/layers/artwork_layer_model.h"

namespace varnelt::document {

class StampLayerModel : public ArtworkLayerModel {
public:
    explicit StampLayerModel(const std::shared_ptr<catalog::StampModel>& stampModel)
        : StampLayerModel(LayerModelType::STAMP, stampModel) {}

    const std::shared_ptr<catalog::StampModel>& stampModel() const { return stampModel_; }
    /// Copies the item's icon again, if that is loaded.
    void cloneIcon();

    void loadArtwork(Callback<Result<void>> done) override;
    using ArtworkLayerModel::setInstance;
    /// Makes the instance a container whose only child shows these pixels, which it shares.
    void setPicture(const BitmapData& picture);
    /// Empty for vector artwork.
    BitmapData picture() const;

    /// Of the same kind, visible and unlocked. It has no artwork yet.
    std::shared_ptr<StampLayerModel> clone() const;

protected:
    StampLayerModel(LayerModelType type, const std::shared_ptr<catalog::StampModel>& stampModel);

    virtual std::shared_ptr<StampLayerModel> makeSibling() const;
    void onDestroy() override;

private:
    std::shared_ptr<catalog::StampModel> stampModel_;
};

/// The brush with which a cutout is edited.
class DrawingModel {
public:
    static constexpr double MAX_SIZE = 40;     ///< dp
    static constexpr double FEATHER_MAX = 50;  ///< dp

    Color color = 0x56F0FF;

    /// The radius, and the blur of the edge, in pixels.
    double size() const { return size_; }
    double feather() const { return feather_; }

    /// The same as fractions of their maxima. A size of 0 stands for one pixel.
    double sizePercent() const { return size_ / dp(MAX_SIZE); }
    double featherPercent() const { return feather_ / dp(FEATHER_MAX); }
    void setSizePercent(double fraction) { size_ = fraction == 0 ? 1 : fraction * dp(MAX_SIZE); }
    void setFeatherPercent(double fraction) { feather_ = fraction * dp(FEATHER_MAX); }

private:
    double size_ = dp(MAX_SIZE) / 2;
    double feather_ = dp(FEATHER_MAX) / 2;
};

/// A stamp whose artwork is a picture that was cut out. Its type tells a shipped one from the user's.
class CutoutLayerModel : public StampLayerModel {
public:
    explicit CutoutLayerModel(const std::shared_ptr<catalog::CutoutModel>& cutout);

    std::shared_ptr<catalog::CutoutModel> cutout() const;
    DrawingModel drawingModel;

    /// The copy has a fresh brush.
    std::shared_ptr<CutoutLayerModel> cloneCutout() const;
    /// Gives `destination` this layer's placement, opacity, tint and shadow.
    void cloneIn(CutoutLayerModel& destination) const { destination.copyLook(*this); }

private:
    std::shared_ptr<StampLayerModel> makeSibling() const override;
};

}  // namespace varnelt::document
