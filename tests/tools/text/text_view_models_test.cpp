/*
 * Builds view models by key against a document store and checks what each one takes from the
 * selected layer. The fixture registers the builders and the store first. A test then selects a
 * layer, sets its fields directly and builds a model, so a change made between two builds must
 * show up in the second.
 */
#include "tools/text/text_view_models.h"

#include <gtest/gtest.h>

#include <cmath>

#include "document/layers/callout_layer_model.h"
#include "document/layers/stamp_layer_model.h"
#include "document/layers/text_layer_model.h"
#include "document/template_proxy.h"
#include "editor/view_models/view_model_map.h"
#include "support/ui/test_shell.h"
#include "tools/common/color_complex_model.h"
#include "ui/widgets/slider.h"

namespace varnelt::tools {
namespace {

using editor::InteractiveViewID;

class TextViewModels : public testing::Test {
protected:
    // Both steps must come before the first build: `build` looks its key up in the shared builder
    // map, and the selection reaches the models through the registered `store`.
    TextViewModels() {
        offerTextViewModels();
        shell.facade().registerProxy(store);
    }

    // Looks up the factory, makes a builder from it, and sets key and context before `build()`
    // runs. Null comes back both for a key without a factory and for a model that is not a
    // `Model`, so a wrong template argument looks like a missing registration.
    template <class Model>
    std::shared_ptr<Model> build(context::ViewModelKey key) {
        const auto* factory = editor::ViewModelBuilders::instance().find(key);
        if (!factory) return nullptr;
        const auto builder = (*factory)();
        builder->setKey(key);
        builder->setContext(context::Context::instance());
        return std::dynamic_pointer_cast<Model>(builder->build());
    }
    // The key must belong to a registered slider model, as the pointer is followed directly. An
    // empty optional means that the model was built but given no value.
    std::optional<double> slider(context::ViewModelKey key) { return build<ui::SliderModel>(key)->percent; }

    test::TestShell shell;
    std::shared_ptr<document::TemplateProxy> store = std::make_shared<document::TemplateProxy>();
    std::shared_ptr<document::TextLayerModel> text = std::make_shared<document::TextLayerModel>("Hi");
};

TEST_F(TextViewModels, TheFaceShowsAnInvertedGradientTurnedRoundAndEditsTheLayersOwnFill) {
    store->selectModel(text);
    text->fill.type = document::FillType::GRADIENT;
    text->fill.gradientType = GradientType::Radial;
    text->fill.colorsOriginal = {0x111111, 0x222222};
    text->fill.alphasOriginal = {0.2, 0.8};
    text->fill.ratios = {10, 200};
    text->fill.inverted = true;
    const auto face = build<ColorComplexModel>(InteractiveViewID::TEXT_FONT_FACE);
    ASSERT_TRUE(face);
    // Inversion swaps colours and alphas together but leaves the ratios in place, so 0x222222 with
    // alpha 0.8 now sits at ratio 10. The fill is compared by address, because edits to an equal
    // copy would miss the layer.
    EXPECT_EQ(face->colors, (std::vector<Color>{0x222222, 0x111111}));
    EXPECT_EQ(face->alphas, (std::vector<double>{0.8, 0.2}));
    EXPECT_EQ(face->ratios, (std::vector<double>{10, 200}));
    EXPECT_EQ(face->fill, &text->fill);
    EXPECT_EQ(face->patternId, 0);

    // Inversion is still on, so a linear gradient stored at 90 is shown pointing the opposite way,
    // at 270.
    text->fill.gradientType = GradientType::Linear;
    text->fill.angleOriginal = 90;
    EXPECT_EQ(build<ColorComplexModel>(InteractiveViewID::TEXT_FONT_FACE)->angle, 270);

    // Without colours of its own the outline gets three default stops. The last check shows that
    // the defaults go to the model only and are not written back to the layer.
    text->outlineFill.colorsOriginal.clear();
    const auto outline = build<ColorComplexModel>(InteractiveViewID::TEXT_OUTLINE);
    EXPECT_EQ(outline->colors, (std::vector<Color>{0x000000, 0xABCDEF, 0xFFFFFF}));
    EXPECT_EQ(outline->ratios, (std::vector<double>{0, 128, 255}));
    EXPECT_TRUE(text->outlineFill.colorsOriginal.empty());
}

TEST_F(TextViewModels, OnlyTheFaceAndOutlineTellTheirPattern) {
    store->selectModel(text);
    // All three fills hold pattern 7, so the 0 reported for the shadow is the model's doing and
    // not a missing id.
    for (auto* fill : {&text->fill, &text->outlineFill, &text->shadow.fill}) {
        fill->type = document::FillType::PATTERN;
        fill->patternId = 7;
    }
    EXPECT_EQ(build<ColorComplexModel>(InteractiveViewID::TEXT_FONT_FACE)->patternId, 7);
    EXPECT_EQ(build<ColorComplexModel>(InteractiveViewID::TEXT_OUTLINE)->patternId, 7);
    EXPECT_EQ(build<ColorComplexModel>(InteractiveViewID::TEXT_SHADOW)->patternId, 0);
}

TEST_F(TextViewModels, TheLeadingSliderMapsMinusOneToOneOntoZeroToOneUnclamped) {
    store->selectModel(text);
    // The percent is (leading + 1) / 2. A leading of 1.5 gives 2.5 / 2 = 1.25, which lies past the
    // slider's end and must not be cut to 1.
    for (const auto& [leading, percent] : {std::pair{-1.0, 0.0}, {0.0, 0.5}, {1.0, 1.0}, {1.5, 1.25}}) {
        text->setLeading(leading);
        EXPECT_DOUBLE_EQ(*slider(InteractiveViewID::TEXT_FONT_LEADING_SLIDER), percent) << leading;
    }
}

TEST_F(TextViewModels, AnotherKindOfSelectionLeavesTheModelUnset) {
    const auto callout = std::make_shared<document::CalloutLayerModel>(
        std::make_shared<catalog::CalloutModel>(catalog::Callout{.id = 3}));
    callout->alpha = 0.4;
    store->selectModel(callout);
    EXPECT_FALSE(slider(InteractiveViewID::TEXT_ALPHA));
    EXPECT_DOUBLE_EQ(*slider(InteractiveViewID::CALLOUT_ALPHA), 0.4);
    const auto face = build<ColorComplexModel>(InteractiveViewID::TEXT_FONT_FACE);
    EXPECT_FALSE(face->fill);
    // NaN marks the angle as unset, where 0 would read as a real angle.
    EXPECT_TRUE(std::isnan(face->angle));
    EXPECT_EQ(build<ColorComplexModel>(InteractiveViewID::CALLOUT_TEXT_FILL)->fill, &callout->constrainedText.fill);

    store->selectModel(text);
    // The reverse case differs: with a text selected, the callout's alpha slider holds 0 instead
    // of being empty.
    EXPECT_DOUBLE_EQ(*slider(InteractiveViewID::CALLOUT_ALPHA), 0);
    EXPECT_EQ(build<AccordionHeaderModel>(InteractiveViewID::TEXT_FONT_HEADER)->label, "Font Opacity");
    text->justify = TextAlign::Right;
    EXPECT_EQ(build<TextJustifyModel>(InteractiveViewID::TEXT_FONT_JUSTIFY)->justify, TextAlign::Right);
}

}  // namespace
}  // namespace varnelt::tools
