#pragma once

#include "document/layers/crop_layer_model.h"
#include "mvc/actors.h"

namespace varnelt::document {

/// The crop as the editor's commands see it.
struct CropViewModel {
    /// The open document's. `TemplateProxy` sets it when it makes one.
    std::shared_ptr<CropLayerModel> cropLayerModel;
};

class CropViewProxy : public mvc::Proxy {
public:
    static constexpr std::string_view NAME = "CropViewProxy";
    CropViewProxy() : Proxy(NAME) {}

    const CropViewModel& getData() const { return model_; }
    void buildModel(std::shared_ptr<CropLayerModel> crop) { model_ = {std::move(crop)}; }

private:
    void onRemove() override { model_ = {}; }

    CropViewModel model_;
};

}  // namespace varnelt::document
