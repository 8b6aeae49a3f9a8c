/*
 * Checks how views get their models from the editor's map of builders: when it answers, when it
 * stays silent, and how the keys are spelled. A view asks by key, the open map has the builder for
 * that key make a model, and the view is told within the same call. The fixture offers its
 * builders but leaves the map closed, so each test that wants answers opens it first. Numbered
 * models and a count of answers tell a fresh model from a kept one.
 */
#include "editor/view_models/view_model_map.h"

#include <gtest/gtest.h>

#include "editor_frame.h"

namespace varnelt::editor {
namespace {

using test::EditorFrame;

/// A model that says how many were built before it.
struct Counted : context::ViewModel {
    Counted(context::ViewModelKey key, int number) : ViewModel(key), number(number) {}
    // Counts from one and includes this model: the first one built holds 1.
    int number;
};

// Shared by the builders and set to zero by the fixture, so the numbers do not depend on which
// tests ran before.
int built = 0;

struct CountingBuilder : ViewModelBuilder {
    std::shared_ptr<context::ViewModel> build() override { return std::make_shared<Counted>(key(), ++built); }
};

/// Keeps the last model that it was given.
class Asker : public ui::View {
public:
    std::shared_ptr<Counted> counted() const { return model<Counted>(); }
    int available = 0;

protected:
    void onModelAvailable() override { ++available; }
};

class ViewModels : public testing::Test {
protected:
    ViewModels() {
        built = 0;
        offerViewModelBuilder<CountingBuilder>(InteractiveViewID::STAMPS_ALPHA);
        // The plain base class serves as a builder that is offered but yields no model.
        offerViewModelBuilder<ViewModelBuilder>(InteractiveViewID::FRAMES_ALPHA);
        asker->draw();
    }

    EditorFrame frame;
    // Declared after the frame, so it is made once the frame is up and goes before it.
    std::shared_ptr<Asker> asker = ui::make<Asker>();
};

TEST_F(ViewModels, AnOpenEditorAnswersInsideTheCallWithAFreshModelEachTime) {
    ViewModelMap::instance().open();
    asker->assignModel(InteractiveViewID::STAMPS_ALPHA);
    ASSERT_TRUE(asker->counted());
    // A copy that keeps the first model alive, so the second cannot reuse its address and pass for
    // the same one.
    const auto first = asker->counted();
    EXPECT_EQ(first->getKey(), InteractiveViewID::STAMPS_ALPHA);
    asker->refreshModel();
    EXPECT_NE(asker->counted(), first);
    EXPECT_EQ(asker->counted()->number, 2);
    EXPECT_EQ(asker->available, 2);
}

TEST_F(ViewModels, NoAnswerLeavesTheViewWithWhatItHad) {
    ViewModelMap::instance().open();
    asker->assignModel(InteractiveViewID::STAMPS_ALPHA);
    const auto had = asker->counted();
    // Three ways to get no answer: a key that differs from the offered one only in the case of a
    // letter, a key this fixture offers no builder for, and a builder that yields nothing. In each
    // case the view keeps its model and is not notified, so the count stays at 1.
    for (const context::ViewModelKey key :
         {context::ViewModelKey{"stampsAlpha"}, InteractiveViewID::CROP_RESOLUTIONS_LIST,
          InteractiveViewID::FRAMES_ALPHA}) {
        asker->assignModel(key);
        EXPECT_EQ(asker->counted(), had) << key.name;
    }
    EXPECT_EQ(asker->available, 1);
}

TEST_F(ViewModels, AClosedEditorAnswersNobodyAndOpensAgainWithoutDuplicates) {
    // Offering a builder is not enough: until the map is opened, it has no command for the key.
    EXPECT_EQ(ViewModelMap::instance().getCommand(InteractiveViewID::STAMPS_ALPHA), nullptr);
    ViewModelMap::instance().open();
    ViewModelMap::instance().destroy();
    asker->assignModel(InteractiveViewID::STAMPS_ALPHA);
    EXPECT_FALSE(asker->counted());

    ViewModelMap::instance().open();
    // Opening twice must leave one entry for each offered builder, which the size check below
    // compares.
    ViewModelMap::instance().open();
    EXPECT_EQ(ViewModelMap::instance().size(), ViewModelBuilders::instance().rows().size());
    // The view kept the key from the request that went unanswered, so a refresh needs no new one.
    asker->refreshModel();
    EXPECT_TRUE(asker->counted());
}

TEST(ViewModelKeys, AreSpelledAsThePanelsAskForThemOddSpellingsAndAll) {
    using I = InteractiveViewID;
    // Keys match by their exact text, so a corrected spelling on one side alone would leave a view
    // without its model. The constant's name does not foretell the text: TEXT_FONT_HEADER has
    // "FOnt" where TEXT_FONT_JUSTIFY has "Font".
    const std::pair<context::ViewModelKey, std::string_view> keys[] = {
        {I::TEXT_ALPHA, "EditTexTTextAlpha"},
        {I::TEXT_FONT_HEADER, "EditTexTTextFOntHeader"},
        {I::TEXT_FONT_LEADING_SLIDER, "EditTexTTextFOntLeadingSlider"},
        {I::TEXT_FONT_JUSTIFY, "EditTexTTextFontJustify"},
        {I::TEXT_FONT_FACE, "EditTexTTextFontFace"},
        {I::TEXT_FONT_ALPHA, "EditTexTTextFontAlpha"},
        {I::TEXT_SHADOW_INTESITY, "EditTexTTextShadowIntesity"},
        {I::TEXT_SHADOW, "EditTexTTextShadow"},
        {I::TEXT_SHADOW_POSITION, "EditTexTTextShadowPosition"},
        {I::TEXT_OUTLINE, "EditTexTTextOutline"},
        {I::TEXT_OUTLINE_SIZE, "EditTexTTextOutlineSize"},
        {I::TEXT_OUTLINE_ALPHA, "EditTexTTextOutlineAlpha"},
        {I::FONT_FONT_LIST, "TextFontList"},
        {I::FRAMES_ALPHA, "FramesAlpha"},
        {I::STAMPS_ALPHA, "StampsAlpha"},
        {I::STAMPS_SHADOW_INTESITY, "StampsShadowInstesity"},
        {I::STAMPS_SHADOW, "StampsStampsShadow"},
        {I::STAMPS_SHADOW_POSITION, "StampsStampsShadowPosition"},
        {I::STAMPS_HEADER, "StampsHeader"},
        {I::STAMPS_SHADOW_VIEW, "StampsShadowView"},
        {I::STAMPS_SHADOW_COLOR, "StampsShadowColor"},
        {I::CALLOUT_TEXT_FILL, "CalloutsCalloutTextFill"},
        {I::CALLOUT_ALPHA, "CalloutsAlpha"},
        {I::LAYER_ORDER_LIST, "LayerOrderList"},
        {I::IMPORT_FACE, "ImportFace"},
        {I::CROP_RESOLUTIONS_LIST, "CropResolutionsList"},
    };
    for (const auto& [key, spelling] : keys) EXPECT_EQ(key.name, spelling);
}

}  // namespace
}  // namespace varnelt::editor
