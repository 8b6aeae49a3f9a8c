/*
 * Edits layers through the panels, saves and reopens the document, and checks that the edits come
 * back. Each test first asserts that the edit really reached the layer and copies the expected
 * values, then looks the layer up again in the reopened document. Without the first step, a panel
 * that did nothing could pass as a faithful save.
 */
#include <gtest/gtest.h>

#include "catalog/lists/list_proxies.h"
#include "document/layers/callout_layer_model.h"
#include "document/layers/stamp_layer_model.h"
#include "document/layers/text_layer_model.h"
#include "editor_fixture.h"
#include "tools/colour/patterns/pattern_commands.h"
#include "tools/colour/preview/color_preview.h"
#include "tools/common/color_panels.h"
#include "tools/shadows/shadow_editor.h"
#include "ui/buttons/labelled_buttons.h"

namespace varnelt::tools {
namespace {

class SaveAndEditAgain : public test::OpenEditor {
protected:
    // Gives the first layer of the wanted type in the store's current document, or null. Call it
    // again after reopening, as a pointer from before belongs to the document that was saved.
    template <class Model>
    std::shared_ptr<Model> find() {
        for (const auto& layer : store().document()->layers) {
            if (const auto model = std::dynamic_pointer_cast<Model>(layer)) return model;
        }
        return nullptr;
    }
};

TEST_F(SaveAndEditAgain, AShadowAndAPatternSetWithThePanelsComeBack) {
    open();
    const auto text = addText("KEPT");
    select<document::TextLayerModel>();
    facade().sendNotification(EDIT_TEXT_PANEL_SHADOW);
    // The first notification names the panel and this one brings it up; the driver must settle
    // before the panel can be looked up.
    facade().sendNotification(editor::SecondaryMenuMediator::SHOW);
    driver().settle();
    const auto& pad = dynamic_cast<ShadowAnglePanel&>(*dynamic_cast<ShadowPanel&>(*host().menuPanel().panel()).view());
    // Five nudges move the shadow away from its starting place, so that a lost position would
    // differ from the saved one.
    for (int tap = 0; tap < 5; ++tap) driver().tap(*pad.pad().arrows()[0]);
    const Rect knob = driver().rectOf(varnelt::test::Target::image("editor/slider_knob", 0));
    // Pulls the first knob far past the end of its track, where the value stops at full intensity.
    driver().drag(Point{knob.x + knob.width / 2, knob.y + knob.height / 2}, {knob.x + 400, knob.y});
    const document::Shadow shadow = text->shadow;
    ASSERT_DOUBLE_EQ(shadow.fill.alpha, 1);

    const auto pattern = facade().retrieveProxy<catalog::PatternListProxy>()->patterns().at(2);
    const auto callout = select<document::CalloutLayerModel>();
    facade().sendNotification(EDIT_COLOR_PANEL_SELECT_PATTERN, pattern);
    // The pattern reaches the fill when its load ends, so saving any earlier would store the
    // callout without it.
    driver().settle();
    ASSERT_EQ(callout->constrainedText.fill.patternId, pattern->id());

    saveAndReopen();
    const auto reopened = find<document::TextLayerModel>();
    ASSERT_TRUE(reopened);
    // Positions and alpha may shift slightly on their way through the saved form, so they get a
    // tolerance; the pattern's id must match exactly.
    EXPECT_NEAR(reopened->shadow.positionOriginal.x, shadow.positionOriginal.x, 1e-3);
    EXPECT_NEAR(reopened->shadow.positionOriginal.y, shadow.positionOriginal.y, 1e-3);
    EXPECT_NEAR(reopened->shadow.fill.alpha, 1, 1e-3);
    const auto reopenedCallout = find<document::CalloutLayerModel>();
    ASSERT_TRUE(reopenedCallout);
    EXPECT_EQ(reopenedCallout->constrainedText.fill.type, document::FillType::PATTERN);
    EXPECT_EQ(reopenedCallout->constrainedText.fill.patternId, pattern->id());
    shot("edited-again");
}

TEST_F(SaveAndEditAgain, AStampShadowGradientMadeInTheColourViewComesBack) {
    open();
    const auto stamp = select<document::StampLayerModel>();
    ASSERT_TRUE(stamp);
    facade().sendNotification(EDIT_STAMP_PANEL_SHADOW);
    facade().sendNotification(editor::SecondaryMenuMediator::SHOW);
    driver().settle();
    auto& editor = dynamic_cast<ShadowPanel&>(*host().menuPanel().panel());
    driver().tap(*editor.colorButton());
    // The button replaces the shadow view with the colour view, so the view is fetched after the
    // tap; the cast throws if another one is shown.
    auto& colors = dynamic_cast<EditColorPanel&>(*editor.view());
    driver().tap(*colors.gradientButton());
    const auto& map = *dynamic_cast<GradientPanel&>(*colors.currentPanel()).colorMap();
    const Rect area = map.boundsIn(stage());
    // Taps 30 percent across the colour map and a third of the way down. The map's colour is read
    // after the tap, and must have become the first colour of the new gradient.
    driver().tap(Point{area.x + map.mapWidth() * 0.3, area.y + area.height / 3});
    const document::Fill made = stamp->shadow.fill;
    ASSERT_EQ(made.type, document::FillType::GRADIENT);
    ASSERT_EQ(made.colorsOriginal.front(), map.color());

    saveAndReopen();
    const auto reopened = find<document::StampLayerModel>();
    ASSERT_TRUE(reopened);
    EXPECT_EQ(reopened->shadow.fill.type, document::FillType::GRADIENT);
    EXPECT_EQ(reopened->shadow.fill.colorsOriginal, made.colorsOriginal);
}

}  // namespace
}  // namespace varnelt::tools
