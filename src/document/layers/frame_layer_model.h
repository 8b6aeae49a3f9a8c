#pragma once

#include <array>
#include <optional>

#include "catalog/items/item_models.h"
#include "document/layers/layer_model.h"

namespace varnelt::document {

/// A frame around the whole canvas. A document has at most one.
class FrameLayerModel : public LayerModel {
public:
    explicit FrameLayerModel(std::shared_ptr<catalog::FrameModel> frame);

    /// Their signs mirror the artwork.
    double scaleX = 1;
    double scaleY = 1;
    std::optional<Color> fillColor;

    const std::shared_ptr<catalog::FrameModel>& frame() const { return frame_; }
    /// Copies the item's icon again, if that is loaded.
    void cloneIcon();

    /// One artwork for each shape of canvas, each with its declared size. Null until they are loaded.
    const std::shared_ptr<Movie>& instanceSquare() const { return instances_[0]; }
    const std::shared_ptr<Movie>& instanceTall() const { return instances_[1]; }
    const std::shared_ptr<Movie>& instanceWide() const { return instances_[2]; }
    /// Reads the three, one after another. The caller keeps the layer alive.
    void loadArtwork(const Callback<Result<void>>& done) { loadFrom(0, done); }

    /// Takes the item, id, icon and artwork of `other`, and keeps its own opacity, tint, flips and locks.
    void replaceFrame(const FrameLayerModel& other);

    void flipX() override { scaleX = -scaleX; }
    void flipY() override { scaleY = -scaleY; }

private:
    void loadFrom(std::size_t shape, const Callback<Result<void>>& done);
    void onDestroy() override { instances_ = {}; }

    std::shared_ptr<catalog::FrameModel> frame_;
    std::array<std::shared_ptr<Movie>, 3> instances_;
};

}  // namespace varnelt::document
