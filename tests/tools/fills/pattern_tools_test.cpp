/*
 * Checks how a pattern gets from the list onto a layer: the grid that offers it, the notification
 * that loads and applies it, and the preview that paints a fill. Patterns load asynchronously, so
 * a pick is sent first and its effect is read after the driver has settled; two tests leave out
 * that pause between picks to make loads overlap. The catalogue and the selected layer come from
 * the open editor, and the pictures drawn before and after show whether a layer was really
 * redrawn.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "catalog/items/item_models.h"
#include "catalog/lists/list_proxies.h"
#include "document/layers/callout_layer_model.h"
#include "document/layers/text_layer_model.h"
#include "editor_fixture.h"
#include "platform/core/arithmetic.h"
#include "platform/movie/movie.h"
#include "tools/colour/patterns/pattern_commands.h"
#include "tools/colour/patterns/pattern_panel.h"
#include "tools/colour/preview/color_preview.h"

namespace varnelt::tools {
namespace {

using document::FillType;

/// A pattern whose files are nowhere.
std::shared_ptr<catalog::PatternModel> missingPattern(int id = 9999) {
    // Distinct ids let the grid test tell ten such patterns apart. Picking one makes the load
    // fail, which is how the error path is reached.
    return std::make_shared<catalog::PatternModel>(catalog::Pattern{.id = id, .swf = "/none.svg", .icon = "/none.png"});
}

/// The picture of a view, as drawn at its own origin.
BitmapData pictureOf(const DisplayObject& view) {
    const Rect area = view.localBounds();
    // The picture reaches from the view's origin to the far edges of its bounds: with x 10 and
    // width 50 it is 60 wide. The floor of 1 keeps an empty view from asking for a bitmap without
    // area.
    auto picture = *BitmapData::transparent(std::max(1.0, area.x + area.width), std::max(1.0, area.y + area.height));
    picture.draw(view);
    return picture;
}

class Patterns : public test::OpenEditor {
protected:
    void SetUp() override { open(); }

    catalog::PatternListProxy& catalogue() { return *facade().retrieveProxy<catalog::PatternListProxy>(); }
    std::shared_ptr<catalog::PatternModel> pattern(std::size_t index) { return catalogue().patterns().at(index); }

    // Sends the pick and returns without waiting, so the caller must settle before reading the
    // fill. The default target is the fill; the outline test passes its own notification.
    void pick(const std::shared_ptr<catalog::PatternModel>& chosen,
              const mvc::Notification<std::shared_ptr<catalog::PatternModel>>& how = EDIT_COLOR_PANEL_SELECT_PATTERN) {
        facade().sendNotification(how, chosen);
    }

    // Sets the pattern id before the panel joins the editor, then settles so that the icons can
    // load. An empty id stands for a fill without a pattern.
    std::shared_ptr<PatternPanel> gridOnEditor(std::optional<int> patternId) {
        auto panel = ui::make<PatternPanel>(dp(400), dp(160));
        panel->setPatternID(patternId);
        panel->setPosition(20, 880);
        editorView().addView(panel);
        driver().settle();
        return panel;
    }
    // The cast is unchecked, so this holds just for a grid whose items are pattern renderers; the
    // index is checked by at().
    std::shared_ptr<PatternRenderer> cell(const PatternPanel& panel, std::size_t index) {
        return std::static_pointer_cast<PatternRenderer>(panel.grid()->getItems().at(index));
    }
};

struct GridCase {
    double width;  ///< dp
    int columns;
    double gap;  ///< dp
};

TEST_F(Patterns, TheGridFitsColumnsOf76DpAndKeepsOneHoweverNarrow) {
    // Cells are 72 dp wide and a column needs 76. At 400 dp five columns fit, and the 40 dp left
    // over make four gaps of 10; 152 fits two with one gap of 8; 151 falls short of two, and a
    // single column has no gap.
    for (const GridCase& grid : {GridCase{400, 5, 10}, GridCase{152, 2, 8}, GridCase{151, 1, 0}, GridCase{20, 1, 0}}) {
        SCOPED_TRACE(grid.width);
        EXPECT_EQ(VerticalPatternsList::columnsFor(dp(grid.width)), grid.columns);
        EXPECT_DOUBLE_EQ(VerticalPatternsList::gapFor(dp(grid.width)), std::floor(dp(grid.gap)));
    }
    std::vector<std::shared_ptr<catalog::PatternModel>> ten;
    for (int id = 1; id <= 10; ++id) ten.push_back(missingPattern(id));
    const auto list = ui::make<VerticalPatternsList>(dp(400), dp(160));
    list->setData(ui::listModelOf(ten));
    const auto& tenth = *list->getItems().at(9);
    // The cell size is cut to whole pixels and the gap rounded down, so both go into the step from
    // cell to cell. In five columns, index 9 is column 4 of row 1, and two rows make the extent
    // two steps, the gap after the last row included.
    const double pitch = toInt(dp(72)) + std::floor(dp(10));
    EXPECT_DOUBLE_EQ(tenth.getX(), 4 * pitch);
    EXPECT_DOUBLE_EQ(tenth.getY(), pitch);
    EXPECT_DOUBLE_EQ(list->extent(), 2 * pitch);

    // Ten pixels are narrower than one cell, yet one column remains, so the second item stands
    // below the first at x 0.
    const auto narrow = ui::make<VerticalPatternsList>(10, dp(160));
    narrow->setData(ui::listModelOf(ten));
    EXPECT_DOUBLE_EQ(narrow->getItems().at(1)->getX(), 0);
}

TEST_F(Patterns, TheGridMarksTheFillsPatternAndAPickPutsItOnTheCallout) {
    const auto callout = select<document::CalloutLayerModel>();
    ASSERT_TRUE(callout);
    // A still document is offered only the still patterns.
    for (const auto& offered : catalogue().patterns()) EXPECT_FALSE(offered->animated());
    const int marked = pattern(1)->id();
    const auto panel = gridOnEditor(marked);
    EXPECT_TRUE(cell(*panel, 1)->showsIcon());
    EXPECT_DOUBLE_EQ(cell(*panel, 1)->frameAlpha(), 1);
    EXPECT_DOUBLE_EQ(cell(*panel, 0)->frameAlpha(), 0);

    std::vector<std::shared_ptr<catalog::PatternModel>> picked;
    const auto host = std::make_shared<Object>();
    host->listen(*panel, ui::VerticalSimpleListEvent::SELECT,
                 [&](const std::shared_ptr<ui::ISimpleListRenderer>& chosen) {
                     // The row's data is typed only at run time, so it is turned back into a
                     // pattern before the pick is sent on as a host would.
                     picked.push_back(chosen->getData().as<catalog::PatternModel>());
                     pick(picked.back());
                 });
    const BitmapData before = canvasPicture();
    driver().tap(*cell(*panel, 1)->getViewObject());
    // A tap on the cell that is already marked reports nothing, so the pattern is not loaded
    // again.
    EXPECT_TRUE(picked.empty());
    driver().tap(*cell(*panel, 3)->getViewObject());
    ASSERT_EQ(picked.size(), 1u);
    EXPECT_EQ(picked[0], pattern(3));
    EXPECT_DOUBLE_EQ(cell(*panel, 3)->frameAlpha(), 1);
    EXPECT_DOUBLE_EQ(cell(*panel, 1)->frameAlpha(), 0);

    const auto& fill = callout->constrainedText.fill;
    EXPECT_EQ(fill.type, FillType::PATTERN);
    EXPECT_EQ(fill.patternId, pattern(3)->id());
    ASSERT_TRUE(fill.pattern);
    EXPECT_GT(test::differingPixels(canvasPicture(), before), 0);
    shot("pattern-grid");
}

TEST_F(Patterns, AFillWithoutAPatternMarksNoCellWhateverWasMarkedBefore) {
    // Opens and closes a grid with a marked cell first, so that a mark carried over into the next
    // grid would show up here.
    gridOnEditor(pattern(0)->id())->close();
    const auto panel = gridOnEditor(std::nullopt);
    for (std::size_t i = 0; i < panel->grid()->getItems().size(); ++i) {
        EXPECT_TRUE(cell(*panel, i)->showsIcon());
        EXPECT_DOUBLE_EQ(cell(*panel, i)->frameAlpha(), 0) << i;
    }
}

TEST_F(Patterns, AFailedPatternLeavesTheFillWhole) {
    const auto text = addText();
    select<document::TextLayerModel>();
    // A copy by value, taken before the pick, because the fill itself is what must stay as it was.
    const document::Fill before = text->fill;
    pick(missingPattern());
    driver().settle();
    driver().see("Error loading pattern.");
    EXPECT_EQ(text->fill.type, before.type);
    EXPECT_EQ(text->fill.patternId, before.patternId);
    EXPECT_FALSE(text->fill.pattern);
    EXPECT_FALSE(text->fill.patternPreview);
}

TEST_F(Patterns, OfTwoPicksTheLatestWinsAndTheLayerThatWasPickedForIsRedrawn) {
    const auto text = addText();
    select<document::TextLayerModel>();
    // Draws the text's own view and not the canvas, so a change to the callout could not pass for
    // a redraw of the text.
    const BitmapData before = pictureOf(*viewOf(text));
    pick(pattern(0));
    // Sent while the first load may still be under way. The result has to be pattern 2 whichever
    // load ends first, so an overtaken load must not write to the fill.
    pick(pattern(2));
    // The selection moves on before the loads end.
    const auto callout = select<document::CalloutLayerModel>();
    driver().settle();
    EXPECT_EQ(text->fill.type, FillType::PATTERN);
    EXPECT_EQ(text->fill.patternId, pattern(2)->id());
    // The callout is the selected layer when the loads end, yet it keeps its plain colour: a pick
    // belongs to the layer selected when it was made.
    EXPECT_EQ(callout->constrainedText.fill.type, FillType::COLOR);
    EXPECT_GT(test::differingPixels(pictureOf(*viewOf(text)), before), 0);

    // A later pick that fails keeps an earlier one from landing.
    pick(pattern(0));
    pick(missingPattern());
    driver().settle();
    EXPECT_EQ(callout->constrainedText.fill.type, FillType::COLOR);
}

TEST_F(Patterns, AnOutlinePatternGoesOnlyToATextsOutline) {
    select<document::CalloutLayerModel>();
    // Here the selected layer is a callout, and the pick is settled before a text exists, so it
    // cannot reach the text added next. The same pick is then sent again for the text.
    pick(pattern(0), OUTLINE_PANEL_SELECT_PATTERN);
    driver().settle();
    const auto text = addText();
    select<document::TextLayerModel>();
    pick(pattern(0), OUTLINE_PANEL_SELECT_PATTERN);
    driver().settle();
    EXPECT_EQ(text->outlineFill.type, FillType::PATTERN);
    EXPECT_EQ(text->outlineFill.patternId, pattern(0)->id());
    EXPECT_EQ(text->fill.type, FillType::COLOR);
}

int redOf(Argb pixel) {
    // Keeps bits 16 to 23: 0xFF804020 gives 0x80, which is 128. The shift binds tighter than the
    // mask.
    return int(pixel >> 16 & 0xFF);
}

TEST_F(Patterns, APreviewPaintsAFillAsAnyKindAndNothingForAPatternThatIsNotThere) {
    const auto preview = editorView().addView(ui::make<ColorPreview>());
    preview->setPosition(40, 900);
    document::Fill fill;
    fill.gradientType = GradientType::Linear;
    fill.angleOriginal = 0;
    preview->fillMonoGradient(fill);
    const int middle = preview->getHeight() / 2;
    BitmapData picture = pictureOf(*preview);
    // Samples sit 4 pixels in from either edge, clear of the border, at half height. At angle 0
    // red runs from strong on the left to weak on the right, and inversion swaps the ends.
    EXPECT_GT(redOf(picture.pixel(4, middle)), 200);
    EXPECT_LT(redOf(picture.pixel(picture.width() - 5, middle)), 50);
    fill.inverted = true;
    preview->fillMonoGradient(fill);
    picture = pictureOf(*preview);
    EXPECT_LT(redOf(picture.pixel(4, middle)), 50);

    // A pattern that the list does not have paints nothing; one whose movie is not loaded is shown only on demand.
    fill.type = FillType::PATTERN;
    fill.patternId = 9999;
    preview->fillType(fill, FillType::PATTERN);
    driver().settle();
    // An unknown id leaves the earlier gradient in place, so this state is the starting point for
    // the next steps too.
    EXPECT_EQ(preview->shows(), ColorPreview::Shows::GRADIENT);
    fill.patternId = pattern(0)->id();
    // Setting a fill whose movie is not loaded does not switch the preview; asking for the kind by
    // name does, once the load has settled.
    preview->setFill(fill);
    EXPECT_EQ(preview->shows(), ColorPreview::Shows::GRADIENT);
    preview->fillType(fill, FillType::PATTERN);
    driver().settle();
    EXPECT_EQ(preview->shows(), ColorPreview::Shows::PATTERN);
    shot("color-preview");

    // In a group a tap only selects; out of one it only clicks.
    std::vector<std::string> heard;
    const auto ear = std::make_shared<Object>();
    ear->listen(*preview, ui::InteractiveViewEvent::SELECT, [&] { heard.emplace_back("select"); });
    ear->listen(*preview, ui::InteractiveViewEvent::CLICK, [&] { heard.emplace_back("click"); });
    preview->setInGroup(true);
    driver().tap(*preview);
    preview->setInGroup(false);
    driver().tap(*preview);
    EXPECT_THAT(heard, testing::ElementsAre("select", "click"));
}

}  // namespace
}  // namespace varnelt::tools
