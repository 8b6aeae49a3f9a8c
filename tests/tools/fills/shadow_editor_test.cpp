/*
 * Works the shadow editors of stamps and texts with taps and drags and follows each gesture from
 * the control to the layer, and in places to the small preview and the canvas. The layer is the
 * common state: a view takes its starting values from it when built, and the gestures write back
 * to it. A layer must therefore be selected, and its shadow prepared, before the panel is shown.
 */
#include "tools/shadows/shadow_editor.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>

#include "document/layers/stamp_layer_model.h"
#include "document/layers/text_layer_model.h"
#include "editor/panels/secondary_menu_view.h"
#include "editor_fixture.h"
#include "platform/core/arithmetic.h"
#include "platform/display/bitmap.h"
#include "ui/buttons/labelled_buttons.h"
#include "ui/widgets/slider.h"

namespace varnelt::tools {
namespace {

using editor::MenuPanelView;

class ShadowEditors : public test::OpenEditor {
protected:
    // The opener says which editor is wanted and the second notification shows it; the settling
    // lets the panel exist before a test reaches for it.
    void showPanel(const mvc::Notification<>& opener) {
        facade().sendNotification(opener);
        facade().sendNotification(editor::SecondaryMenuMediator::SHOW);
        driver().settle();
    }
    ShadowPanel& panel() {
        auto* shown = dynamic_cast<ShadowPanel*>(host().menuPanel().panel().get());
        EXPECT_TRUE(shown);
        return *shown;
    }
    // Looks the view up on each call, because switching between colour and shadow builds a new
    // one. While the colour view is shown the cast throws, so do not call this then, nor keep the
    // reference across a switch.
    ShadowAnglePanel& angle() { return dynamic_cast<ShadowAnglePanel&>(*panel().view()); }
    ShadowPad& pad() { return angle().pad(); }

