/*
 * Drives the colour panel by taps and checks what reaches the fill of the selected layer: a
 * callout's text, the shadow of a stamp or a text, and a text's face, upright and in landscape. A
 * test opens a document, selects a layer, prepares its model directly and then shows a panel by
 * notification. panel() finds the colour panel whether the menu hosts it itself or inside a shadow
 * editor, and pickOn() taps the colour map of the sub-panel in view. Canvas pictures taken before
 * and after a gesture tell whether it was redrawn. One test leaves the panels aside and asks the
 * context for the view models of the stamp's shadow.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "document/layers/callout_layer_model.h"
#include "document/layers/stamp_layer_model.h"
#include "editor/panels/secondary_menu_view.h"
#include "editor/view_models/view_model_map.h"
#include "editor_fixture.h"
#include "tools/colour/gradient_bar/gradient_map_view.h"
#include "tools/colour/gradient_types/gradient_type_view.h"
#include "tools/colour/patterns/pattern_panel.h"
#include "tools/colour/preview/color_preview.h"
#include "tools/common/color_complex_model.h"
#include "tools/common/color_panels.h"
#include "tools/shadows/shadow_editor.h"
#include "tools/shadows/shadow_view_models.h"
#include "tools/text/text_view_models.h"
#include "ui/buttons/labelled_buttons.h"

namespace varnelt::tools {
namespace {

using document::FillType;
using editor::InteractiveViewID;
using editor::MenuPanelView;
using testing::ElementsAre;

class ColorPanels : public test::OpenEditor {
protected:
    // Names the panel first, then shows the menu, and settles so that panel() and shadowEditor()
    // can look at the result.
    void showPanel(int id) {
        facade().sendNotification(editor::SecondaryMenuMediator::SELECT_PANEL, {id});
        facade().sendNotification(editor::SecondaryMenuMediator::SHOW);
        driver().settle();
    }
    EditColorPanel& panel() {
        auto* shown = dynamic_cast<EditColorPanel*>(host().menuPanel().panel().get());
        // In a shadow menu the host holds a ShadowPanel and the colour panel is the view inside
        // it. shadowEditor() casts to a reference, so a hosted panel of neither kind ends in
        // std::bad_cast, not in the expectation below.
        if (!shown) shown = dynamic_cast<EditColorPanel*>(shadowEditor().view().get());
        EXPECT_TRUE(shown);
        return *shown;
    }
    ShadowPanel& shadowEditor() { return dynamic_cast<ShadowPanel&>(*host().menuPanel().panel()); }
    // Valid while the GRADIENT sub-panel is current, as single() is for SINGLE_COLOR; with another
    // kind in place the reference cast throws.
    GradientPanel& gradient() { return dynamic_cast<GradientPanel&>(*panel().currentPanel()); }
    SingleColorPanel& single() { return dynamic_cast<SingleColorPanel&>(*panel().currentPanel()); }

    /// Lifts the finger from a point of the map a quarter of the way across and down.
    Color pickOn(const HSLColorMapView& map, double across = 0.25) {
        // `across` is a share of mapWidth(), not of the bounds: with the map at x = 40, a
        // mapWidth() of 200 and `across` at 0.6, the tap lands at x = 160. The colour is read back
        // from the map after the tap, so tests compare a fill with what the map reports and need
        // no fixed colour.
        const Rect area = map.boundsIn(stage());
        driver().tap(Point{area.x + map.mapWidth() * across, area.y + area.height / 4});
        return map.color();
    }

    std::shared_ptr<document::CalloutLayerModel> openOnCallout() {
        open();
        const auto callout = select<document::CalloutLayerModel>();
        if (callout) {
            // The three lists run in parallel, one entry for each stop. The ratios here go from 0
            // to 255, so 85 puts green a third of the way along. If the template has no callout,
            // select() has already recorded a failure and the null goes back to the caller, which
            // has to assert on it.
            auto& fill = callout->constrainedText.fill;
            fill.type = FillType::GRADIENT;
            fill.colorsOriginal = {0xFF0000, 0x00FF00, 0x0000FF};
            fill.alphasOriginal = {1, 1, 1};
            fill.ratios = {0, 85, 255};
        }
        return callout;
    }
};

TEST_F(ColorPanels, OnAGradientFillItShowsTheStopsOfTheFillAndAPickRecoloursTheFirst) {
    const auto callout = openOnCallout();
    ASSERT_TRUE(callout);
    showPanel(MenuPanelView::CALLOUT_EDIT_COLOR);
    ASSERT_EQ(panel().shownPanel(), EditColorPanel::GRADIENT);
    EXPECT_EQ(panel().group().selected(), panel().gradientButton());
    EXPECT_TRUE(panel().gradTypeButton()->visible());
    EXPECT_TRUE(panel().patternButton()->visible());
    EXPECT_TRUE(panel().closeButton()->visible());
    const auto& stops = gradient().bar()->pointers();
    ASSERT_EQ(stops.size(), 3u);
    EXPECT_EQ(gradient().colorMap()->color(), 0xFF0000u) << "the first stop is selected";
    EXPECT_EQ(panel().gradientButton()->shows(), ColorPreview::Shows::GRADIENT);
    shot("color-panel-gradient");

    // A pick on the map recolours the selected stop and goes to the callout; its angle and type stay.
    auto& fill = callout->constrainedText.fill;
    // Written after the panel was shown, so a pick that put back an angle read earlier would fail
    // the check below.
    fill.angleOriginal = 45;
    const BitmapData before = canvasPicture();
    const Color picked = pickOn(*gradient().colorMap());
    EXPECT_NE(picked, 0xFF0000u);
    EXPECT_THAT(fill.colorsOriginal, ElementsAre(picked, 0x00FF00, 0x0000FF));
    EXPECT_DOUBLE_EQ(fill.angleOriginal, 45);
    EXPECT_EQ(fill.type, FillType::GRADIENT);
    EXPECT_GT(test::differingPixels(canvasPicture(), before), 0);

    // CLOSE only asks; the callout's command decides what comes next.
    const auto ear = std::make_shared<Object>();
    // A count, not a flag, so that an event sent twice for one tap fails too.
    int closes = 0;
    ear->listen(facade(), EditColorPanel::CLOSE.event, [&] { ++closes; });
    // This has to be a copy: `fill` refers to the callout's own fill, and comparing that with
    // itself would show no change.
    const document::Fill kept = fill;
    driver().tap(*panel().closeButton());
    EXPECT_EQ(closes, 1);
    EXPECT_EQ(fill.colorsOriginal, kept.colorsOriginal);
    EXPECT_EQ(fill.type, kept.type);
    EXPECT_EQ(host().currentID(), MenuPanelView::CALLOUTS_EDIT);
}

TEST_F(ColorPanels, SwitchingKindsWritesTheKindAtOnceAndRedrawsButAnUnloadedPatternWaitsForAPick) {
    const auto callout = openOnCallout();
    ASSERT_TRUE(callout);
    showPanel(MenuPanelView::CALLOUT_EDIT_COLOR);
    auto& fill = callout->constrainedText.fill;
    // Stored while the type is still GRADIENT. The switch to a single colour then has a colour to
    // draw that is none of the three stops, so the picture has to change.
    fill.color = 0x00FFFF;

    BitmapData before = canvasPicture();
    driver().tap(*panel().singleButton());
    EXPECT_EQ(fill.type, FillType::COLOR);
    ASSERT_EQ(panel().shownPanel(), EditColorPanel::SINGLE_COLOR);
    EXPECT_GT(test::differingPixels(canvasPicture(), before), 0) << "drawn in its stored colour";
    EXPECT_FALSE(panel().gradTypeButton()->visible());

    // The selected kind again changes nothing; a pick colours the callout's text.
    const auto* shown = panel().currentPanel().get();
    driver().tap(*panel().singleButton());
    // A sub-panel built anew for the same kind would show up here as another address.
    EXPECT_EQ(panel().currentPanel().get(), shown);
    const Color picked = pickOn(*single().colorMap(), 0.6);
    EXPECT_EQ(fill.color, picked);
    shot("color-panel-single");

    // A pattern that was never loaded: the kind changes, the canvas waits for a pick.
    ASSERT_FALSE(fill.pattern);
    before = canvasPicture();
    driver().tap(*panel().patternButton());
    EXPECT_EQ(fill.type, FillType::PATTERN);
    ASSERT_EQ(panel().shownPanel(), EditColorPanel::PATTERN);
    // The type is already PATTERN, yet no pixel may differ: with no pattern loaded the canvas
    // keeps the text in the colour picked above until a cell is tapped.
    EXPECT_EQ(test::differingPixels(canvasPicture(), before), 0);
    auto& grid = dynamic_cast<PatternPanel&>(*panel().currentPanel());
    driver().settle();
    const auto cell = std::dynamic_pointer_cast<PatternRenderer>(grid.grid()->getItems().at(2));
    driver().tap(*cell->getViewObject());
    driver().settle();
    // The id comes from the tapped cell itself, so the test does not depend on which pattern
    // stands third in the grid.
    EXPECT_EQ(fill.patternId, cell->pattern()->id());
    EXPECT_TRUE(fill.pattern);
    EXPECT_GT(test::differingPixels(canvasPicture(), before), 0);
    EXPECT_EQ(panel().patternButton()->shows(), ColorPreview::Shows::PATTERN);
    shot("color-panel-patterns");
}

TEST_F(ColorPanels, TheTypeChooserOpensOverTheBarAndSendsTheStoredListsWithTheNewType) {
    const auto callout = openOnCallout();
    ASSERT_TRUE(callout);
    auto& fill = callout->constrainedText.fill;
    // An inverted radial gradient is a case whose lists are turned round for display, as the test
    // of the stamp shadow models shows. If the displayed lists were written back, the fill would
    // end as blue, green and the picked colour, and the check after the change of type would fail.
    // The angle starts at 0 so that the 90 of the chosen icon is a real change.
    fill.gradientType = GradientType::Radial;
    fill.inverted = true;
    fill.angleOriginal = 0;
    showPanel(MenuPanelView::CALLOUT_EDIT_COLOR);
    driver().tap(*panel().gradTypeButton());
    ASSERT_TRUE(panel().gradientTypeView());
    EXPECT_FALSE(gradient().bar()->visible());
    shot("color-panel-gradient-types");

    // While it is open the map still recolours the selected stop, which is the fill's own first colour.
    const Color picked = pickOn(*gradient().colorMap());
    EXPECT_EQ(fill.colorsOriginal.front(), picked);

    // Linear at 90 degrees: the stored lists go, never the reversed ones of the inverted radial gradient.
    driver().tap(*panel().gradientTypeView()->icons()[2]);
    EXPECT_EQ(fill.gradientType, GradientType::Linear);
    EXPECT_DOUBLE_EQ(fill.angleOriginal, 90);
    EXPECT_THAT(fill.colorsOriginal, ElementsAre(picked, 0x00FF00, 0x0000FF));
    EXPECT_EQ(gradient().bar()->pointers().size(), 3u);

    // Choosing a type left the chooser open. The button that opened it now closes it and brings
    // the bar back.
    driver().tap(*panel().gradTypeButton());
    EXPECT_FALSE(panel().gradientTypeView());
    EXPECT_TRUE(gradient().bar()->visible());
    // Switching the kind closes it too.
    driver().tap(*panel().gradTypeButton());
    driver().tap(*panel().singleButton());
    EXPECT_FALSE(panel().gradientTypeView());
}

TEST_F(ColorPanels, AModelWithoutAFillLeavesThePanelEmpty) {
    open();
    select<document::StampLayerModel>();
    // The callout's key answers a stamp with no fill.
    showPanel(MenuPanelView::CALLOUT_EDIT_COLOR);
    EXPECT_EQ(panel().shownPanel(), EditColorPanel::NONE);
    // There is still no fill to write to, but the tap has to bring up the sub-panel all the same.
    driver().tap(*panel().singleButton());
    EXPECT_EQ(panel().shownPanel(), EditColorPanel::SINGLE_COLOR);
}

TEST_F(ColorPanels, TheStampShadowsColourViewColoursTheShadowAndOffersNoPatterns) {
    open();
    const auto stamp = select<document::StampLayerModel>();
    ASSERT_TRUE(stamp);
    // A reference into the stamp, so the checks below read what the panel wrote to the document
    // without fetching the shadow again.
    auto& shadow = stamp->shadow.fill;
    shadow.type = FillType::COLOR;
    shadow.color = 0x000000;
    shadow.alpha = 1;
    // An opaque shadow set off by 12 both ways shows beside the stamp. One hidden behind it could
    // change colour without changing a pixel, and the comparison below would fail.
    stamp->shadow.positionOriginal = {12, 12};
    facade().sendNotification(EDIT_STAMP_PANEL_SHADOW);
    showPanel(MenuPanelView::EDIT_STAMP_SHADOW);
    // The colour panel becomes the shadow editor's view through this tap, so panel() can be used
    // from here on and not before.
    driver().tap(*shadowEditor().colorButton());
    ASSERT_TRUE(dynamic_cast<StampShadowColorPanel*>(shadowEditor().view().get()));
    EXPECT_FALSE(panel().patternButton()->visible());
    EXPECT_FALSE(panel().closeButton()->visible());
    ASSERT_EQ(panel().shownPanel(), EditColorPanel::SINGLE_COLOR);
    EXPECT_TRUE(shadowEditor().shadowButton()->visible());

    const BitmapData before = canvasPicture();
    const Color picked = pickOn(*single().colorMap(), 0.6);
    EXPECT_EQ(shadow.color, picked);
    EXPECT_GT(test::differingPixels(canvasPicture(), before), 0);
    shot("stamp-shadow-colour");

    driver().tap(*panel().gradientButton());
    EXPECT_EQ(shadow.type, FillType::GRADIENT);
    ASSERT_EQ(panel().shownPanel(), EditColorPanel::GRADIENT);
    pickOn(*gradient().colorMap());
    // The test gave this shadow no stops of its own, so the number of colours written is compared
    // with the pointers on the bar, not with a fixed count.
    EXPECT_EQ(shadow.colorsOriginal.size(), gradient().bar()->pointers().size());
    EXPECT_EQ(shadow.colorsOriginal.front(), gradient().colorMap()->color());
    // In the low panel the previews shrink rather than touch.
    const Rect single = panel().singleButton()->boundsIn(stage());
    const Rect gradientPreview = panel().gradientButton()->boundsIn(stage());
    const Rect type = panel().gradTypeButton()->boundsIn(stage());
    // The previews stand in a column, single colour, gradient, then type, so the top of one is
    // measured against the bottom of the one above. One pixel is allowed for rounding: if the gap
    // comes to 10 pixels, 9 still passes.
    EXPECT_GE(gradientPreview.y - single.bottom(), dp(EditColorPanel::STRIP_GAP) - 1);
    EXPECT_GE(type.y - gradientPreview.bottom(), dp(EditColorPanel::STRIP_GAP) - 1);
    EXPECT_LE(type.bottom(), panel().boundsIn(stage()).bottom() + 1);
    shot("stamp-shadow-gradient");

    // A pattern shadow shows no sub-panel.
    shadow.type = FillType::PATTERN;
    // The type was written straight into the model with no notification. Going to the shadow view
    // and back makes the colour view come up again and meet the new type.
    driver().tap(*shadowEditor().shadowButton());
    driver().tap(*shadowEditor().colorButton());
    EXPECT_EQ(panel().shownPanel(), EditColorPanel::NONE);
}

TEST_F(ColorPanels, TheTextShadowsColourViewColoursTheTextsShadow) {
    open();
    const auto text = addText();
    select<document::TextLayerModel>();
    // Starts as a gradient so that the tap on the single colour is a real change of type. Left
    // alone, a new text's shadow opens on the single colour, as the landscape test expects.
    text->shadow.fill.type = FillType::GRADIENT;
    facade().sendNotification(EDIT_TEXT_PANEL_SHADOW);
    showPanel(MenuPanelView::EDIT_TEXT_SHADOW);
    driver().tap(*shadowEditor().colorButton());
    ASSERT_TRUE(dynamic_cast<TextShadowColorPanel*>(shadowEditor().view().get()));
    ASSERT_EQ(panel().shownPanel(), EditColorPanel::GRADIENT);
    shot("text-shadow-colour");
    driver().tap(*panel().singleButton());
    EXPECT_EQ(text->shadow.fill.type, FillType::COLOR);
    const Color picked = pickOn(*single().colorMap(), 0.6);
    EXPECT_EQ(text->shadow.fill.color, picked);
}

/// The model under `key`, as a view asking for it gets it.
template <class Model>
std::shared_ptr<Model> modelOf(context::ViewModelKey key) {
    // The callback writes to this local by reference and the check follows at once, so the request
    // has to be answered before requestIVModel returns. No answer and a model of another type both
    // leave it null, and the failure then names the key.
    std::shared_ptr<Model> answer;
    auto ear = std::make_shared<Object>();
    context::Context::instance().requestIVModel({key, ear->pending([&](std::shared_ptr<context::ViewModel> model) {
                                                     answer = std::dynamic_pointer_cast<Model>(model);
                                                 })});
    EXPECT_TRUE(answer) << key.name;
    return answer;
}

TEST_F(ColorPanels, TheStampShadowModelsReadTheSelectedStampAndDefaultOtherwise) {
    open();
    addText();
    select<document::TextLayerModel>();
    // With a text selected the stamp's keys still answer with a model, but one that has no fill,
    // no fill type and a slider at 0.
    EXPECT_FALSE(modelOf<ColorComplexModel>(InteractiveViewID::STAMPS_SHADOW)->fill);
    EXPECT_FALSE(modelOf<ColorComplexModel>(InteractiveViewID::STAMPS_SHADOW)->fillType);
    EXPECT_FALSE(modelOf<ShadowViewModel>(InteractiveViewID::STAMPS_SHADOW_VIEW)->fill);
    const auto header = modelOf<AccordionHeaderModel>(InteractiveViewID::STAMPS_HEADER);
    EXPECT_EQ(header->label, "Shadow Intensity");
    EXPECT_DOUBLE_EQ(header->slidePostion, 0);
    EXPECT_FALSE(header->fill);

    const auto stamp = select<document::StampLayerModel>();
    ASSERT_TRUE(stamp);
    auto& shadow = stamp->shadow.fill;
    // The header is expected to return this alpha as its slider position and the shadow view the
    // blur of 0.3. The two differ, so a mix-up of the fields would show.
    shadow.alpha = 0.6;
    shadow.type = FillType::GRADIENT;
    shadow.gradientType = GradientType::Radial;
    shadow.inverted = true;
    shadow.colorsOriginal = {0x111111, 0x222222};
    shadow.alphasOriginal = {0.5, 1};
    shadow.ratios = {0, 255};
    stamp->shadow.blurOriginal = 0.3;

    const auto paint = modelOf<ColorComplexModel>(InteractiveViewID::STAMPS_SHADOW);
    // The address is compared because the model has to point at the stamp's own fill; a copy with
    // equal values would not carry changes to the document.
    EXPECT_EQ(paint->fill, &shadow);
    // Colours and alphas turn round together, so 0x222222 keeps its alpha of 1 and 0x111111 its
    // 0.5. The turning happens in the model's lists; the stamp's stay in their stored order.
    EXPECT_THAT(paint->colors, ElementsAre(0x222222, 0x111111)) << "as an inverted radial one shows";
    EXPECT_THAT(paint->alphas, ElementsAre(1, 0.5));
    EXPECT_THAT(shadow.colorsOriginal, ElementsAre(0x111111, 0x222222));
    EXPECT_EQ(paint->fillType, FillType::GRADIENT);
    const auto bare = modelOf<ColorComplexModel>(InteractiveViewID::STAMPS_SHADOW_COLOR);
    // This key gives the same colours without the pointer, so its reader can show the fill but has
    // nothing to write through.
    EXPECT_FALSE(bare->fill);
    EXPECT_THAT(bare->colors, ElementsAre(0x222222, 0x111111));

    const auto view = modelOf<ShadowViewModel>(InteractiveViewID::STAMPS_SHADOW_VIEW);
    EXPECT_EQ(view->fill, &shadow);
    EXPECT_DOUBLE_EQ(view->blur, 0.3);
    EXPECT_EQ(modelOf<AccordionHeaderModel>(InteractiveViewID::STAMPS_HEADER)->fill, &shadow);
    EXPECT_DOUBLE_EQ(modelOf<AccordionHeaderModel>(InteractiveViewID::STAMPS_HEADER)->slidePostion, 0.6);

    // A shadow without colours offers the default stops and stays as it is.
    shadow.colorsOriginal.clear();
    shadow.alphasOriginal.clear();
    const auto empty = modelOf<ColorComplexModel>(InteractiveViewID::STAMPS_SHADOW);
    EXPECT_THAT(empty->colors, ElementsAre(0x000000, 0xABCDEF, 0xFFFFFF));
    // The ratios have to come from the defaults as well: the shadow still holds {0, 255}, two
    // entries that would not match three colours.
    EXPECT_THAT(empty->ratios, ElementsAre(0, 128, 255));
    EXPECT_TRUE(shadow.colorsOriginal.empty());
}

}  // namespace
}  // namespace varnelt::tools

namespace varnelt::tools {
namespace {

// Adds nothing to its base. The tests are in landscape because they call openWide(), whose picture
// of 1200 by 800 turns the editor.
class ColorPanelsInLandscape : public ColorPanels {};

TEST_F(ColorPanelsInLandscape, TheShadowColourViewStandsInThePanelOnTheTurnedScreen) {
    openWide();
    ASSERT_TRUE(context::Context::instance().isLandscape());
    const auto text = addText();
    select<document::TextLayerModel>();
    facade().sendNotification(EDIT_TEXT_PANEL_SHADOW);
    showPanel(MenuPanelView::EDIT_TEXT_SHADOW);
    driver().tap(*shadowEditor().colorButton());
    ASSERT_EQ(panel().shownPanel(), EditColorPanel::SINGLE_COLOR);
    // In landscape the menu stands at the right edge and its backgroundHeight() runs across the
    // screen. On a stage 1000 wide with a background height of 300, the area starts at x = 700.
    // The extra 1 in width and height leaves room for rounding.
    const Rect area{stage().stageWidth() - host().backgroundHeight(), 0, host().backgroundHeight() + 1,
                    double(stage().stageHeight()) + 1};
    for (const DisplayObject* part : {static_cast<DisplayObject*>(panel().singleButton().get()),
                                      static_cast<DisplayObject*>(panel().gradTypeButton().get()),
                                      static_cast<DisplayObject*>(single().colorMap().get())}) {
        const Rect drawn = part->boundsIn(stage());
        // The rectangles are upright, so two opposite corners inside the area mean that the whole
        // part is inside.
        EXPECT_TRUE(area.contains({drawn.x, drawn.y}) && area.contains({drawn.x + drawn.width, drawn.y + drawn.height}))
            << drawn.x << "," << drawn.y << " " << drawn.width << "x" << drawn.height;
    }
    shot("text-shadow-colour-landscape");
    const Color picked = pickOn(*single().colorMap(), 0.6);
    EXPECT_EQ(text->shadow.fill.color, picked);
}

TEST_F(ColorPanelsInLandscape, TheFacePanelTurnsItsPreviewsAndColoursTheText) {
    openWide();
    const auto text = addText();
    select<document::TextLayerModel>();
    // Set before the panel is shown, so that it opens on GRADIENT. No stops are given, which is
    // why the last check compares the first colour with the map and not with a list.
    text->fill.type = FillType::GRADIENT;
    showPanel(MenuPanelView::TEXT_EDIT_FACE_COLOR);
    ASSERT_TRUE(dynamic_cast<TextEditFaceColorPanel*>(&panel()));
    ASSERT_EQ(panel().shownPanel(), EditColorPanel::GRADIENT);
    const Rect area{stage().stageWidth() - host().backgroundHeight(), 0, host().backgroundHeight() + 1,
                    double(stage().stageHeight()) + 1};
    for (const auto& preview : {panel().patternButton(), panel().gradTypeButton()}) {
        const Rect drawn = preview->boundsIn(stage());
        EXPECT_TRUE(area.contains({drawn.x, drawn.y}) && area.contains({drawn.x + drawn.width, drawn.y + drawn.height}))
            << drawn.x << "," << drawn.y << " " << drawn.width << "x" << drawn.height;
    }
    shot("face-colour-landscape");
    pickOn(*gradient().colorMap());
    EXPECT_EQ(text->fill.colorsOriginal.front(), gradient().colorMap()->color());
}

}  // namespace
}  // namespace varnelt::tools
