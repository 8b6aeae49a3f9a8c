/*
 * Builds the starting values that sliders, colour panels and a header show for stamps and frames.
 * A builder makes a model under its own key, looks up the layer through the template proxy and
 * copies or points at what it finds; without a document or a fitting layer it still returns a
 * model. The stamp builders go by the selection, whereas the frame's opacity is found whatever is
 * selected. offerStampViewModels ties the builders to their view ids.
 */
#include "tools/stamps/stamp_view_models.h"

#include "document/layers/frame_layer_model.h"
#include "document/layers/stamp_layer_model.h"
#include "document/template_proxy.h"
#include "editor/view_models/view_model_map.h"
#include "tools/common/color_complex_model.h"
#include "tools/text/text_view_models.h"
#include "ui/widgets/slider.h"

namespace varnelt::tools {
namespace {

using editor::InteractiveViewID;

/// A slider's value read off the selected stamp, or a cutout; unset with any other selection.
template <double (*Read)(const document::StampLayerModel&)>
class StampSlider : public editor::ViewModelBuilder {
public:
    std::shared_ptr<context::ViewModel> build() override {
        auto model = std::make_shared<ui::SliderModel>(key());
        const auto stamp = templateProxy() ? templateProxy()->template selected<document::StampLayerModel>() : nullptr;
        // The value goes over unscaled despite the name percent: an alpha of 0.5 gives 0.5 and not
        // 50.
        if (stamp) model->percent = Read(*stamp);
        return model;
    }
};

double opacityOf(const document::StampLayerModel& stamp) {
    return stamp.alpha;
}

// The intensity is nothing separate, just the alpha of the shadow's fill, so whatever changes that
// fill's alpha moves this slider's starting value too.
double shadowIntensityOf(const document::StampLayerModel& stamp) {
    return stamp.shadow.fill.alpha;
}

// The pointer does not own the stamp. It is meant for use within one build, while the document
// keeps the layer.
document::StampLayerModel* selectedStamp(const std::shared_ptr<document::TemplateProxy>& store) {
    return store ? store->selected<document::StampLayerModel>().get() : nullptr;
}

/// The stamp's shadow paint for a colour panel, with the shadow fill itself or without it.
template <bool WithFill>
class StampShadowColor : public editor::ViewModelBuilder {
public:
    std::shared_ptr<context::ViewModel> build() override {
        auto model = std::make_shared<ColorComplexModel>(key());
        if (auto* stamp = selectedStamp(templateProxy())) {
            model->readFill(stamp->shadow.fill, false);
            // Has to follow readFill: the values read from the shadow stay in the model, and only
            // the pointer to the fill itself is dropped.
            if (!WithFill) model->fill = nullptr;
        }
        return model;
    }
};

/// The shadow intensity's header, captioned whatever is selected.
class StampsPanelHeader : public editor::ViewModelBuilder {
public:
    std::shared_ptr<context::ViewModel> build() override {
        auto model = std::make_shared<AccordionHeaderModel>(key());
        model->label = "Shadow Intensity";
        if (auto* stamp = selectedStamp(templateProxy())) {
            // The same alpha that shadowIntensityOf reads, so header and slider start from one
            // value.
            model->slidePostion = stamp->shadow.fill.alpha;
            // Points into the stamp and is no copy, so the model sees later changes of the shadow
            // and must not be read once the stamp is gone.
            model->fill = &stamp->shadow.fill;
        }
        return model;
    }
};

/// The frame's opacity whatever is selected, and 0 without a frame.
class FramesAlpha : public editor::ViewModelBuilder {
public:
    std::shared_ptr<context::ViewModel> build() override {
        auto model = std::make_shared<ui::SliderModel>(key());
        const auto frame = templateProxy() ? templateProxy()->findFrameModel() : nullptr;
        // Set in both cases, unlike StampSlider, which leaves percent untouched when it finds no
        // layer.
        model->percent = frame ? frame->alpha : 0;
        return model;
    }
};

// The templates get named classes because a builder is offered by its type. Two sliders differ
// only in the function that reads the value, the two colour models only in whether they keep the
// fill.
class StampAlpha final : public StampSlider<opacityOf> {};
class StampsShadowIntensity final : public StampSlider<shadowIntensityOf> {};
class StampShadow final : public StampShadowColor<true> {};
class StampsPanelShadowColor final : public StampShadowColor<false> {};

}  // namespace

void offerStampViewModels() {
    editor::offerViewModelBuilder<StampAlpha>(InteractiveViewID::STAMPS_ALPHA);
    editor::offerViewModelBuilder<StampsShadowIntensity>(InteractiveViewID::STAMPS_SHADOW_INTESITY);
    editor::offerViewModelBuilder<FramesAlpha>(InteractiveViewID::FRAMES_ALPHA);
    editor::offerViewModelBuilder<StampShadow>(InteractiveViewID::STAMPS_SHADOW);
    editor::offerViewModelBuilder<StampsPanelShadowColor>(InteractiveViewID::STAMPS_SHADOW_COLOR);
    editor::offerViewModelBuilder<StampsPanelHeader>(InteractiveViewID::STAMPS_HEADER);
}

}  // namespace varnelt::tools
