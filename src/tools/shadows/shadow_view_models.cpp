#include "tools/shadows/shadow_view_models.h"

#include "document/layers/stamp_layer_model.h"
#include "document/layers/text_layer_model.h"
#include "document/template_proxy.h"
#include "editor/view_models/view_model_map.h"
#include "ui/widgets/slider.h"

namespace varnelt::tools {
namespace {

using editor::InteractiveViewID;

/// The selected layer's shadow, when the selection is of kind `Layer`.
template <class Layer>
class ShadowBuilder : public editor::ViewModelBuilder {
protected:
    document::Shadow* shadow() const {
        const auto store = templateProxy();
        const auto layer = store ? store->template selected<Layer>() : nullptr;
        return layer ? layer->dropShadow() : nullptr;
    }
};

/// The shadow fill's opacity, for the intensity slider.
template <class Layer>
class ShadowIntensity : public ShadowBuilder<Layer> {
public:
    std::shared_ptr<context::ViewModel> build() override {
        auto model = std::make_shared<ui::SliderModel>(this->key());
        if (const auto* shadow = this->shadow()) model->percent = shadow->fill.alpha;
        return model;
    }
};

/// The stored blur, spread and offset, for the sliders and the pad, and the shadow fill itself if asked for.
template <class Layer, bool WithFill = false>
class ShadowPosition : public ShadowBuilder<Layer> {
public:
    std::shared_ptr<context::ViewModel> build() override {
        auto model = std::make_shared<ShadowViewModel>(this->key());
        if (auto* shadow = this->shadow()) {
            model->blur = shadow->blurOriginal;
            model->spread = shadow->spreadOriginal;
            model->position = shadow->positionOriginal;
            if (WithFill) model->fill = &shadow->fill;
        }
        return model;
    }
};

using document::StampLayerModel;
using document::TextLayerModel;

class StampShadowPosition final : public ShadowPosition<StampLayerModel> {};
class StampsPanelShadowView final : public ShadowPosition<StampLayerModel, true> {};
class TextShadowIntesity final : public ShadowIntensity<TextLayerModel> {};
class TextShadowPosition final : public ShadowPosition<TextLayerModel> {};

}  // namespace

void offerShadowViewModels() {
    // The stamp panels answer the stamp's shadow intensity.
    editor::offerViewModelBuilder<StampShadowPosition>(InteractiveViewID::STAMPS_SHADOW_POSITION);
    editor::offerViewModelBuilder<StampsPanelShadowView>(InteractiveViewID::STAMPS_SHADOW_VIEW);
    editor::offerViewModelBuilder<TextShadowIntesity>(InteractiveViewID::TEXT_SHADOW_INTESITY);
    editor::offerViewModelBuilder<TextShadowPosition>(InteractiveViewID::TEXT_SHADOW_POSITION);
}

}  // namespace varnelt::tools
