#pragma once

#include <memory>
#include <string>
#include <vector>

#include "document/layers/background_layer_model.h"
#include "document/layers/crop_layer_model.h"
#include "platform/core/account.h"

namespace varnelt::document {

using Layers = std::vector<std::shared_ptr<LayerModel>>;

/// The picture that is being edited: a stack of layers over a background, seen through a crop window.
class Template {
public:
    explicit Template(std::shared_ptr<BackgroundLayerModel> background) : background_(std::move(background)) {}

    /// The package's; empty for a photo.
    std::string id;
    /// Whether a package has layers to build once the background is there.
    bool hasLayout = true;
    /// Bottom first, without the background and the crop.
    Layers layers;
    /// What its opening, its drawing in the editor and its save are charged to. The store holds it.
    std::shared_ptr<Account> account;

    const std::shared_ptr<BackgroundLayerModel>& background() const { return background_; }
    const std::shared_ptr<CropLayerModel>& cropLayerModel() const { return crop_; }
    bool animated() const { return background_->animated(); }

    void addLayer(std::shared_ptr<LayerModel> layer) { layers.push_back(std::move(layer)); }

    /// Bottom first. `Model` is the class of that type, or a base of it.
    template <class Model = LayerModel>
    std::vector<std::shared_ptr<Model>> getLayersByType(LayerModelType type) const {
        std::vector<std::shared_ptr<Model>> found;
        for (const auto& layer : layers) {
            if (layer->type() == type) found.push_back(std::static_pointer_cast<Model>(layer));
        }
        return found;
    }

    void destroy() {
        for (const auto& layer : std::exchange(layers, {})) layer->destroy();
        background_->destroy();
        crop_->destroy();
    }

private:
    std::shared_ptr<BackgroundLayerModel> background_;
    std::shared_ptr<CropLayerModel> crop_ = std::make_shared<CropLayerModel>();
};

}  // namespace varnelt::document
