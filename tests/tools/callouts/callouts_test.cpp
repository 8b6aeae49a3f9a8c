/*
 * Drives the whole editor app through picking, replacing, styling, copying, saving and reopening
 * callouts. Tests send the notifications that the panels send, or tap through the driver, and then
 * read the result from the document's layers, the selection and the canvas picture. Picks finish
 * only once the app settles, so tests either settle before they look, or turn automatic settling
 * off to act while a pick is still under way. Template captions share the callout layer model but
 * are styled by text presets, and have a fixture of their own.
 */
#include <gtest/gtest.h>
#include <pugixml.hpp>

#include "canvas/canvas/canvas.h"
#include "canvas/events/canvas_notifications.h"
#include "canvas/layers/layer.h"
#include "canvas/viewport/viewport.h"
#include "catalog/content/saved_pictures.h"
#include "catalog/lists/list_proxies.h"
#include "context/context.h"
#include "document/editor_proxy.h"
#include "document/layers/callout_layer_model.h"
#include "document/layers/text_layer_model.h"
#include "document/template.h"
#include "document/template_proxy.h"
#include "editor/canvas/viewport_mediator.h"
#include "editor/layers/layers_panel.h"
#include "editor/menu/main_menu_mediator.h"
#include "editor/overlays/overlays_panel.h"
#include "editor/properties/layer_properties.h"
#include "platform/storage/file_system.h"
#include "support/document/document_run.h"
#include "tools/callouts/callout_commands.h"
#include "tools/callouts/callout_gallery.h"
#include "tools/callouts/callout_panels.h"
#include "tools/editor_app.h"
#include "tools/text/text_commands.h"
#include "tools/text/text_input.h"
#include "ui/dialogs/dialogs.h"

namespace varnelt::tools {
namespace {

using varnelt::test::Target;

class Callouts : public test::EditorAppTest {
protected:
    void SetUp() override { open(800, 1000); }

