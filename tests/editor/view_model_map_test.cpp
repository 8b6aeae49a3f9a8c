#include "editor/view_models/view_model_map.h"

#include <gtest/gtest.h>

#include "editor_frame.h"

namespace varnelt::editor {
namespace {

using test::EditorFrame;

/// A model that says how many were built before it.
struct Counted : context::ViewModel {
    Counted(context::ViewModelKey key, int number) : ViewModel(key), number(number) {}
    int number;
};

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
        offerViewModelBuilder<ViewModelBuilder>(InteractiveViewID::FRAMES_ALPHA);
        asker->draw();
    }

    EditorFrame frame;
    std::shared_ptr<Asker> asker = ui::make<Asker>();
};

TEST_F(ViewModels, AnOpenEditorAnswersInsideTheCallWithAFreshModelEachTime) {
    ViewModelMap::instance().open();
    asker->assignModel(InteractiveViewID::STAMPS_ALPHA);
    ASSERT_TRUE(asker->counted());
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
    for (const context::ViewModelKey key :
         {context::ViewModelKey{"stampsAlpha"}, InteractiveViewID::CROP_RESOLUTIONS_LIST,
          InteractiveViewID::FRAMES_ALPHA}) {
        asker->assignModel(key);
        EXPECT_EQ(asker->counted(), had) << key.name;
    }
    EXPECT_EQ(asker->available, 1);
}

TEST_F(ViewModels, AClosedEditorAnswersNobodyAndOpensAgainWithoutDuplicates) {
    EXPECT_EQ(ViewModelMap::instance().getCommand(InteractiveViewID::STAMPS_ALPHA), nullptr);
    ViewModelMap::instance().open();
    ViewModelMap::instance().destroy();
    asker->assignModel(InteractiveViewID::STAMPS_ALPHA);
    EXPECT_FALSE(asker->counted());

    ViewModelMap::instance().open();
    ViewModelMap::instance().open();
    EXPECT_EQ(ViewModelMap::instance().size(), ViewModelBuilders::instance().rows().size());
    asker->refreshModel();
    EXPECT_TRUE(asker->counted());
}

}  // namespace
}  // namespace varnelt::editor
