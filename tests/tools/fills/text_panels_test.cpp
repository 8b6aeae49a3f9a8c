/*
 * Drives the text panels with taps and drags in an open editor and checks what reaches the text
 * layer, the canvas picture and the screen. A test opens the editor, adds and selects a text,
 * places a panel over the host's menu area and then works its controls. The panels act on the
 * selected layer, so the selection comes before the panel, and values that a panel shows on
 * opening are written into the model before it is placed. Font and pattern files load in the
 * background, so checks on them wait for the driver to settle.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "canvas/events/canvas_notifications.h"
#include "catalog/items/item_models.h"
#include "catalog/lists/list_proxies.h"
#include "context/context.h"
#include "document/layers/stamp_layer_model.h"
#include "editor/editor_view.h"
#include "editor/panels/secondary_menu_view.h"
#include "editor_fixture.h"
#include "tools/colour/gradient_bar/gradient_map_view.h"
#include "tools/colour/gradient_types/gradient_type_view.h"
#include "tools/colour/patterns/pattern_panel.h"
#include "tools/colour/preview/color_preview.h"
#include "tools/common/color_map.h"
#include "tools/common/color_panels.h"
#include "tools/text/fill_panels.h"
#include "tools/text/font_panel.h"
#include "tools/text/layer_options_panel.h"
#include "ui/buttons/labelled_buttons.h"
#include "ui/buttons/simple_image_button.h"
#include "ui/view/text_view.h"
#include "ui/widgets/slider.h"

namespace varnelt::tools {
namespace {

using document::FillType;

/// The text panels that nothing in the editor opens, put where the bottom panels stand, on a new text.
class TextPanels : public test::OpenEditor {
protected:
    // The wide flag opens the editor on the turned screen. The text is selected explicitly after
    // it is added, because the panels work on the selection; callers assert the result before they
    // use it.
    std::shared_ptr<document::TextLayerModel> openOnText(bool wide = false) {
        if (wide) {
            openWide();
        } else {
            open();
        }
        const auto text = addText("PANELS");
        select<document::TextLayerModel>();
        return text;
    }

    /// In the host's panel area, opened as high as for the callout colour panel, in place of the panel that it shows.
    template <class Panel>
    std::shared_ptr<Panel> put() {
        // The area has its final size only once the host has opened on some panel. The two
        // notifications open it and settling lets that finish, so that the width and height read
        // below are those of an area at rest.
        facade().sendNotification(editor::SecondaryMenuMediator::SELECT_PANEL,
                                  {editor::MenuPanelView::CALLOUT_EDIT_COLOR});
        facade().sendNotification(editor::SecondaryMenuMediator::SHOW);
        driver().settle();
        auto& area = host().menuPanel();
        // The host's own panel is hidden, not removed. Left visible, it would stand in the same
        // place as the panel under test.
        if (const auto& shown = area.panel()) shown->setVisible(false);
        auto panel = ui::make<Panel>(area.getWidth(), area.getHeight());
        // The panel becomes a child of the host and not of the area, so it has to take over the
        // area's position itself. Settling again lets it lay out and draw before a test reads its
        // geometry.
        panel->setPosition(area.x(), area.y());
        host().addView(panel);
        driver().settle();
        return panel;
    }
    // Takes off just the view given; the host's own panel that put() hid stays hidden.
    void takeAway(const std::shared_ptr<ui::View>& panel) { host().removeView(*panel); }

    /// Drags the slider's knob to its start, holding it there for a while before the finger lifts.
    void dragToStart(const ui::Slider& slider) {
        // The sliders share one knob image, so the right knob is found by place: it is the first
        // whose centre lies inside this slider's bounds on the stage.
        const Rect area = slider.boundsIn(stage());
        for (int index = 0; index < driver().count(varnelt::test::Target::image("editor/slider_knob")); ++index) {
            const Rect knob = driver().rectOf(varnelt::test::Target::image("editor/slider_knob", index));
            const Point middle{knob.x + knob.width / 2, knob.y + knob.height / 2};
            if (!area.contains(middle)) continue;
            driver().press(middle);
            // The move goes far past the left end, so the value lands on its lowest whatever it
            // was before. The finger is still down on return, and the pause gives a value sent
            // during the drag time to show up; the caller has to follow with release().
            driver().move({middle.x - dp(900), middle.y});
            driver().wait(std::chrono::milliseconds(100));
            return;
        }
        ADD_FAILURE() << "no knob on the slider";
    }
    // Ends the drag that dragToStart() leaves open. The sliders' values reach the text only after
    // this.
    void release() {
        driver().release();
        driver().settle();
    }

    /// Lifts the finger from a point of the map a quarter of the way across and down.
    Color pickOn(const HSLColorMapView& map) {
        // The map's own colour is returned, so that tests compare the model with what the map
        // reports and not with a fixed number. A map at (10, 20) that is 200 wide and 100 high is
        // tapped at (60, 45).
        const Rect area = map.boundsIn(stage());
        driver().tap(Point{area.x + area.width / 4, area.y + area.height / 4});
        return map.color();
    }

    // After a reopen the model that a test still holds belongs to the old document, so the text is
    // looked up anew. The first text layer in the document's order is returned, or null when it
    // has none.
    std::shared_ptr<document::TextLayerModel> reopenedText() {
        for (const auto& layer : store().document()->layers) {
            if (const auto text = std::dynamic_pointer_cast<document::TextLayerModel>(layer)) return text;
        }
        return nullptr;
    }

    const catalog::FontListProxy& fonts() { return *facade().retrieveProxy<catalog::FontListProxy>(); }
    /// The first font of the list that is not the default one.
    std::shared_ptr<catalog::FontModel> installedFont(std::size_t which = 0) {
        // The id is tested first, so the default font, whose id is 0, does not use up a count.
        // With ids 0, 5, 9 and which = 1, 0 is passed over, 5 brings the count down to 0 and 9 is
        // returned. A list that is too short gives null.
        for (const auto& font : fonts().fonts()) {
            if (font->id() != 0 && which-- == 0) return font;
        }
        return nullptr;
    }
};

TEST_F(TextPanels, TheFontPickerListsTheFontsWithNoneMarkedForANewTextAndATapSetsTheFontOnceLoaded) {
    const auto text = openOnText();
    ASSERT_TRUE(text);
    const auto panel = put<FontsPanel>();
    const auto& rows = panel->list()->getItems();
    ASSERT_EQ(rows.size(), fonts().fonts().size());
    ASSERT_GE(rows.size(), 3u);
    for (const auto& row : rows) EXPECT_FALSE(row->selected()) << "a new text's font is none of the list's";
    const auto second = std::dynamic_pointer_cast<FontRenderer>(rows[1]);
    ASSERT_TRUE(second && second->getIsDrawn());
    EXPECT_TRUE(second->showsSample());
    shot("font-picker");

    // Taken before the tap, so that the new font is proved by changed pixels and not just by the
    // model's fields.
    const BitmapData before = canvasPicture();
    driver().tap(*second->getViewObject());
    const auto chosen = second->font();
    ASSERT_TRUE(chosen);
    // The font is written to the text when its load has ended, so the checks come after settling.
    driver().settle();
    EXPECT_EQ(text->fontID, chosen->id());
    EXPECT_EQ(text->font, chosen->fontName());
    EXPECT_EQ(text->fontModel, chosen) << "the new font's metrics come with it";
    EXPECT_GT(test::differingPixels(before, canvasPicture()), 0) << "the text is drawn in its new font";
    EXPECT_DOUBLE_EQ(second->activeAlpha(), 1);

    // A second tap on the marked row sends nothing; the default font is set at once, without a load.
    text->font = "untouched";
    // The made-up name was written straight into the model. Any send, even of the same font, would
    // overwrite it, so its survival shows that the tap sent nothing.
    driver().tap(*second->getViewObject());
    driver().settle();
    EXPECT_EQ(text->font, "untouched");
    // The default row is looked up by its id, since its place in the list is not fixed here. The
    // cast is not checked, so this relies on each row being a FontRenderer.
    const auto defaultRow = std::find_if(rows.begin(), rows.end(), [](const auto& row) {
        return std::dynamic_pointer_cast<FontRenderer>(row)->font()->id() == 0;
    });
    ASSERT_NE(defaultRow, rows.end());
    driver().tap(*(*defaultRow)->getViewObject());
    // Checked without settling, which is what shows that the default font is set within the tap
    // itself.
    EXPECT_EQ(text->font, catalog::FontDefaultModel::FONT_NAME);
    EXPECT_EQ(text->fontID, 0);
}

// No panel is placed here: the choice is sent as a notification and has to be handled without a
// font panel on show.
TEST_F(TextPanels, OfQuickFontChoicesTheLatestWinsAndAFailedLoadChangesNothing) {
    const auto text = openOnText();
    const auto first = installedFont(0);
    const auto second = installedFont(1);
    ASSERT_TRUE(text && first && second);
    // Both choices go out before the driver settles, so the second arrives while the first is
    // still loading. Whichever load ends first, the text must end with the second font.
    facade().sendNotification(FontsPanel::SELECT, first);
    facade().sendNotification(FontsPanel::SELECT, second);
    EXPECT_EQ(text->fontID, 0) << "nothing is written before the load";
    driver().settle();
    EXPECT_EQ(text->fontID, second->id());
    EXPECT_EQ(text->font, second->fontName());

    // A load still under way is outdated by the default font.
    facade().sendNotification(FontsPanel::SELECT, first);
    // The default model is passed as a pointer to its base FontModel, the same type that the other
    // choices carry.
    facade().sendNotification(FontsPanel::SELECT,
                              std::shared_ptr<catalog::FontModel>(std::make_shared<catalog::FontDefaultModel>()));
    driver().settle();
    EXPECT_EQ(text->font, catalog::FontDefaultModel::FONT_NAME);

    // The text keeps the font it had when the file holds none.
    catalog::Font broken{.id = 987, .swf = "fonts/none.swf", .name = "Nowhere"};
    facade().sendNotification(FontsPanel::SELECT, std::make_shared<catalog::FontModel>(broken));
    driver().settle();
    EXPECT_EQ(text->fontID, 0);
    EXPECT_EQ(text->font, catalog::FontDefaultModel::FONT_NAME);

    // The font goes to the text that was selected when it was picked.
    facade().sendNotification(FontsPanel::SELECT, second);
    // The selection moves while the load is still under way. Code that looked up the selected
    // layer only when the load ended would find the stamp and miss the text.
    select<document::StampLayerModel>();
    driver().settle();
    EXPECT_EQ(text->fontID, second->id());
}

// Walks one panel through its three kinds of fill. The editor is replaced with the kind, so it is
// fetched again after each change, and the cast to a reference throws if another editor is shown.
TEST_F(TextPanels, TheFacePanelOpensOnTheFillsKindAndEditsTheFaceInPlace) {
    const auto text = openOnText();
    ASSERT_TRUE(text);
    text->fill.type = FillType::GRADIENT;
    // The three lists run side by side, one entry for each stop: the middle stop is green, opaque
    // and placed at ratio 100 between 0 and 255. They are set before the panel is placed, since it
    // opens on the fill that it finds.
    text->fill.colorsOriginal = {0xFF0000, 0x00FF00, 0x0000FF};
    text->fill.alphasOriginal = {1, 1, 1};
    text->fill.ratios = {0, 100, 255};
    text->fill.color = 0xFF8800;
    facade().sendNotification(canvas::CanvasNotification::REDRAW_CURRENT);
    const auto panel = put<FontFacePanel>();
    ASSERT_EQ(panel->shownPanel(), FillPanel::GRADIENT);
    ASSERT_TRUE(panel->direction());
    EXPECT_GT(panel->direction()->y(), panel->swatch()->y());
    auto& gradient = dynamic_cast<GradientPanel&>(*panel->editor());
    EXPECT_EQ(gradient.colorMap()->color(), 0xFF0000u) << "the first stop is selected";
    EXPECT_EQ(panel->swatch()->shows(), ColorPreview::Shows::GRADIENT);
    shot("face-panel-gradient");

    // The direction strip takes the stop bar's place; a type from it goes to the text.
    driver().tap(*panel->swatch());
    ASSERT_TRUE(panel->strip());
    EXPECT_FALSE(gradient.bar()->visible());
    shot("face-panel-direction");
    ASSERT_EQ(panel->strip()->icons().size(), 5u);
    // The fifth icon stands for the radial type. Choosing it leaves the strip open; the close
    // button is what brings the stop bar back.
    driver().tap(*panel->strip()->icons()[4]);
    EXPECT_EQ(text->fill.gradientType, GradientType::Radial);
    EXPECT_EQ(text->fill.colorsOriginal.front(), 0xFF0000u) << "the strip keeps the stops";
    driver().tap(*panel->strip()->closeButton());
    EXPECT_FALSE(panel->strip());
    EXPECT_TRUE(gradient.bar()->visible());

    // ONE COLOR turns the text to its own colour at once; a pick recolours it.
    const BitmapData gradientPicture = canvasPicture();
    // The buttons go by index: 0 is one colour, 1 gradient, 2 pattern, and the outline panel adds
    // 3 for its options.
    driver().tap(*panel->buttons()[0]);
    EXPECT_EQ(panel->shownPanel(), FillPanel::SINGLE_COLOR);
    EXPECT_FALSE(panel->strip());
    EXPECT_FALSE(panel->direction());
    EXPECT_EQ(text->fill.type, FillType::COLOR);
    EXPECT_GT(test::differingPixels(gradientPicture, canvasPicture()), 0);
    auto& colors = dynamic_cast<SingleColorPanel&>(*panel->editor());
    const Color picked = pickOn(*colors.colorMap());
    EXPECT_EQ(text->fill.color, picked);
    EXPECT_EQ(panel->swatch()->shows(), ColorPreview::Shows::COLOR);

    // A tap on the button shown does nothing.
    driver().tap(*panel->buttons()[0]);
    EXPECT_EQ(text->fill.color, picked);

    // PATTERN writes the kind; a cell loads its pattern into the face.
    driver().tap(*panel->buttons()[2]);
    ASSERT_EQ(panel->shownPanel(), FillPanel::PATTERN);
    EXPECT_EQ(text->fill.type, FillType::PATTERN);
    const auto& grid = dynamic_cast<PatternPanel&>(*panel->editor()).grid();
    ASSERT_GE(grid->getItems().size(), 2u);
    const auto cell = std::dynamic_pointer_cast<PatternRenderer>(grid->getItems()[1]);
    driver().tap(*cell->getViewObject());
    // The pattern is loaded before it is set. The id alone would not show that the loaded pattern
    // reached the fill, so both are checked.
    driver().settle();
    EXPECT_EQ(text->fill.patternId, cell->pattern()->id());
    EXPECT_TRUE(text->fill.pattern);
    shot("face-panel-pattern");
}

TEST_F(TextPanels, TheOutlinePanelsOptionsSendOnlyOnReleaseAndItsKindsGoToTheOutline) {
    const auto text = openOnText();
    ASSERT_TRUE(text);
    // Set before the panel is placed, because the size slider takes its position from the text.
    // The width and the slider's share agree here: 0.2 shows as 0.2.
    text->outlineWidthOriginal = 0.2;
    const auto panel = put<OutlinePanel>();
    ASSERT_EQ(panel->buttons().size(), 4u);
    EXPECT_EQ(panel->shownPanel(), FillPanel::SINGLE_COLOR);
    auto& colors = dynamic_cast<SingleColorPanel&>(*panel->editor());
    // Kept to show that a pick in this panel changes the outline's fill and leaves the face alone.
    const Color face = text->fill.color;
    const Color picked = pickOn(*colors.colorMap());
    EXPECT_EQ(text->outlineFill.color, picked);
    EXPECT_EQ(text->fill.color, face);

    driver().tap(*panel->buttons()[3]);
    ASSERT_EQ(panel->shownPanel(), FillPanel::OPTIONS);
    const auto& options = dynamic_cast<OutlineOptionsPanel&>(*panel->editor());
    EXPECT_NEAR(options.size()->percent(), 0.2, 0.01) << "the sliders show the text's values";
    shot("outline-options");
    dragToStart(*options.size());
    EXPECT_DOUBLE_EQ(text->outlineWidthOriginal, 0.2) << "nothing while the knob moves";
    release();
    EXPECT_DOUBLE_EQ(text->outlineWidthOriginal, 0);
    // The width alone decides this: at this point the outline's opacity has not been touched.
    EXPECT_FALSE(text->hasOutline());
    dragToStart(*options.opacity());
    release();
    EXPECT_DOUBLE_EQ(text->outlineFill.alpha, 0);

    // The outline takes a new kind even while its width and opacity are both 0, and the face keeps
    // its own kind.
    driver().tap(*panel->buttons()[1]);
    EXPECT_EQ(text->outlineFill.type, FillType::GRADIENT);
    EXPECT_EQ(text->fill.type, FillType::COLOR);
}

TEST_F(TextPanels, WithoutATextTheFillPanelsDoNothingAndATinyPanelKeepsAPixelForItsEditor) {
    open();
    const auto stamp = select<document::StampLayerModel>();
    ASSERT_TRUE(stamp);
    const auto panel = put<OutlinePanel>();
    EXPECT_EQ(panel->shownPanel(), FillPanel::NONE) << "no fill, no editor";
    // With a stamp selected there is no fill to write to, yet the button still switches the
    // editor.
    driver().tap(*panel->buttons()[2]);
    ASSERT_EQ(panel->shownPanel(), FillPanel::PATTERN);
    takeAway(panel);

    // Narrower than its buttons: the editor and the grid still get a pixel, and the grid a column.
    const auto text = addText("TINY");
    select<document::TextLayerModel>();
    text->fill.type = FillType::PATTERN;
    // Built by hand, since put() would give it the size of the host's area. The fill is already a
    // pattern, so the panel opens on the grid at once.
    auto tiny = ui::make<FontFacePanel>(dp(40), dp(40));
    host().addView(tiny);
    driver().settle();
    ASSERT_EQ(tiny->shownPanel(), FillPanel::PATTERN);
    const auto& grid = dynamic_cast<PatternPanel&>(*tiny->editor()).grid();
    EXPECT_GE(grid->getWidth(), 1);
    EXPECT_EQ(VerticalPatternsList::columnsFor(grid->getWidth()), 1);
}

TEST_F(TextPanels, TheOptionsPanelStepsTheSpacingFlipsCopiesAndInTheAddOnlyStateOnlyAdds) {
    const auto text = openOnText();
    ASSERT_TRUE(text);
    const auto panel = put<LayerOptionsPanel>();
    EXPECT_TRUE(panel->edit()->visible());
    EXPECT_FALSE(panel->add()->visible());
    // The two buttons share one place, so just one of them may be visible at a time.
    EXPECT_DOUBLE_EQ(panel->add()->x(), panel->edit()->x());
    EXPECT_DOUBLE_EQ(panel->opacity()->percent(), 1);
    shot("layer-options");

    driver().tap(*panel->spacing()->plus());
    EXPECT_NEAR(text->leading(), 0.1, 1e-9);
    // A step is 0.1. From 0.1, eleven taps reach -1 and the last two would lead to -1.2, so they
    // have to stop at the limit.
    for (int tap = 0; tap < 13; ++tap) driver().tap(*panel->spacing()->minus());
    EXPECT_DOUBLE_EQ(text->leading(), -1) << "never below -1";

    // A flip turns the sign of one scale and keeps its size. The scale is read first because a new
    // text's scale is not assumed to be 1.
    const double scaleX = text->placement.scaleX;
    driver().tap(*panel->flipX());
    EXPECT_DOUBLE_EQ(text->placement.scaleX, -scaleX);
    const double scaleY = text->placement.scaleY;
    driver().tap(*panel->flipY());
    EXPECT_DOUBLE_EQ(text->placement.scaleY, -scaleY);

    dragToStart(*panel->opacity());
    EXPECT_DOUBLE_EQ(text->alpha, 1);
    release();
    EXPECT_DOUBLE_EQ(text->alpha, 0);

    const std::size_t layers = store().document()->layers.size();
    driver().tap(*panel->copy());
    driver().settle();
    EXPECT_EQ(store().document()->layers.size(), layers + 1);
    const auto copy = std::dynamic_pointer_cast<document::TextLayerModel>(store().selectedModel());
    ASSERT_TRUE(copy);
    // The copy is selected in place of its original. The checks below read the copy, and they
    // would prove nothing about the selected text if both were the same layer.
    ASSERT_NE(copy, text);

    panel->onlyAdd(true);
    driver().settle();
    EXPECT_TRUE(panel->add()->visible());
    EXPECT_FALSE(panel->edit()->visible());
    shot("layer-options-add-only");
    const double leading = copy->leading();
    const double copyScale = copy->placement.scaleX;
    driver().tap(*panel->spacing()->plus());
    driver().tap(*panel->flipX());
    EXPECT_DOUBLE_EQ(copy->leading(), leading);
    EXPECT_DOUBLE_EQ(copy->placement.scaleX, copyScale);
    panel->onlyAdd(false);
    // The same control works again once the state is lifted. So the unchanged values above come
    // from the state and not from taps that missed.
    driver().tap(*panel->spacing()->plus());
    EXPECT_NEAR(copy->leading(), leading + 0.1, 1e-9);
}

TEST_F(TextPanels, OnTheTurnedScreenThePanelsStandUprightInTheHostsArea) {
    const auto text = openOnText(true);
    ASSERT_TRUE(context::Context::instance().isLandscape());
    // The host's strip along the right edge, once it is as high as the panels are shown.
    const auto inArea = [this](const DisplayObject& part) -> testing::AssertionResult {
        // On the turned screen the host's height runs along the stage's width. With a stage 2000
        // wide and a height of 700, the strip starts at x 1300. The extra pixel keeps a part that
        // ends right on the edge, or a fraction past it, inside.
        const Rect area{stage().stageWidth() - host().backgroundHeight(), 0, host().backgroundHeight() + 1,
                        double(stage().stageHeight()) + 1};
        const Rect drawn = part.boundsIn(stage());
        // Two opposite corners are enough, since both rectangles are upright.
        if (area.contains({drawn.x, drawn.y}) && area.contains({drawn.x + drawn.width, drawn.y + drawn.height}))
            return testing::AssertionSuccess();
        return testing::AssertionFailure()
               << drawn.x << "," << drawn.y << " " << drawn.width << "x" << drawn.height << " outside " << area.x << ","
               << area.y << " " << area.width << "x" << area.height;
    };
    {
        const auto options = put<LayerOptionsPanel>();
        shot("layer-options-landscape");
        expectLaidOut(*options);
        for (const DisplayObject* part :
             {static_cast<DisplayObject*>(options->spacing().get()),
              static_cast<DisplayObject*>(options->opacity().get()), static_cast<DisplayObject*>(options->edit().get()),
              static_cast<DisplayObject*>(options->flipX().get())}) {
            EXPECT_TRUE(inArea(*part));
        }
        // Upright: the sliders above the row of controls.
        EXPECT_LT(options->opacity()->boundsIn(stage()).y, options->edit()->boundsIn(stage()).y);
        driver().tap(*options->spacing()->plus());
        EXPECT_NEAR(text->leading(), 0.1, 1e-9);
        takeAway(options);
    }
    {
        const auto face = put<FontFacePanel>();
        shot("face-panel-landscape");
        expectLaidOut(*face);
        ASSERT_EQ(face->shownPanel(), FillPanel::SINGLE_COLOR);
        for (const auto& button : face->buttons()) EXPECT_TRUE(inArea(*button));
        EXPECT_TRUE(inArea(*face->editor()));
        // The swatch stands clear of the buttons, farther than their rows stand apart.
        const Rect swatch = face->swatch()->boundsIn(stage());
        const Rect first = face->buttons().front()->boundsIn(stage());
        const Rect third = face->buttons()[2]->boundsIn(stage());
        EXPECT_GT(first.y - swatch.bottom(), third.y - first.bottom());
        EXPECT_LE(face->editor()->boundsIn(stage()).bottom(), swatch.y);
        const Color picked = pickOn(*dynamic_cast<SingleColorPanel&>(*face->editor()).colorMap());
        EXPECT_EQ(text->fill.color, picked);
        takeAway(face);
    }
    // A panel too low for the spacing control under the sliders shrinks it to the room left.
    const auto spacingIn = [this](double length) {
        // The length is the panel's own width, which runs down the turned screen. Returns the
        // spacing control's own height and the bounds of the control and of the sliders' shadow.
        auto& area = host().menuPanel();
        auto panel = ui::make<LayerOptionsPanel>(length, area.getHeight());
        panel->setPosition(area.x(), area.y());
        host().addView(panel);
        driver().settle();
        const double top = panel->localToGlobal({0, 0}).y;
        const double height = panel->spacing()->height();
        Rect spacing = panel->spacing()->boundsIn(stage());
        Rect sliders = panel->shadow()->boundsIn(stage());
        // Bounds on the stage include the panel's position. Taking off its top makes them
        // distances within the panel, which can be compared with the length.
        spacing.y -= top;
        sliders.y -= top;
        host().removeView(*panel);
        return std::tuple{height, spacing, sliders};
    };
    const auto [roomy, roomySpacing, roomySliders] = spacingIn(dp(700));
    const auto [low, lowSpacing, lowSliders] = spacingIn(dp(450));
    EXPECT_LT(low, roomy);
    // Upright, the panel runs down the screen from its top.
    EXPECT_LE(lowSpacing.y + lowSpacing.height, dp(450) + 1) << "the control ends inside the panel";
    EXPECT_GE(lowSpacing.y, lowSliders.y + lowSliders.height - 1) << "the control stays clear of the sliders";
    EXPECT_GE(roomySpacing.y, roomySliders.y + roomySliders.height - 1);

    const auto fontsPanel = put<FontsPanel>();
    shot("font-picker-landscape");
    expectLaidOut(*fontsPanel);
    // Reading the front of an empty list would be undefined, so the test stops here if no font is
    // listed.
    ASSERT_FALSE(fontsPanel->list()->getItems().empty());
    EXPECT_TRUE(inArea(*fontsPanel->list()->getItems().front()->getViewObject()));
}

TEST_F(TextPanels, WhatThePanelsSetComesBackAfterASave) {
    const auto text = openOnText();
    ASSERT_TRUE(text);
    const auto font = installedFont(1);
    ASSERT_TRUE(font);
    facade().sendNotification(FontsPanel::SELECT, font);
    driver().settle();
    {
        const auto face = put<FontFacePanel>();
        const Color picked = pickOn(*dynamic_cast<SingleColorPanel&>(*face->editor()).colorMap());
        ASSERT_EQ(text->fill.color, picked);
        takeAway(face);
    }
    const auto options = put<LayerOptionsPanel>();
    driver().tap(*options->spacing()->plus());
    driver().tap(*options->spacing()->plus());
    // Read before the reopen, while the text is still part of the open document.
    const Color face = text->fill.color;
    const double leading = text->leading();
    takeAway(options);

    saveAndReopen();
    const auto reopened = reopenedText();
    ASSERT_TRUE(reopened);
    EXPECT_EQ(reopened->fontID, font->id());
    EXPECT_EQ(reopened->font, font->fontName());
    EXPECT_EQ(reopened->fill.color, face);
    // The tolerance is wider than for a plain tap, because this value has been written to a file
    // and read back.
    EXPECT_NEAR(reopened->leading(), leading, 1e-6);
}

}  // namespace
}  // namespace varnelt::tools