    // Gives the middle of the knob where it is now; the index counts the knobs on screen that
    // share the image.
    Point knobOf(int slider) {
        const Rect knob = driver().rectOf(varnelt::test::Target::image("editor/slider_knob", slider));
        return {knob.x + knob.width / 2, knob.y + knob.height / 2};
    }
    /// Drags a slider's knob to the end of its track. The sliders stand side by side: intensity, spread, blur.
    void slideToEnd(int slider) {
        const Point knob = knobOf(slider);
        // Aims 400 pixels beyond the knob, past the end of the track, and relies on the slider
        // stopping at its full value.
        driver().drag(knob, {knob.x + 400, knob.y});
    }
};

TEST_F(ShadowEditors, TheStampEditorMovesBlursAndFadesTheSelectedStampsShadow) {
    open();
    const auto stamp = select<document::StampLayerModel>();
    ASSERT_TRUE(stamp);
    // Set before the panel opens, so that the intensity slider shows whether it starts from the
    // layer.
    stamp->shadow.fill.alpha = 0.4;
    showPanel(EDIT_STAMP_PANEL_SHADOW);
    ASSERT_EQ(host().currentID(), MenuPanelView::EDIT_STAMP_SHADOW);
    EXPECT_EQ(panel().shown(), ShadowPanel::SHAODW);
    EXPECT_TRUE(panel().colorButton()->visible());
    EXPECT_FALSE(panel().shadowButton()->visible());
    EXPECT_DOUBLE_EQ(angle().intensity().percent(), 0.4);
    shot("stamp-shadow-editor");

    slideToEnd(0);
    EXPECT_DOUBLE_EQ(stamp->shadow.fill.alpha, 1);
    EXPECT_DOUBLE_EQ(pad().shadow()->alpha(), 1);

    // Dragged far to the right, the shadow stops on the circle, and the canvas shows it moved.
    const BitmapData before = canvasPicture();
    const Point middle = test::middleOf(*pad().sample());
    driver().drag(middle, {middle.x + 300, middle.y});
    // The limit is cut to whole pixels after scaling. The pull is level, so the shadow ends at
    // (limit, 0), the rightmost point of the circle.
    const double limit = toInt(dp(ShadowPad::MAX_OFFSET));
    EXPECT_NEAR(stamp->shadow.positionOriginal.x, limit, 1e-6);
    EXPECT_NEAR(stamp->shadow.positionOriginal.y, 0, 1e-6);
    EXPECT_GT(test::differingPixels(canvasPicture(), before), 0);

    // An outward nudge on the circle leaves it there; an inward one moves it by a pixel.
    driver().tap(*pad().arrows()[0]);
    // Measures the distance from the centre, which is what the circle limits. Arrow 3 then points
    // inward and takes one pixel off x.
    EXPECT_NEAR(std::hypot(stamp->shadow.positionOriginal.x, stamp->shadow.positionOriginal.y), limit, 1e-6);
    driver().tap(*pad().arrows()[3]);
    EXPECT_NEAR(stamp->shadow.positionOriginal.x, limit - 1, 1e-6);

    // A double tap on the sample puts the shadow back under it.
    driver().doubleTap(*pad().sample());
    EXPECT_EQ(stamp->shadow.positionOriginal, (Point{0, 0}));

    slideToEnd(2);
    EXPECT_DOUBLE_EQ(stamp->shadow.blurOriginal, 1);
    // Full blur means a radius of 20 in the preview, and full spread, set below, enlarges its
    // shadow to 1.3 times.
    EXPECT_EQ(pad().blurRadius(), 20);
    slideToEnd(1);
    EXPECT_DOUBLE_EQ(stamp->shadow.spreadOriginal, 1);
    EXPECT_NEAR(pad().shadow()->scaleX(), 1.3, 1e-9);
    shot("stamp-shadow-editor-moved");

    driver().tap("COLOR");
    EXPECT_EQ(panel().shown(), ShadowPanel::COLOR);
    EXPECT_TRUE(panel().shadowButton()->visible());
    driver().tap("SHADOW");
    EXPECT_EQ(panel().shown(), ShadowPanel::SHAODW);
    // Built anew, the view starts from the layer.
    EXPECT_DOUBLE_EQ(angle().blur().percent(), 1);

    driver().tap("CLOSE");
    EXPECT_EQ(host().currentID(), MenuPanelView::EDIT_STAMP);
}

TEST_F(ShadowEditors, TheTextEditorChangesTheTextsShadowOnlyWhenTheFingerLifts) {
    open();
    addText();
    const auto text = select<document::TextLayerModel>();
    ASSERT_TRUE(text);
    // A fully opaque shadow with no blur makes the later change of blur visible on the canvas and
    // gives it a known start.
    text->shadow.fill.alpha = 1;
    text->shadow.blurOriginal = 0;
    showPanel(EDIT_TEXT_PANEL_SHADOW);
    ASSERT_EQ(host().currentID(), MenuPanelView::EDIT_TEXT_SHADOW);
    shot("text-shadow-editor");

    const BitmapData before = canvasPicture();
    const Point knob = knobOf(2);
    driver().press(knob);
    driver().move({knob.x + 60, knob.y});
    // The knob has moved and time has passed with the finger still down, yet the text keeps its
    // old blur; the release is what writes it.
    driver().wait(std::chrono::milliseconds(100));
    EXPECT_DOUBLE_EQ(text->shadow.blurOriginal, 0);
    driver().release();
    EXPECT_GT(text->shadow.blurOriginal, 0.2);
    EXPECT_GT(test::differingPixels(canvasPicture(), before), 0);

    // Each nudge sends one position, a pixel at a time.
    const Point start = text->shadow.positionOriginal;
    // Arrow 1 points down, so y grows by one; start is a copy, which the nudge does not alter.
    driver().tap(*pad().arrows()[1]);
    EXPECT_NEAR(text->shadow.positionOriginal.y, start.y + 1, 1e-6);

    driver().tap("CLOSE");
    EXPECT_EQ(host().currentID(), MenuPanelView::EDIT_TEXT);
}

}  // namespace
}  // namespace varnelt::tools

namespace varnelt::tools {
namespace {

// Stands apart from the other fixture because its test opens the editor on a turned screen, where
// the panel runs along the right edge and has less room across.
class ShadowEditorsInLandscape : public test::OpenEditor {};

TEST_F(ShadowEditorsInLandscape, TheShadowViewFitsThePanelOnTheTurnedScreen) {
    openWide();
    ASSERT_TRUE(context::Context::instance().isLandscape());
    addText();
    select<document::TextLayerModel>();
    facade().sendNotification(EDIT_TEXT_PANEL_SHADOW);
    facade().sendNotification(editor::SecondaryMenuMediator::SHOW);
    driver().settle();
    auto& panel = dynamic_cast<ShadowPanel&>(*host().menuPanel().panel());
    // Where the host stands: along the right edge.
    const Rect area{stage().stageWidth() - host().backgroundHeight(), 0, host().backgroundHeight() + 1,
                    double(stage().stageHeight()) + 1};
    auto& angle = dynamic_cast<ShadowAnglePanel&>(*panel.view());
    for (const DisplayObject* part :
         {static_cast<DisplayObject*>(angle.pad().preview().get()), static_cast<DisplayObject*>(&angle.blur())}) {
        const Rect drawn = part->boundsIn(stage());
        // Two opposite corners inside the area mean that the whole rectangle is inside. The area
        // is one pixel larger than the host in each direction, so a part that ends flush with its
        // edge still passes.
        EXPECT_TRUE(area.contains({drawn.x, drawn.y}) && area.contains({drawn.x + drawn.width, drawn.y + drawn.height}))
            << drawn.x << "," << drawn.y << " " << drawn.width << "x" << drawn.height;
    }
    shot("text-shadow-editor-landscape");
}

}  // namespace
}  // namespace varnelt::tools