    // Copied in the order of the list, so that tests can name a bubble by its index; `at` throws
    // if the list is shorter.
    std::vector<std::shared_ptr<catalog::CalloutModel>> items() {
        const auto list = facade().retrieveProxy<catalog::CalloutsListProxy>();
        return {list->callouts().begin(), list->callouts().end()};
    }
    std::vector<std::shared_ptr<document::CalloutLayerModel>> callouts() {
        return layersOf<document::CalloutLayerModel>();
    }
    /// A bubble with its words typed, selected.
    std::shared_ptr<document::CalloutLayerModel> addCallout(int item, const std::string& words) {
        facade().sendNotification(CALLOUTS_PANEL_SELECT, {items().at(item)});
        // The text entry opens only when the bubble has arrived, so typing has to wait for this.
        driver().settle();
        driver().type(words);
        driver().tap("DONE");
        // The new bubble is still selected after DONE, so the selection is the way to get at it.
        return store().selected<document::CalloutLayerModel>();
    }
    void select(const std::shared_ptr<document::LayerModel>& layer) {
        // The document's selection changes first, then the canvas is told. Nothing here settles,
        // which lets a test change the selection while a pick is pending.
        store().selectModel(layer);
        facade().sendNotification(canvas::CanvasNotification::SELECT_LAYER_BY_MODEL, layer);
    }
};

TEST_F(Callouts, APickedBubbleArrivesSelectedOnTopAndOpensItsWordsOnce) {
    const auto item = items().at(0);
    // Without this, the first pick could finish before the second is sent, and the two would not
    // overlap.
    driver().setAutoSettle(false);
    facade().sendNotification(CALLOUTS_PANEL_SELECT, {item});
    facade().sendNotification(CALLOUTS_PANEL_SELECT, {items().at(1)});
    driver().settle();
    driver().setAutoSettle(true);
    // The second pick came while the first was under way and adds nothing: one bubble, and it is
    // of the first item.
    ASSERT_EQ(callouts().size(), 1u);
    EXPECT_EQ(callouts()[0]->calloutModel(), item);
    EXPECT_EQ(store().document()->layers.back(), callouts()[0]);
    EXPECT_EQ(store().selectedModel(), callouts()[0]);
    const auto entry = TextInputMediator::of(facade());
    ASSERT_TRUE(entry);
    // The entry starts with a prompt marked as autofill. Typing replaces it instead of adding to
    // it, as the check for plain "WOOF" below shows.
    EXPECT_EQ(entry->text(), "Your Text Here...");
    EXPECT_TRUE(entry->autofill());
    EXPECT_EQ(menuType(), editor::MainMenuView::TYPE_EDIT_TEXT);

    driver().type("WOOF");
    driver().tap("DONE");
    EXPECT_EQ(callouts()[0]->constrainedText.text, "WOOF");
    EXPECT_FALSE(TextInputMediator::of(facade()));
}

TEST_F(Callouts, ABubbleReplacedInIsolationShowsAtOnceAndBackPutsTheOldOneBack) {
    facade().sendNotification(CALLOUTS_PANEL_SELECT, {items().at(0)});
    driver().settle();
    driver().type("WOOF");
    driver().tap("DONE");
    const auto callout = callouts().at(0);
    // Two pictures are kept because the isolation view need not look like the normal one: `zoomed`
    // is compared within isolation, `before` only after BACK has left it.
    const BitmapData before = canvasPicture();

    driver().tap(Target::view("CalloutStyleButton"));
    ASSERT_EQ(menuType(), editor::MainMenuView::TYPE_CALLOUT_ISOLATION);
    const BitmapData zoomed = canvasPicture();
    facade().sendNotification(CALLOUTS_MODAL_PANEL_SELECT, {items().at(2)});
    driver().settle();
    EXPECT_EQ(callout->calloutModel(), items().at(2));
    // Only the bubble around the words changes; the words stay.
    EXPECT_EQ(callout->constrainedText.text, "WOOF");
    EXPECT_NE(test::differingPixels(canvasPicture(), zoomed), 0);

    driver().tap("BACK");
    EXPECT_EQ(callout->calloutModel(), items().at(0));
    // No pixel may differ, so BACK has to restore the view of the canvas as well as the bubble.
    EXPECT_EQ(test::differingPixels(canvasPicture(), before), 0);
}

TEST_F(Callouts, TurnedOnATabletOrASmallPhoneTheReplacementGridHasTwoRowsOfCells) {
    // The desktop counts as a small phone. Its old cells, a third of the panel's width, were 62 pixels.
    for (const auto& [device, twoRows] : {std::pair{TABLET, true}, std::pair{DESKTOP, true}, std::pair{PHONE, false}}) {
        // The device is one of the options that a run starts with, so each profile needs a stop
        // and a new start.
        stop();
        options.device = device;
        start();
        if (driver().sees("skip")) driver().tap("skip");
        open(1600, 900);
        // The size of the cells is checked for a turned screen only; in portrait the numbers below
        // would prove nothing about it.
        ASSERT_TRUE(context::Context::instance().isLandscape()) << device.name;
        addCallout(0, "WOOF");
        driver().tap(Target::view("CalloutStyleButton"));
        ASSERT_EQ(menuType(), editor::MainMenuView::TYPE_CALLOUT_ISOLATION) << device.name;
        const auto panel = driver().all<CalloutsModalPanel>().at(0);
        const auto& pages = driver().all<CalloutsPanel>().back()->list()->pages();
        ASSERT_FALSE(pages.empty() || pages[0]->items().empty()) << device.name;
        // Two rows share the panel's height less 10 dp, and the half is cut to whole pixels: with
        // 10 dp at 10 pixels, a panel 205 high gives 195 / 2 = 97. Other devices keep a fixed cell
        // of 130 dp.
        const int side = twoRows ? int((panel->getHeight() - dp(10)) / 2) : int(dp(130));
        EXPECT_EQ(pages[0]->items()[0]->width(), side) << device.name;
        EXPECT_EQ(pages[0]->items()[0]->height(), side) << device.name;
        if (device.isDesktop()) {
            // The formula above follows the panel's own height, so a panel of the wrong height
            // would still pass it. The plain number pins the result on one device.
            EXPECT_EQ(side, 97);
        }
    }
}

TEST_F(Callouts, AStyledTextAndAReplacedMirroredBubbleComeBackFromASave) {
    // A text with a gradient preset, kept with DONE.
    facade().sendNotification(CALLOUTS_PANEL_NEW_TEXT);
    driver().type("CAPTION");
    driver().tap("DONE");
    const auto presets = facade().retrieveProxy<catalog::PresetListProxy>()->presets();
    driver().tap(Target::view("CalloutStyleButton"));
    facade().sendNotification(EDIT_TEXT_STYLE_PANEL_SELECT, {presets.at(6)});
    driver().settle();
    driver().tap("DONE");
    const auto styled = facade().retrieveProxy<document::TemplateProxy>()->selected<document::TextLayerModel>();
    ASSERT_TRUE(styled);
    // Makes sure that the preset at index 6 does have a gradient; with a plain fill, the
    // comparison after the save would not test what it is meant to.
    ASSERT_EQ(styled->fill.type, document::FillType::GRADIENT);
    const auto gradient = styled->fill.colors();

    // A bubble: words, a tint, a flip, and then another bubble.
    facade().sendNotification(CALLOUTS_PANEL_SELECT, {items().at(0)});
    driver().settle();
    driver().type("WOOF");
    driver().tap("DONE");
    // The tint and the flip come before the replacement, so that the test sees which of them
    // outlives it.
    facade().sendNotification(CALLOUT_BASE_COLOR_CHANGE, {0x33CCFF});
    facade().sendNotification(editor::CALLOUTS_EDIT_PANEL.flipX);
    driver().tap(Target::view("CalloutStyleButton"));
    facade().sendNotification(CALLOUTS_MODAL_PANEL_SELECT, {items().at(2)});
    driver().settle();
    driver().tap("DONE");
    ASSERT_EQ(callouts().size(), 1u);
    // The replacement drops the tint but keeps the flip, which is held as a negative horizontal
    // scale.
    EXPECT_FALSE(callouts()[0]->fillColor);
    EXPECT_LT(callouts()[0]->placement.scaleX, 0);

    driver().tap("SAVE");
    driver().tap("OK");
    const auto pictures = facade().retrieveProxy<catalog::VaRidevoAssetsProxy>();
    // The fresh run holds no other picture, so `front` below is the one just saved.
    ASSERT_EQ(pictures->all().size(), 1u);
    const auto saved = pictures->all().front();
    // The editor is opened again from the bytes of the saved package, so the checks that follow
    // see what the file holds and not what was left in memory.
    const auto package = files().read(*saved->file(".zip"));
    ASSERT_TRUE(package);
    facade().sendNotification(document::INIT_EDITOR, {.templateBytes = *package, .model = saved});
    driver().settle();

    ASSERT_EQ(callouts().size(), 1u);
    const auto bubble = callouts()[0];
    // Compared by id, which asks for the same bubble but not for the same model object.
    EXPECT_EQ(bubble->calloutModel()->id(), items().at(2)->id());
    EXPECT_LT(bubble->placement.scaleX, 0);
    EXPECT_EQ(bubble->constrainedText.text, "WOOF");
    ASSERT_EQ(layersOf<document::TextLayerModel>().size(), 1u);
    const auto text = layersOf<document::TextLayerModel>()[0];
    EXPECT_EQ(text->text, "CAPTION");
    EXPECT_EQ(text->fill.type, document::FillType::GRADIENT);
    EXPECT_EQ(text->fill.colors(), gradient);
}

TEST_F(Callouts, ABubbleThatCannotBeReadOrHasNoTextBoxAddsNothingAndBringsTheStripBack) {
    // A stamp's drawing is a real file, so it gets past the reading and fails for want of a text
    // box. The other case names a file that is not there.
    const auto stamp = facade().retrieveProxy<catalog::StampListProxy>()->stamps().front();
    for (const auto& broken : {catalog::Callout{.id = 901, .swf = "callouts/missing.swf"},
                               catalog::Callout{.id = 902, .swf = stamp->swfFilename()}}) {
        facade().sendNotification(CALLOUTS_PANEL_SELECT, {std::make_shared<catalog::CalloutModel>(broken)});
        driver().settle();
        driver().see("Error loading callout.");
        // The dialog has to be closed in each round, or it would still be up for the next pick.
        driver().tap("Close");
        EXPECT_TRUE(callouts().empty()) << broken.swf;
        // A failed pick leaves no half-made layer: no callout, no selection and no open text
        // entry.
        EXPECT_FALSE(store().selectedModel());
        EXPECT_TRUE(editor::LayersPanelView::instance()->visible());
        EXPECT_FALSE(TextInputMediator::of(facade()));
    }
    // The failure holds up no later pick.
    ASSERT_TRUE(addCallout(0, "HI"));
    EXPECT_EQ(callouts().size(), 1u);
}

TEST_F(Callouts, ABubbleGoesToTheCalloutThatWasSelectedAtTheTap) {
    const auto first = addCallout(0, "ONE");
    // Adding the second bubble leaves it selected, so it is the target of the replacement below.
    const auto second = addCallout(1, "TWO");
    driver().setAutoSettle(false);
    facade().sendNotification(CALLOUTS_MODAL_PANEL_SELECT, {items().at(3)});
    // The selection moves while the replacement is still pending. If the target were looked up on
    // arrival, `first` would change instead of `second`.
    select(first);
    driver().settle();
    EXPECT_EQ(second->calloutModel(), items().at(3));
    EXPECT_EQ(first->calloutModel(), items().at(0));
    EXPECT_EQ(first->constrainedText.text, "ONE");
}

TEST_F(Callouts, ACopyIsANewBubbleBesideTheSelectedOneFacingTheSameWay) {
    const auto source = addCallout(0, "COPY ME");
    // The source is flipped first, so that a copy made with the default direction would be found
    // out.
    facade().sendNotification(editor::CALLOUTS_EDIT_PANEL.flipX);
    driver().settle();
    facade().sendNotification(CALLOUTS_EDIT_PANEL_DUPLICATE);
    driver().settle();
    ASSERT_EQ(callouts().size(), 2u);
    // The copy lies above its source in the layer order, hence index 1.
    const auto copy = callouts()[1];
    EXPECT_EQ(store().selectedModel(), copy);
    EXPECT_NE(copy->instance(), source->instance());
    EXPECT_LT(copy->placement.scaleX, 0);
    EXPECT_EQ(copy->constrainedText.text, "COPY ME");
    // The copy may be shifted either way by up to 50 on each axis; the exact offset is left open.
    EXPECT_LE(std::abs(copy->placement.x() - source->placement.x()), 50);
    EXPECT_LE(std::abs(copy->placement.y() - source->placement.y()), 50);
    EXPECT_EQ(canvas().currentLayer()->model(), copy);
}

/// The font that a text preset names.
int fontOf(const catalog::PresetModel& preset) {
    pugi::xml_document document;
    document.load_string(preset.xml().c_str());
    // pugixml answers a missing node with an empty one, so a preset without a `fontID`, or whose
    // XML does not parse, gives 0 and does not crash.
    return document.document_element().child("fontID").text().as_int();
}

/// The starter template of a caption at the top and one at the bottom, with a photo in its mask.
class TemplateCaptions : public Callouts {
protected:
    // Keeps the base fixture from opening its 800 by 1000 document; the test opens a template
    // itself.
    void SetUp() override {}
};

TEST_F(TemplateCaptions, AreStyledByTheTextPresetsAndOfferedAmongNoBubbles) {
    auto photo = BitmapData::opaque(800, 600, 0x203040).orEmpty();
    facade().sendNotification(document::INIT_EDITOR, {.templateBytes = varnelt::test::shippedTemplate("4000"),
                                                      .userImage = std::move(photo),
                                                      .type = catalog::ZeVevuzType::TEMPLATE});
    driver().settle();
    // The step for placing the photo is passed if it shows, since the captions can be worked on
    // only in the editor behind it.
    if (driver().sees("POSITION YOUR IMAGE")) driver().tap("NEXT");
    ASSERT_EQ(callouts().size(), 2u);
    const auto caption = callouts()[0];
    ASSERT_TRUE(caption->isCaption());
    // The font to expect again after BACK, and at the end on the caption that is never styled.
    const int templateFont = caption->constrainedText.fontID;
    const auto justify = caption->constrainedText.justify;

    // The TEXT tab offers ADD TEXT and the bubbles; the captions only the template has are not bubbles.
    driver().tap(Target::image("editor/gallery-button"));
    // The gallery may open on another tab, so TEXT is tapped only when its panel is not already
    // there.
    if (!driver().sees(Target::view("CalloutsPanel"))) driver().tap("TEXT");
    int offered = 0;
    for (const auto& item : driver().all<CalloutsPanel>().back()->list()->listModel()) {
        const auto bubble = item.as<catalog::CalloutModel>();
        // The entry for ADD TEXT is no callout model, so the cast gives null and it is not
        // counted.
        if (!bubble) continue;
        ++offered;
        EXPECT_FALSE(bubble->isCaption()) << bubble->id();
    }
    // The full list holds two captions that the panel leaves out: a list of 30 would offer 28.
    EXPECT_EQ(offered, int(items().size()) - 2);

    // Its style tile opens the text presets, as a text's does; BACK undoes what was tried.
    driver().tap(Target::image("editor/gallery-button"));
    driver().tap(Target::view("CalloutLayer"));
    // The tap goes to the first callout layer found; this makes sure that it is the caption that
    // the rest of the test reads.
    ASSERT_EQ(store().selectedModel(), caption);
    driver().tap(Target::view("CalloutStyleButton"));
    ASSERT_EQ(menuType(), editor::MainMenuView::TYPE_CALLOUT_ISOLATION);
    // The menu type is the same as for a bubble, so only the panel inside tells the two apart.
    driver().see(Target::view("EditTextStylePanel"));
    driver().absent(Target::view("CalloutsModalPanel"));
    const auto presets = facade().retrieveProxy<catalog::PresetListProxy>()->presets();
    // A preset with the template's own font would let the font checks pass without any change.
    const auto other =
        std::ranges::find_if(presets, [&](const auto& preset) { return fontOf(*preset) != templateFont; });
    ASSERT_NE(other, presets.end());
    facade().sendNotification(EDIT_TEXT_STYLE_PANEL_SELECT, {*other});
    driver().settle();
    EXPECT_EQ(caption->constrainedText.fontID, fontOf(**other));
    // A preset changes the look only: the words and the justification stay as the template set
    // them.
    EXPECT_EQ(caption->constrainedText.text, "TOP TEXT");
    EXPECT_EQ(caption->constrainedText.justify, justify);
    driver().tap("BACK");
    EXPECT_EQ(caption->constrainedText.fontID, templateFont);

    // DONE keeps it, and the tile shows the preset; a save keeps it too.
    driver().tap(Target::view("CalloutStyleButton"));
    // Applied a second time because BACK has undone the first; this time DONE keeps it.
    facade().sendNotification(EDIT_TEXT_STYLE_PANEL_SELECT, {*other});
    driver().settle();
    driver().tap("DONE");
    EXPECT_EQ(caption->constrainedText.fontID, fontOf(**other));
    // Only the size of the tile's picture is compared with the preset's icon, not its pixels.
    EXPECT_EQ(caption->iconBitmapData.size(), (*other)->icon().size());
    driver().tap("SAVE");
    driver().tap("OK");
    const auto saved = facade().retrieveProxy<catalog::VaRidevoAssetsProxy>()->all().front();
    const auto package = files().read(*saved->file(".zip"));
    ASSERT_TRUE(package);
    facade().sendNotification(document::INIT_EDITOR, {.templateBytes = *package, .model = saved});
    driver().settle();
    ASSERT_EQ(callouts().size(), 2u);
    EXPECT_TRUE(callouts()[0]->isCaption());
    EXPECT_EQ(callouts()[0]->constrainedText.text, "TOP TEXT");
    EXPECT_EQ(callouts()[0]->constrainedText.fontID, fontOf(**other));
    // The second caption was never selected, so it still has the template's font: the preset
    // reached one layer only, and the save did not mix them up.
    EXPECT_EQ(callouts()[1]->constrainedText.fontID, templateFont);
}

}  // namespace
}  // namespace varnelt::tools
