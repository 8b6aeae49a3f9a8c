/*
 * Checks captions from typing to styling: words are entered, refused, edited, copied and given
 * presets, and then the text layers, the canvas and the menu are compared with what the user
 * should see. Most tests go in through the TEXT tab's first cell and out through DONE or CANCEL,
 * and read the result from the document's layers. Where an action has to arrive during a load, the
 * driver's automatic settling is off until the actions are sent. Screen positions are compared on
 * the stage, so turned and upright editors can share the same checks.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "canvas/canvas/canvas.h"
#include "canvas/events/canvas_notifications.h"
#include "canvas/layers/layer.h"
#include "canvas/viewport/viewport.h"
#include "catalog/lists/list_proxies.h"
#include "context/context.h"
#include "document/editor_proxy.h"
#include "document/layers/text_layer_model.h"
#include "document/template.h"
#include "document/template_proxy.h"
#include "editor/canvas/viewport_mediator.h"
#include "editor/layers/layers_panel.h"
#include "editor/menu/main_menu_mediator.h"
#include "platform/display/stage.h"
#include "tools/editor_app.h"
#include "tools/text/text_commands.h"
#include "tools/text/text_input.h"
#include "ui/dialogs/dialogs.h"
#include "ui/view/text_view.h"
#include "ui/widgets/native_text.h"

namespace varnelt::tools {
namespace {

using varnelt::test::Target;

// The limit applies to a single line, not to the whole text: three lines of 20 hold 60 letters and
// still pass, whether \r, \n or \r\n divides them.
TEST(CaptionLines, OnlyALineOfMoreThanTwentyFiveCharactersIsLong) {
    const std::string twenty(20, 'a');
    // The cases sit on both sides of the limit. 24 letters and two blanks make 26, which is long;
    // 24 letters and one four-byte character make 24 + 2 = 26, long again; 23 and the same
    // character make 25, which is not.
    const struct {
        std::string text;
        bool longLine;
    } cases[] = {
        {std::string(25, 'a'), false},
        {std::string(26, 'a'), true},
        {twenty + "\r" + twenty + "\r" + twenty, false},
        {twenty + "\n" + twenty + "\n" + twenty, false},
        {twenty + "\r\n" + twenty + "\r\n" + twenty, false},
        // Blanks at the end of a line count: the test reads the words before they are trimmed.
        {std::string(24, 'a') + "  \nb", true},
        // Letters outside the basic plane are two units each.
        {std::string(24, 'a') + "\xF0\x9F\x98\x80", true},
        {std::string(23, 'a') + "\xF0\x9F\x98\x80", false},
    };
    for (const auto& each : cases) EXPECT_EQ(hasLongLine(each.text), each.longLine) << each.text;
    // Only the end is trimmed, line breaks and tabs included; the blanks in front stay. A text of
    // nothing but blanks becomes empty, which is how such an entry can be recognised.
    EXPECT_EQ(trimEnd("  Hi there \t\r\n "), "  Hi there");
    EXPECT_EQ(trimEnd(" \n\t "), "");
}

/// A blank canvas, and texts added to it as the user adds them.
class Captions : public test::EditorAppTest {
protected:
    // Higher than wide, so the editor stays upright; the landscape fixture swaps the sides.
    void SetUp() override { open(800, 1000); }

    /// Up to the entry screen, through the first cell of the TEXT tab.
    void openEntry() {
        driver().tap(Target::view("MainMenuExtraButton", 0));
        const Rect grid = driver().rectOf(Target::view("CalloutsPanel"));
        // The point is measured from the grid's own corner, so it stays in the first cell wherever
        // the panel stands.
        driver().tap(Point{grid.x + dp(40), grid.y + dp(40)});
        // Ends only this helper on failure. The mediator is there just while the entry screen is
        // up, so finding it means the screen has opened.
        ASSERT_TRUE(TextInputMediator::of(facade()));
    }
    // Builds a new list on each call, so call it again after a step that adds a text.
    std::vector<std::shared_ptr<document::TextLayerModel>> texts() { return layersOf<document::TextLayerModel>(); }
    // False in two cases: there is no entry screen, or its field is hidden. The mediator is tested
    // first because without it there is no view to ask.
    bool fieldShows() {
        const auto entry = TextInputMediator::of(facade());
        return entry && entry->view().field()->nativeField()->visible();
    }
};

TEST_F(Captions, DoneTakesTheWordsOnceEvenWhenTappedTwiceWhileTheStyleLoads) {
    openEntry();
    driver().type("TOP");
    // All within the turn of the first: the style's font loads on a later one.
    using editor::MainMenuView;
    // The second OK and the CANCEL arrive while the first OK is still waiting for the font.
    // Neither may add a second text or throw the first one away.
    for (const int item : {MainMenuView::OK_TEXT, MainMenuView::OK_TEXT, MainMenuView::CANCEL_TEXT}) {
        facade().sendNotification(MainMenuView::SELECT, {item});
    }
    // Shows that the load really is still running here; had it ended already, the repeated taps
    // would have tested nothing.
    ASSERT_TRUE(TextInputMediator::of(facade()));
    driver().settle();
    ASSERT_EQ(texts().size(), 1u);
    EXPECT_EQ(texts()[0]->text, "TOP");
    EXPECT_FALSE(TextInputMediator::of(facade()));
    EXPECT_EQ(menuType(), editor::MainMenuView::TYPE_MAIN);
    EXPECT_TRUE(canvas().currentCanvas()->visible());
    // The new text must be the selected layer on the canvas too, not only present in the document.
    EXPECT_EQ(canvas().currentLayer()->model(), texts()[0]);
}

TEST_F(Captions, BlanksAreRefusedAndTheFieldComesBackHoweverTheDialogCloses) {
    openEntry();
    // Only blanks and line breaks, which leave nothing once the end is trimmed.
    driver().type("   \n  \n");
    driver().tap("DONE");
    driver().see(std::string(EMPTY_TEXT));
    // The native field has to be hidden while the dialog is up and come back when the dialog
    // closes, here by the back key and further down by its Cancel button.
    EXPECT_FALSE(fieldShows());
    driver().back();
    EXPECT_FALSE(ui::dialog().visible());
    EXPECT_TRUE(fieldShows());
    EXPECT_TRUE(texts().empty());

    // One character over the limit of 25, so DONE asks first instead of adding the text.
    driver().type(std::string(26, 'w'));
    driver().tap("DONE");
    driver().see("Cancel");
    driver().tap("Cancel");
    EXPECT_TRUE(fieldShows());
    EXPECT_TRUE(texts().empty());
    // Nothing is typed between the two taps on DONE, so the words must have survived Cancel for OK
    // to add them.
    driver().tap("DONE");
    driver().tap("OK");
    ASSERT_EQ(texts().size(), 1u);
}

TEST_F(Captions, EditingReplacesAllTheOldWordsAndKeepsTheLook) {
    openEntry();
    driver().type("Hello.");
    driver().tap("DONE");
    // Holds the layer itself. The edit has to change this object, since the checks at the end read
    // through the same pointer.
    const auto text = texts().at(0);
    const auto look = text->fill.color;
    const double scale = text->placement.scaleX;
    // The notification carries the canvas layer, not the text model, so the text must be the
    // current layer.
    facade().sendNotification(canvas::ViewportNotification::EDIT_TEXT, canvas().currentLayer());
    driver().settle();
    // The old words are not deleted by hand; a field that merely added to them would end up with
    // more than Hi.
    driver().type("Hi");
    driver().tap("DONE");
    EXPECT_EQ(text->text, "Hi");
    EXPECT_EQ(text->fill.color, look);
    EXPECT_EQ(text->placement.scaleX, scale);
    EXPECT_EQ(texts().size(), 1u);
}

TEST_F(Captions, AfterAnEditTheCornerHandlesStandOnTheNewOutline) {
    openEntry();
    driver().type("Hello world");
    driver().tap("DONE");
    const Point middle = driver().rectOf(Target::view("TextBlock")).center();
    // Without settling in between, the two taps fall close together and count as one double tap,
    // which opens the text for editing.
    driver().setAutoSettle(false);
    driver().tap(middle);
    driver().tap(middle);
    driver().setAutoSettle(true);
    driver().settle();
    ASSERT_TRUE(TextInputMediator::of(facade()));
    // Shorter than the first words, so the outline shrinks and handles left in their old places
    // would no longer meet its corners.
    driver().type("there");
    driver().tap("DONE");

    const Rect outline = driver().rectOf(Target::view("DashedRectangle"));
    std::vector<Point> handles;
    for (int corner = 0; corner < 4; ++corner)
        handles.push_back(driver().rectOf(Target::image("editor/scale-anchor", corner)).center());
    // Accepts any handle within dp(6) of the corner, so the order in which the four images are
    // found does not matter.
    const auto onCorner = [&](double x, double y) {
        return std::ranges::any_of(handles, [&](Point at) { return std::hypot(at.x - x, at.y - y) < dp(6); });
    };
    EXPECT_TRUE(onCorner(outline.x, outline.y));
    EXPECT_TRUE(onCorner(outline.right(), outline.y));
    EXPECT_TRUE(onCorner(outline.x, outline.bottom()));
    EXPECT_TRUE(onCorner(outline.right(), outline.bottom()));
}

TEST_F(Captions, BackFromIsolationPutsThePictureBackEvenDuringALoad) {
    openEntry();
    driver().type("STYLE ME");
    driver().tap("DONE");
    // Taken before any styling; each round below has to end with this very picture, which also
    // gives the next round the same start.
    const BitmapData before = canvasPicture();
    // The cell that the finger taps, and a preset whose face is a pattern, which loads once more.
    const auto& presets = facade().retrieveProxy<catalog::PresetListProxy>()->presets();
    const auto patterned = std::ranges::find_if(
        presets, [](const auto& preset) { return preset->xml().find("FillTypePattern") != std::string::npos; });
    // The iterator is dereferenced below, so a list without a pattern preset has to stop the test
    // here.
    ASSERT_NE(patterned, presets.end());
    // Four rounds: a gradient or a pattern preset, each left once after its load has ended and
    // once while it is still running.
    for (const bool pattern : {false, true}) {
        for (const bool settleFirst : {true, false}) {
            driver().tap(Target::view("CalloutStyleButton"));
            ASSERT_EQ(menuType(), editor::MainMenuView::TYPE_TEXT_ISOLATION);
            // Switched only after isolation has opened, so that the load left unfinished is the
            // preset's and not the opening of the screen.
            driver().setAutoSettle(settleFirst);
            if (pattern) {
                facade().sendNotification(EDIT_TEXT_STYLE_PANEL_SELECT, {*patterned});
                // A tap settles by itself when automatic settling is on, but a notification does
                // not, so it needs this call.
                if (settleFirst) driver().settle();
            } else {
                const Rect grid = driver().rectOf(Target::view("VerticalOverlaysList"));
                driver().tap(Point{grid.x + dp(200), grid.y + dp(190)});
            }
            if (settleFirst) {
                // The zoomed canvas shows the restyled text.
                const auto text = texts().at(0);
                EXPECT_NE(text->presetID(), 0);
                EXPECT_EQ(text->fill.type, pattern ? document::FillType::PATTERN : document::FillType::GRADIENT);
                // Fitted in its new look: wholly on the zoomed canvas.
                const Rect shown = canvas().currentLayer()->boundsIn(stage());
                const Rect room = canvas().currentCanvas()->boundsIn(stage());
                EXPECT_GE(shown.x, room.x);
                EXPECT_LE(shown.right(), room.right());
                // Guards against a text that lies within the canvas only because it has become
                // tiny: it must fill more than half the width.
                EXPECT_GT(shown.width, room.width / 2);
            }
            // In the rounds without settling the preset is still loading at this tap, and its late
            // result must not reach the canvas.
            driver().tap("BACK");
            driver().setAutoSettle(true);
            driver().settle();
            ASSERT_EQ(menuType(), editor::MainMenuView::TYPE_MAIN);
            // No pixel may differ, so neither the preset nor a changed zoom or placement may be
            // left behind.
            EXPECT_EQ(test::differingPixels(before, canvasPicture()), 0)
                << (pattern ? "a pattern " : "a gradient ") << (settleFirst ? "after the load" : "during the load");
        }
    }
}

// Edges that touch count as inside, and a rectangle is inside itself.
bool inside(const Rect& outer, const Rect& inner) {
    return inner.x >= outer.x && inner.y >= outer.y && inner.right() <= outer.right() &&
           inner.bottom() <= outer.bottom();
}

TEST_F(Captions, TheWhiteBehindTheFieldHoldsAllItsLinesOnEveryDeviceAndWay) {
    // Covers both ways round on the desktop and one each on the phone and the tablet.
    const struct {
        DeviceProfile device;
        int width, height;
    } cases[] = {{DESKTOP, 1000, 800}, {DESKTOP, 800, 1000}, {PHONE, 1000, 800}, {TABLET, 800, 1000}};
    for (const auto& [device, width, height] : cases) {
        SCOPED_TRACE(std::string(device.name) + (width > height ? " landscape" : " portrait"));
        // SetUp or the previous round has left an app running. It has to stop before the device
        // changes, so that the next open starts with the new profile.
        stop();
        options.device = device;
        open(width, height);
        openEntry();
        driver().type("one\ntwo\nthree\nfour\nfive");
        const auto entry = TextInputMediator::of(facade());
        const Rect field = entry->view().field()->nativeField()->viewport();
        const Rect white = entry->view().backing()->boundsIn(stage());
        // Half a unit of slack on each side: with the white starting at 10, a field starting at
        // 9.6 still passes and one at 9.4 does not.
        EXPECT_TRUE(inside(white.inflated(0.5, 0.5), field))
            << field.x << "," << field.y << " " << field.width << "x" << field.height << " in " << white.x << ","
            << white.y << " " << white.width << "x" << white.height;
        // The button and the field may touch but not overlap; a width of 0 for the shared part
        // means they are apart.
        EXPECT_FALSE(driver().rectOf("TEXT ALIGN").intersected(field).width > 0);
        driver().tap("CANCEL");
    }
}

TEST_F(Captions, TheHelpHidesTheFieldAndTheBackKeyBringsItBack) {
    openEntry();
    driver().tap(Target::image("editor/help-icon"));
    EXPECT_TRUE(facade().hasMediator("ContextHelpMediator"));
    EXPECT_FALSE(fieldShows());
    driver().back();
    EXPECT_FALSE(facade().hasMediator("ContextHelpMediator"));
    // Also shows that the back key closed only the help: fieldShows needs the entry screen to be
    // open still.
    EXPECT_TRUE(fieldShows());
}

TEST_F(Captions, TwoQuickPresetsGiveTheSecondOneWhole) {
    openEntry();
    driver().type("QUICK");
    driver().tap("DONE");
    // Two equal texts are compared. The copy gets preset 9 alone, in peace, and serves as the
    // model for the other, which gets 7 and 9 in quick succession.
    const auto hurried = texts().at(0);
    facade().sendNotification(EDIT_TEXT_PANEL_DUPLICATE);
    const auto calm = texts().at(1);
    const auto& presets = facade().retrieveProxy<catalog::PresetListProxy>()->presets();
    // Goes to the copy, because duplicating a text selects the new one.
    facade().sendNotification(EDIT_TEXT_STYLE_PANEL_SELECT, {presets.at(9)});
    driver().settle();

    facade().sendNotification(editor::LayersPanelMediator::SELECT_LAYER_MODEL, {hurried});
    // The layers panel and the document are both told, so the next presets go to the first text
    // and not to the copy.
    store().selectModel(hurried);
    driver().setAutoSettle(false);
    // With settling off, the load of preset 7 has not been waited for when 9 is chosen, so
    // whichever ends last must not decide the look.
    facade().sendNotification(EDIT_TEXT_STYLE_PANEL_SELECT, {presets.at(7)});
    facade().sendNotification(EDIT_TEXT_STYLE_PANEL_SELECT, {presets.at(9)});
    driver().settle();
    EXPECT_EQ(hurried->presetID(), presets.at(9)->id());
    // The id alone would not reveal a mixture; the font, fill, outline and shadow are compared one
    // by one so that a remnant of preset 7 shows.
    EXPECT_EQ(hurried->font, calm->font);
    EXPECT_EQ(hurried->fill.type, calm->fill.type);
    // The paint in use; a fill keeps the values of its other kinds for the colour panels.
    if (calm->fill.type == document::FillType::GRADIENT) {
        EXPECT_EQ(hurried->fill.colors(), calm->fill.colors());
    } else {
        EXPECT_EQ(hurried->fill.color, calm->fill.color);
    }
    EXPECT_EQ(hurried->outlineWidthOriginal, calm->outlineWidthOriginal);
    EXPECT_EQ(hurried->outlineFill.color, calm->outlineFill.color);
    EXPECT_EQ(hurried->shadow.fill.alpha, calm->shadow.fill.alpha);
}

TEST_F(Captions, ACopyLiesBesideTheTextOnTopAndSelected) {
    openEntry();
    driver().type("TWICE");
    driver().tap("DONE");
    const auto source = texts().at(0);
    facade().sendNotification(EDIT_TEXT_PANEL_DUPLICATE);
    driver().settle();
    ASSERT_EQ(texts().size(), 2u);
    const auto copy = texts()[1];
    // The last layer is the top one, so the copy must lie above its source.
    EXPECT_EQ(store().document()->layers.back(), copy);
    EXPECT_EQ(store().selectedModel(), copy);
    EXPECT_EQ(canvas().currentLayer()->model(), copy);
    EXPECT_EQ(copy->text, "TWICE");
    // At most 50 either way on each axis; no shift at all would pass as well.
    EXPECT_LE(std::abs(copy->placement.x() - source->placement.x()), 50);
    EXPECT_LE(std::abs(copy->placement.y() - source->placement.y()), 50);
}

/// The editor turns for a picture wider than high; what the user reads stays upright and on the screen.
class LandscapeCaptions : public Captions {
protected:
    // Replaces the base version without calling it, so only the wide picture is opened.
    void SetUp() override { open(1000, 800); }
};

TEST_F(LandscapeCaptions, TheEntryScreenAndTheTextPanelStandOnTheScreen) {
    // The rest of the test would say nothing about a turned editor if the picture had not turned
    // it.
    ASSERT_TRUE(context::Context::instance().isLandscape());
    openEntry();
    // The casts are there because braces reject whole-number sizes as a narrowing conversion to
    // double.
    const Rect screen{0, 0, double(stage().stageWidth()), double(stage().stageHeight())};
    const auto entry = TextInputMediator::of(facade());
    const Rect field = entry->view().field()->nativeField()->viewport();
    EXPECT_TRUE(inside(screen, field)) << field.x << "," << field.y << " " << field.width << "x" << field.height;
    const Rect counter = entry->view().counter()->boundsIn(stage());
    EXPECT_TRUE(inside(screen, counter));
    // Upright: wider than high, as it reads.
    EXPECT_GT(counter.width, counter.height);
    driver().type("SIDEWAYS");
    // Saved for people to look at; no check reads it, and the fixed name means a later run writes
    // over it.
    driver().shot(std::filesystem::temp_directory_path() / "landscape-entry.png");
    driver().tap("DONE");
    ASSERT_EQ(texts().size(), 1u);
    EXPECT_EQ(menuType(), editor::MainMenuView::TYPE_MAIN);
    // This button belongs to the text's panel, so seeing it means that the panel came up along
    // with the main menu.
    driver().see("OPACITY");
    driver().shot(std::filesystem::temp_directory_path() / "landscape-text.png");
}

}  // namespace
}  // namespace varnelt::tools
