/*
 * Answers the panels of texts and callouts with view models filled from the current selection.
 * Each builder fetches the selected layer through a shared base, creates its model under its own
 * key, and fills it only when the selection has the layer type it asks for. Templates cover the
 * paints and the plain numbers; the header, the alignment and the callout's alpha have builders of
 * their own. Registration at the end ties each builder class to the view ID that it serves.
 */
#include "tools/text/text_view_models.h"

#include "document/layers/callout_layer_model.h"
#include "document/layers/text_layer_model.h"
#include "document/template_proxy.h"
#include "editor/view_models/view_model_map.h"
#include "tools/common/color_complex_model.h"
#include "ui/widgets/slider.h"

namespace varnelt::tools {
namespace {

using document::CalloutLayerModel;
using document::TextLayerModel;
using editor::InteractiveViewID;

/// A builder that reads the selected layer when it is a `Layer`.
template <class Layer>
class SelectionBuilder : public editor::ViewModelBuilder {
protected:
    // Null both when there is no template store and when the selection is not a `Layer`, so
    // callers need just one check.
    std::shared_ptr<Layer> layer() const {
        const auto& store = templateProxy();
        return store ? store->template selected<Layer>() : nullptr;
    }
};

/// The paint that `Paint` picks from the selected layer, for the colour panels.
template <class Layer, document::Fill& (*Paint)(Layer&), bool WithPattern = true>
class FillBuilder : public SelectionBuilder<Layer> {
public:
    // Without a fitting layer the model is still returned, with its colours unread, so a panel
    // gets a model in either case. `this->` is required here because the base depends on the
    // template parameter.
    std::shared_ptr<context::ViewModel> build() override {
        auto model = std::make_shared<ColorComplexModel>(this->key());
        if (const auto layer = this->layer()) model->readFill(Paint(*layer), WithPattern);
        return model;
    }
};

// These pickers return references into the layer itself, not copies. They take the layer as
// non-const to match the function type that `FillBuilder` expects as its template argument.
document::Fill& faceOf(TextLayerModel& text) {
    return text.fill;
}
document::Fill& outlineOf(TextLayerModel& text) {
    return text.outlineFill;
}
document::Fill& shadowOf(TextLayerModel& text) {
    return text.shadow.fill;
}
// A callout's text paint lies one level deeper than a text's, in its constrained text.
document::Fill& calloutFaceOf(CalloutLayerModel& callout) {
    return callout.constrainedText.fill;
}

/// One number of the selected layer, for a slider.
template <class Layer, double (*Value)(const Layer&)>
class SliderBuilder : public SelectionBuilder<Layer> {
public:
    // Copies the number once, at build time: a later change of the layer does not reach a model
    // already handed out.
    std::shared_ptr<context::ViewModel> build() override {
        auto model = std::make_shared<ui::SliderModel>(this->key());
        if (const auto layer = this->layer()) model->percent = Value(*layer);
        return model;
    }
};

double alphaOf(const TextLayerModel& text) {
    return text.alpha;
}
// Passed on as stored, without scaling, unlike the leading below.
double outlineSizeOf(const TextLayerModel& text) {
    return text.outlineWidthOriginal;
}
double outlineAlphaOf(const TextLayerModel& text) {
    return text.outlineFill.alpha;
}
double faceAlphaOf(const TextLayerModel& text) {
    return text.fill.alpha;
}
/// -1 to 1 onto the slider's 0 to 1; a leading beyond 1 goes beyond it.
double leadingOf(const TextLayerModel& text) {
    // A leading of -1 gives 0, 0 gives 0.5 and 1 gives 1; 1.5 gives 1.25, as nothing is clamped
    // here. Code that writes the slider's value back must invert this with 2 * percent - 1.
    return (text.leading() + 1) / 2;
}

/// 0 with no callout selected.
class CalloutAlpha : public SelectionBuilder<CalloutLayerModel> {
public:
    std::shared_ptr<context::ViewModel> build() override {
        auto model = std::make_shared<ui::SliderModel>(key());
        const auto callout = layer();
        // Written in both cases, so the result without a callout does not depend on the default of
        // `SliderModel`, as it does in `SliderBuilder`.
        model->percent = callout ? callout->alpha : 0;
        return model;
    }
};

class TextFontHeader : public SelectionBuilder<TextLayerModel> {
public:
    std::shared_ptr<context::ViewModel> build() override {
        auto model = std::make_shared<AccordionHeaderModel>(key());
        // Set before the selection is looked at, so the header has this label even with no text
        // selected.
        model->label = "Font Opacity";
        if (const auto text = layer()) {
            model->slidePostion = text->fill.alpha;
            // A raw pointer into the layer: the model does not keep the layer alive, so the
            // pointer must not be used after the text is gone. The slider position above is a copy
            // and does not follow later changes of the fill.
            model->fill = &text->fill;
        }
        return model;
    }
};

class TextFontJustify : public SelectionBuilder<TextLayerModel> {
public:
    std::shared_ptr<context::ViewModel> build() override {
        auto model = std::make_shared<TextJustifyModel>(key());
        // Stays empty without a selected text, which lets a panel tell "no alignment" from a real
        // one.
        if (const auto text = layer()) model->justify = text->justify;
        return model;
    }
};

class TextFontFace final : public FillBuilder<TextLayerModel, faceOf> {};
class TextOutline final : public FillBuilder<TextLayerModel, outlineOf> {};
// The one paint here that is read with `WithPattern` false.
class TextShadow final : public FillBuilder<TextLayerModel, shadowOf, false> {};
class CalloutTextFill final : public FillBuilder<CalloutLayerModel, calloutFaceOf> {};
class TextAlpha final : public SliderBuilder<TextLayerModel, alphaOf> {};
class TextOutlineSize final : public SliderBuilder<TextLayerModel, outlineSizeOf> {};
class TextOutlineAlpha final : public SliderBuilder<TextLayerModel, outlineAlphaOf> {};
class TextFontAlpha final : public SliderBuilder<TextLayerModel, faceAlphaOf> {};
class TextFontLeadingSlider final : public SliderBuilder<TextLayerModel, leadingOf> {};

}  // namespace

// A new builder needs a line here as well as its class. The ID must match the panel that asks,
// since the compiler does not check that pairing.
void offerTextViewModels() {
    using editor::offerViewModelBuilder;
    offerViewModelBuilder<TextFontFace>(InteractiveViewID::TEXT_FONT_FACE);
    offerViewModelBuilder<TextOutline>(InteractiveViewID::TEXT_OUTLINE);
    offerViewModelBuilder<TextShadow>(InteractiveViewID::TEXT_SHADOW);
    offerViewModelBuilder<CalloutTextFill>(InteractiveViewID::CALLOUT_TEXT_FILL);
    offerViewModelBuilder<TextAlpha>(InteractiveViewID::TEXT_ALPHA);
    offerViewModelBuilder<TextOutlineSize>(InteractiveViewID::TEXT_OUTLINE_SIZE);
    offerViewModelBuilder<TextOutlineAlpha>(InteractiveViewID::TEXT_OUTLINE_ALPHA);
    offerViewModelBuilder<TextFontAlpha>(InteractiveViewID::TEXT_FONT_ALPHA);
    offerViewModelBuilder<TextFontLeadingSlider>(InteractiveViewID::TEXT_FONT_LEADING_SLIDER);
    offerViewModelBuilder<CalloutAlpha>(InteractiveViewID::CALLOUT_ALPHA);
    offerViewModelBuilder<TextFontHeader>(InteractiveViewID::TEXT_FONT_HEADER);
    offerViewModelBuilder<TextFontJustify>(InteractiveViewID::TEXT_FONT_JUSTIFY);
}

}  // namespace varnelt::tools
