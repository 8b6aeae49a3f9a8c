/*
 * Drives the editor with taps, drags and notifications, and checks how stamps and frames are
 * added, selected, tinted, faded, mirrored, copied, replaced, saved and reopened. The fixture
 * opens a plain picture, and its helpers send a notification and let the app settle before the
 * document is read, because loading ends on a later turn. The document, the layer order, the
 * canvas and the side panel hold state of their own, so many tests compare more than one of them
 * after a step. Tests that need an action to overtake a load switch the automatic settling off.
 * The layer helpers read the open document, so openPhoto has to come first.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "canvas/canvas/canvas.h"
#include "canvas/layers/layer.h"
#include "canvas/viewport/viewport.h"
#include "catalog/content/saved_pictures.h"
#include "catalog/lists/list_proxies.h"
#include "context/notifications.h"
#include "document/editor_proxy.h"
#include "document/layers/frame_layer_model.h"
#include "document/layers/stamp_layer_model.h"
#include "document/template_proxy.h"
#include "editor/canvas/viewport_mediator.h"
#include "editor/layers/layers_panel.h"
#include "editor/overlays/overlays_panel.h"
#include "editor/panels/secondary_menu_mediator.h"
#include "editor/panels/secondary_menu_view.h"
#include "editor/properties/layer_properties.h"
#include "editor/view_models/view_model_map.h"
#include "platform/core/arithmetic.h"
#include "platform/display/stage.h"
#include "platform/storage/file_system.h"
#include "support/app/app_test.h"
#include "tools/common/artwork_commands.h"
#include "tools/common/color_map.h"
#include "tools/common/color_panels.h"
#include "tools/common/layer_popups.h"
#include "tools/stamps/stamp_commands.h"
#include "tools/stamps/stamp_panels.h"
#include "ui/tabs/tab_menu.h"
#include "ui/widgets/slider.h"

namespace varnelt::tools {
namespace {

using document::FrameLayerModel;
using document::StampLayerModel;
using editor::LayerItem;
using editor::OverlaysPanel;
using editor::SecondaryMenuMediator;

// Both texts are looked up on the screen as they stand here, so a change of wording in the app has
// to be made here too.
constexpr const char* STAMP_ERROR = "Error loading stamps.";
constexpr const char* FRAME_ERROR = "Error loading frame.";

class Stamps : public test::AppTest {
protected:
    // The profile is set before the driver is first used. The tap depends on the button being
    // there, so the fixture works whether or not a screen with a skip button comes up first.
    explicit Stamps(const DeviceProfile& device = PHONE) {
        options.device = device;
        if (driver().sees("skip")) driver().tap("skip");
    }

    // The relation of width to height matters: a picture wider than high turns the editor, which
    // the tablet and tab tests rely on. The bitmap is dereferenced unchecked, so pass only sizes
    // that can be created.
    void openPhoto(int width, int height) {
        auto picture = *BitmapData::opaque(width, height, 0x203040);
        facade().sendNotification(document::INIT_EDITOR,
                                  {.background = picture, .extension = "jpg", .type = catalog::ZeVevuzType::PHOTO});
        driver().settle();
    }

    document::TemplateProxy& store() { return *facade().retrieveProxy<document::TemplateProxy>(); }
    // Refers into the document that is open now, so call it again after another picture is opened
    // instead of keeping the reference.
    document::Layers& layers() { return store().document()->layers; }
    editor::LayerOrderProxy& order() { return *facade().retrieveProxy<editor::LayerOrderProxy>(); }
    canvas::Viewport& canvas() { return facade().retrieveMediator<editor::ViewportMediator>()->viewport(); }
    // Gives whichever panel the side menu holds at the moment; tests cast it to the type they
    // expect and treat null as the wrong panel.
    std::shared_ptr<ui::View> panel() {
        return facade().retrieveMediator<SecondaryMenuMediator>()->view().menuPanel().panel();
    }
    // An index past the end of the catalogue's list throws, which fails the test instead of
    // reading beyond the list.
    std::shared_ptr<catalog::StampModel> stamp(std::size_t index = 0) {
        return facade().retrieveProxy<catalog::StampListProxy>()->stamps().at(index);
    }
    std::shared_ptr<catalog::FrameModel> frame(std::size_t index = 0) {
        return facade().retrieveProxy<catalog::FrameListProxy>()->frames().at(index);
    }

    // Takes the new stamp from the end of the layer list, which is the top. The cast gives null
    // when the top layer is no stamp. If nothing was added above an older stamp, that older one
    // comes back, so a test that adds twice has to compare the two results.
    std::shared_ptr<StampLayerModel> addStamp(std::size_t index = 0) {
        facade().sendNotification(editor::STAMPS_TAB_SELECT, {stamp(index), true});
        driver().settle();
        return std::dynamic_pointer_cast<StampLayerModel>(layers().back());
    }
    // Asks the document for its frame instead of taking the last layer, because a frame that
    // replaces another stays in the old row, which need not be the top one.
    std::shared_ptr<FrameLayerModel> addFrame(std::size_t index = 0) {
        facade().sendNotification(editor::FRAMES_TAB_SELECT, {frame(index)});
        driver().settle();
        return store().findFrameModel();
    }
    // The notification carries the layer's row item, not the model, so the layer must already have
    // a row in the order proxy.
    void select(const std::shared_ptr<document::LayerModel>& model) {
        facade().sendNotification(editor::LAYERS_SELECT_FROM_ORDER, order().getItemByLayerModel(*model));
        driver().settle();
    }
    // Puts objects with different parents into one set of coordinates, so their bounds can be
    // compared with each other and used as touch points.
    Rect onStage(const DisplayObject& object) { return object.boundsIn(stage()); }
    /// A pick on the open tint pop-up's map, at a fraction of its width and height.
    void pickOnMap(double across, double down) {
        const auto map = driver().find<HSLColorMapView>();
        // A failed assertion leaves only this helper; the test that called it runs on.
        ASSERT_TRUE(map);
        const Rect area = onStage(*map);
        const Point at{area.x + area.width * across, area.y + area.height * down};
        driver().press(at);
        // The finger moves a little before it lifts, and the tint is applied at the lift, so
        // without the release no pick would count.
        driver().move(at + Point{2, 2});
        driver().release();
    }
};

TEST_F(Stamps, AStampArrivesCentredAtMostHalfTheCanvasSelectedWithItsPanelAndEachTapAddsAnother) {
    openPhoto(1000, 1000);
    // Later counts are compared with this one, so the test depends only on how many layers each
    // tap adds.
    const std::size_t before = layers().size();
    const auto first = addStamp();
    ASSERT_TRUE(first);
    EXPECT_EQ(layers().size(), before + 1);
    EXPECT_EQ(store().selectedModel(), first);
    EXPECT_TRUE(std::dynamic_pointer_cast<EditStampPanel>(panel()));

    // Both bounds are taken on the stage, so the zoom of the canvas affects them alike. With a
    // canvas shown 400 wide, the stamp may be up to 202 wide and its centre may lie up to 2 from
    // the canvas's centre.
    const Rect window = onStage(*canvas().currentCanvas());
    const Rect shown = onStage(*canvas().currentLayer());
    EXPECT_LE(shown.width, window.width / 2 + 2);
    EXPECT_LE(shown.height, window.height / 2 + 2);
    EXPECT_NEAR(shown.center().x, window.center().x, 2);
    EXPECT_NEAR(shown.center().y, window.center().y, 2);

    const auto second = addStamp();
    // Had the second tap added nothing, addStamp would have returned the first stamp again.
    EXPECT_NE(second, first);
    EXPECT_EQ(layers().size(), before + 2);
    EXPECT_EQ(store().selectedModel(), second);
}

TEST_F(Stamps, CopyLandsNearbyMirroredAndTintedAlikeAndBecomesTheSelection) {
    openPhoto(1000, 1000);
    // Only a copy names its layer to the right panel's list; an added stamp does not.
    std::vector<std::shared_ptr<document::LayerModel>> named;
    Object ear;
    // Listening starts before the first stamp is added, so a layer named by the add would end up
    // in the list too and break the match on exactly one element below.
    ear.listen(facade(), LAYER_ORDER_SELECT_MODEL.event,
               [&](const std::shared_ptr<document::LayerModel>& model) { named.push_back(model); });
    const auto source = addStamp();
    // The flip, the tint and the opacity are all set before COPY, so the copy can have them only
    // from its source.
    driver().tap("FLIP");
    facade().sendNotification(editor::STAMP_COLOR_PANEL_COLOR_CHANGE, {0x00FF00});
    facade().sendNotification(editor::STAMP_ALPHA_PANEL_UPDATE, 0.4);
    driver().tap("COPY");

    const auto copy = std::dynamic_pointer_cast<StampLayerModel>(layers().back());
    ASSERT_TRUE(copy && copy != source);
    EXPECT_THAT(named, testing::ElementsAre(std::shared_ptr<document::LayerModel>(copy)));
    EXPECT_EQ(store().selectedModel(), copy);
    // A negative horizontal scale means mirrored. The sign is checked by itself because the
    // equality on the next line would also hold if FLIP had done nothing to either layer.
    EXPECT_LT(copy->placement.scaleX, 0);
    EXPECT_EQ(copy->placement.scaleX, source->placement.scaleX);
    EXPECT_EQ(copy->fillColor, std::optional<Color>(0x00FF00));
    EXPECT_EQ(copy->alpha, 0.4);
    EXPECT_TRUE(copy->instance());
    for (const double moved :
         {copy->placement.x() - source->placement.x(), copy->placement.y() - source->placement.y()}) {
        // The shift on each axis lies from -50 up to but not including 50. A shift of 0 passes, so
        // the test does not require the copy to be visibly apart from its source.
        EXPECT_GE(moved, -50);
        EXPECT_LT(moved, 50);
    }
    // Its own artwork, mirrored inside its box as its source's is.
    EXPECT_NE(copy->instance(), source->instance());
    // The artwork carries a scale of its own besides the layer's placement, so mirroring has to be
    // compared in both places.
    EXPECT_EQ(copy->instance()->scaleX(), source->instance()->scaleX());
}

TEST_F(Stamps, RevertTakesOnlyTheTintAway) {
    openPhoto(1000, 1000);
    const auto stamp = addStamp();
    driver().tap("FLIP");
    facade().sendNotification(editor::STAMP_COLOR_PANEL_COLOR_CHANGE, {0xFF0000});
    facade().sendNotification(editor::STAMP_ALPHA_PANEL_UPDATE, 0.5);
    // A copy by value, taken after the flip. If REVERT also undid the mirroring, the layer's
    // placement would differ from it.
    const auto placement = stamp->placement;
    driver().tap("REVERT");
    EXPECT_EQ(stamp->fillColor, std::nullopt);
    EXPECT_EQ(stamp->alpha, 0.5);
    EXPECT_EQ(stamp->placement, placement);
}

TEST_F(Stamps, EditColorTintsWhenAPickEndsAndATapOutsideLeavesTheTint) {
    openPhoto(1000, 1000);
    const auto stamp = addStamp();
    driver().tap("EDIT COLOR");
    EXPECT_EQ(driver().all<StampColorPanel>().size(), 1u);
    const auto map = driver().find<HSLColorMapView>();
    const Rect area = onStage(*map);
    // The touch point comes from the map's own width and half the view's height, which puts it in
    // the middle of the map.
    driver().press(Point{area.x + map->mapWidth() / 2.0, area.y + map->getHeight() / 2});
    driver().move(Point{area.x + map->mapWidth() / 2.0 + 3, area.y + map->getHeight() / 2});
    EXPECT_EQ(stamp->fillColor, std::nullopt) << "nothing while the finger is down";
    driver().release();
    // Stops the test when there is no tint, because the next line dereferences the optional.
    ASSERT_TRUE(stamp->fillColor);
    EXPECT_EQ(*stamp->fillColor, map->color());

    // A tap outside closes it and leaves the tint.
    driver().tap(Point{20, 200});
    EXPECT_TRUE(driver().all<StampColorPanel>().empty());
    EXPECT_EQ(*stamp->fillColor, map->color());
}

class StampsOnATablet : public Stamps {
protected:
    // The profile has to go through the base constructor, which already uses the driver; setting
    // the option in this body would come too late.
    StampsOnATablet() : Stamps(TABLET) {}
};

TEST_F(StampsOnATablet, TurnedTheTintMapRunsThePopupsLengthAndUprightItIsNoWiderThanThePanels) {
    // The first pass turns the editor and the second keeps it upright, so the popup's length and
    // breadth change places between the two branches below.
    for (const auto& [width, height] : {std::pair{1600, 900}, std::pair{900, 1600}}) {
        openPhoto(width, height);
        addStamp();
        driver().tap("EDIT COLOR");
        const auto popup = driver().find<StampColorPanel>();
        const auto colors = driver().find<SingleColorPanel>();
        ASSERT_TRUE(popup && colors) << width;
        // Four menu offsets are taken off a popup side before it is compared with the map.
        const double margins = 4 * editor::SecondaryMenuView::menuOffset();
        const double panels = editor::SecondaryMenuView::menuWidth();
        if (width > height) {
            // Makes sure the turned case tells something: if the room along the popup were no
            // longer than the panels, a map held to the panels' width could pass as well. Take a
            // height of 1000, margins of 40 and panels of 400: the map must be 960 wide, and at
            // most 400 high.
            EXPECT_GT(popup->getHeight() - margins, panels) << "a tablet's turned screen is longer than the panels";
            EXPECT_EQ(colors->getWidth(), toInt(popup->getHeight() - margins));
            EXPECT_EQ(colors->getHeight(), toInt(std::min(panels, popup->getWidth() - margins)));
        } else {
            // Upright, the smaller value wins. With panels of 400 and margins of 40, a popup 500
            // wide gives min(400, 460) = 400, while one 420 wide gives 380.
            EXPECT_EQ(colors->getWidth(), toInt(std::min(panels, popup->getWidth() - margins)));
            EXPECT_EQ(colors->getHeight(), toInt(popup->getHeight() - margins));
        }
        // The popup is still open at this point. Leaving the editor before the next picture keeps
        // the second pass from finding the first one's views.
        facade().sendNotification(context::EDITOR_TO_GALLERY, {});
        driver().settle();
    }
}

TEST_F(Stamps, PopupsAndButtonsDoNothingOnceTheirLayerIsNoLongerSelected) {
    openPhoto(1000, 1000);
    const auto stamp = addStamp();
    driver().tap("EDIT COLOR");
    // The document's selection ends while the panel and its pop-up are open.
    store().deselectModel();
    pickOnMap(0.3, 0.5);
    EXPECT_EQ(stamp->fillColor, std::nullopt);

    // Closes the tint popup first, so that the taps after it are meant for the panel's buttons.
    driver().tap(Point{20, 200});
    for (const char* button : {"OPACITY", "COPY", "REVERT", "DELETE"}) driver().tap(button);
    EXPECT_TRUE(driver().all<StampAlphaPanel>().empty());
    driver().absent("Are you sure you want to delete this layer?");
    // One count covers two buttons: 2 would mean that COPY still worked, and 0 that DELETE did.
    EXPECT_EQ(std::ranges::count_if(layers(), [&](const auto& layer) { return layer->type() == stamp->type(); }), 1);

    // Another stamp selected while the opacity pop-up of the first is open: the pop-up leaves it alone.
    const auto other = addStamp(1);
    select(stamp);
    driver().tap("OPACITY");
    const auto slider = driver().find<ui::Slider>();
    ASSERT_TRUE(slider);
    const double alpha = other->alpha;
    // The selection changes while the slider stays open, so from here on the slider belongs to a
    // layer that is no longer selected.
    select(other);
    const Rect track = onStage(*slider);
    // Runs from near the right end of the slider to near its left end, a move that would lower the
    // opacity clearly if it reached either stamp.
    driver().drag(Point{track.x + track.width - 10, track.y + track.height - 10},
                  Point{track.x + 10, track.y + track.height - 10});
    EXPECT_EQ(other->alpha, alpha);
    // The first stamp must keep the full opacity it was added with, so the drag may not fall back
    // on the popup's former layer either.
    EXPECT_EQ(stamp->alpha, 1);
}

TEST_F(Stamps, TheOpacityPopupStartsAtTheLayersOpacityAndSendsWhileDragging) {
    openPhoto(1000, 1000);
    const auto stamp = addStamp();
    // Set before the popup opens, since what is tested is the value the slider takes over from the
    // layer at that moment.
    facade().sendNotification(editor::STAMP_ALPHA_PANEL_UPDATE, 0.75);
    driver().tap("OPACITY");
    const auto slider = driver().find<ui::Slider>();
    ASSERT_TRUE(slider);
    EXPECT_EQ(slider->percent(), 0.75);
    const Rect knob = driver().rectOf(test::Target::image("editor/slider_knob"));
    // Starts from the knob's centre at 0.75 and goes left. A layer that missed the drag would
    // still be at 0.75 and fail the check against 0.5.
    driver().drag(knob.center(), knob.center() - Point{dp(200), 0});
    EXPECT_LT(stamp->alpha, 0.5);
    // Exact equality holds because the slider's number has to reach the layer unrounded.
    EXPECT_EQ(stamp->alpha, slider->percent());
}

TEST_F(Stamps, APressOnTheMenuBarClosesAPopupSoTheLayersStripNeverCoversOne) {
    openPhoto(1000, 1000);
    addStamp();
    driver().tap("OPACITY");
    // Without this check the test for an empty list further down would also pass if the popup had
    // never opened.
    ASSERT_EQ(driver().all<ui::Slider>().size(), 1);
    driver().tap(test::Target::image("editor/slider_knob"));
    EXPECT_EQ(driver().all<ui::Slider>().size(), 1) << "a touch on the pop-up leaves it open";

    // One press has to do two things: close the popup and open the layers strip, whose button has
    // index 2.
    driver().tap(test::Target::view("MainMenuExtraButton", 2));
    EXPECT_TRUE(driver().all<ui::Slider>().empty());
    EXPECT_TRUE(facade().retrieveMediator<editor::LayersPanelMediator>()->view().expanded());
}

TEST_F(Stamps, TheStampsIconOpensTheStampsWithNothingSelectedAndTheStampStays) {
    openPhoto(1000, 1000);
    const auto stamp = addStamp();
    driver().tap(test::Target::view("CalloutStyleButton"));
    const auto gallery = std::dynamic_pointer_cast<OverlaysPanel>(panel());
    ASSERT_TRUE(gallery);
    EXPECT_EQ(gallery->panelID(), OverlaysPanel::STAMPS);
    // Opening the gallery from a stamp ends the selection, unlike opening it from a frame, which
    // stays selected so that the next tile can replace it.
    EXPECT_FALSE(store().selectedModel());
    // The canvas keeps a selection of its own, which has to end together with the document's.
    EXPECT_FALSE(canvas().currentLayer());
    EXPECT_EQ(layers().back(), stamp);
}

TEST_F(Stamps, ANewFrameTakesTheOldOnesRowAndKeepsItsTintOpacityAndFlips) {
    openPhoto(800, 1000);
    // Gives the frame a neighbour, so that it can be moved to a row other than the top one.
    const auto stamp = addStamp();
    const auto framed = addFrame(0);
    ASSERT_TRUE(framed);
    EXPECT_EQ(layers().back(), framed);
    EXPECT_EQ(store().selectedModel(), stamp) << "adding a frame selects nothing";

    select(framed);
    EXPECT_TRUE(std::dynamic_pointer_cast<EditFramePanel>(panel()));
    // Frames share the stamps' tint notification, but their opacity has a separate one.
    facade().sendNotification(editor::STAMP_COLOR_PANEL_COLOR_CHANGE, {0x0000FF});
    facade().sendNotification(editor::FRAME_ALPHA_PANEL_UPDATE, 0.6);
    driver().tap("FLIP");
    // Takes the frame off the top. Left there, a replacement that was removed and added again at
    // the end would land in the same row and go unnoticed.
    facade().sendNotification(editor::LAYERS_MOVE_DOWN, order().getItemByLayerModel(*framed));
    const auto at = std::ranges::find(layers(), framed) - layers().begin();
    const std::size_t count = layers().size();

    // The icon opens the frames with the frame still selected, and the next tile replaces it.
    driver().tap(test::Target::view("CalloutStyleButton"));
    const auto gallery = std::dynamic_pointer_cast<OverlaysPanel>(panel());
    ASSERT_TRUE(gallery);
    EXPECT_EQ(gallery->panelID(), OverlaysPanel::FRAMES);
    EXPECT_EQ(store().selectedModel(), framed);
    const auto replacement = addFrame(1);

    // The layer object stays the same and only its picture changes, so the checks below can go on
    // reading through the old pointer.
    EXPECT_EQ(replacement, framed);
    EXPECT_EQ(layers().size(), count);
    EXPECT_EQ(std::ranges::find(layers(), framed) - layers().begin(), at);
    EXPECT_EQ(framed->frame(), frame(1));
    EXPECT_EQ(framed->fillColor, std::optional<Color>(0x0000FF));
    EXPECT_EQ(framed->alpha, 0.6);
    EXPECT_LT(framed->scaleX, 0);
    // One row for each layer: a row left over from the old picture would make the order longer
    // than the document.
    EXPECT_EQ(order().items().size(), count);
}

TEST_F(Stamps, AStampOrFrameThatCannotBeReadShowsItsErrorAndChangesNothing) {
    openPhoto(1000, 1000);
    // Loaded from frame 0, whose files the cases below leave alone, so there is a good frame that
    // a failed load might disturb.
    const auto framed = addFrame(0);
    const auto kept = framed->frame();
    struct Case {
        std::string file;
        std::optional<Bytes> content;  ///< None removes the file.
        bool isFrame;
    };
    // Each kind of layer fails once with its file gone and once with bytes that cannot be read.
    // The frames differ in which of their two files is spoiled, the tall one or the wide one, and
    // either is enough for the error on this square picture.
    const std::vector<Case> cases{{stamp(0)->swfPath().path(), std::nullopt, false},
                                  {stamp(1)->swfPath().path(), toBytes("nope"), false},
                                  {frame(1)->swfTallPath().path(), std::nullopt, true},
                                  {frame(2)->swfWidePath().path(), toBytes("nope"), true}};
    for (std::size_t i = 0; i < cases.size(); ++i) {
        const Case& each = cases[i];
        SCOPED_TRACE(each.file);
        // The casts give both branches the type void, as the conditional operator needs matching
        // types, and discard the results.
        each.content ? (void)files().writeAtomically(each.file, *each.content) : (void)files().remove(each.file);
        const std::size_t before = layers().size();
        if (each.isFrame) {
            // Ties the position in the list to the spoiled file: case 2 loads frame 1 and case 3
            // loads frame 2, while cases 0 and 1 use their position as the stamp's index. A case
            // inserted or moved needs this mapping changed with it.
            facade().sendNotification(editor::FRAMES_TAB_SELECT, {frame(i == 2 ? 1 : 2)});
        } else {
            facade().sendNotification(editor::STAMPS_TAB_SELECT, {stamp(i), true});
        }
        driver().settle();
        driver().see(each.isFrame ? FRAME_ERROR : STAMP_ERROR);
        EXPECT_EQ(layers().size(), before);
        EXPECT_EQ(framed->frame(), kept);
        // The dialog has to go before the next pass, or its text could satisfy that pass's check.
        driver().tap("Close");
    }
}

TEST_F(Stamps, AnAddOrACopyWhoseEditorOrSourceHasGoneIsDropped) {
    openPhoto(1000, 1000);
    const auto source = addStamp();
    // With settling off, the copy has been asked for but has not finished when its source is
    // deleted on the next lines.
    driver().setAutoSettle(false);
    facade().sendNotification(EDIT_STAMP_PANEL_DUPLICATE);
    store().deleteModel(source);
    driver().setAutoSettle(true);
    driver().settle();
    // Neither the deleted source nor a late copy of it may be in the document.
    EXPECT_TRUE(std::ranges::none_of(
        layers(), [](const auto& layer) { return layer->type() == document::LayerModelType::STAMP; }));

    // A frame tapped as the editor closes does not reach this picture, nor the next one.
    driver().setAutoSettle(false);
    // A frame and a stamp are both requested and the editor is left before anything settles, so
    // both loads end without the editor that asked for them.
    facade().sendNotification(editor::FRAMES_TAB_SELECT, {frame(0)});
    facade().sendNotification(editor::STAMPS_TAB_SELECT, {stamp(0), true});
    facade().sendNotification(context::EDITOR_TO_GALLERY, {});
    driver().setAutoSettle(true);
    driver().settle();
    // Opens another picture because a late result might be added to whatever document is open when
    // it arrives.
    openPhoto(900, 1000);
    EXPECT_FALSE(store().findFrameModel());
    EXPECT_TRUE(std::ranges::none_of(
        layers(), [](const auto& layer) { return layer->type() == document::LayerModelType::STAMP; }));
}

TEST_F(Stamps, ATintedFrameAndReorderedStampsWithAHiddenOneComeBackFromASave) {
    openPhoto(800, 1000);
    const auto lower = addStamp(0);
    const auto upper = addStamp(1);
    const auto framed = addFrame(0);
    select(framed);
    facade().sendNotification(editor::STAMP_COLOR_PANEL_COLOR_CHANGE, {0x0000FF});
    // Looks the row up at each use, so every notification gets the item that belongs to the order
    // as it is then.
    const auto item = [this](const auto& model) { return order().getItemByLayerModel(*model); };
    // Bottom first, the rows start as lower, upper, framed. Moving framed down gives lower,
    // framed, upper; moving lower up gives framed, lower, upper; moving upper down gives framed,
    // upper, lower, the order asserted below.
    facade().sendNotification(editor::LAYERS_MOVE_DOWN, item(framed));
    facade().sendNotification(editor::LAYERS_MOVE_UP, item(lower));
    facade().sendNotification(editor::LAYERS_MOVE_DOWN, item(upper));
    facade().sendNotification(editor::LAYERS_VISIBLE_OFF, item(lower));
    driver().settle();
    ASSERT_THAT(layers(), testing::ElementsAre(framed, upper, lower));

    driver().tap("SAVE");
    driver().tap("OK");
    const auto pictures = facade().retrieveProxy<catalog::VaRidevoAssetsProxy>();
    ASSERT_THAT(pictures->all(), testing::SizeIs(1));
    const auto saved = pictures->all().front();
    const auto package = files().read(*saved->file(".zip"));
    ASSERT_TRUE(package);
    // The document is built again from the saved bytes, so its layers are new objects. Comparing
    // pointers would fail, which is why the checks below use ids.
    facade().sendNotification(document::INIT_EDITOR, {.templateBytes = *package, .model = saved});
    driver().settle();

    // Bottom first, each by its id and whether it shows.
    std::vector<std::pair<int, bool>> shown;
    for (const auto& layer : layers()) {
        if (layer->type() == document::LayerModelType::STAMP || layer->type() == document::LayerModelType::FRAME) {
            shown.emplace_back(layer->layerID, layer->visible);
        }
    }
    // The old models are still held by this test, so their ids can be read after the document has
    // been replaced. Only lower was hidden, and it must come back hidden.
    EXPECT_THAT(shown, testing::ElementsAre(testing::Pair(framed->layerID, true), testing::Pair(upper->layerID, true),
                                            testing::Pair(lower->layerID, false)));
    ASSERT_TRUE(store().findFrameModel());
    EXPECT_EQ(store().findFrameModel()->fillColor, std::optional<Color>(0x0000FF));
    EXPECT_EQ(order().items().size(), layers().size());
}

TEST_F(Stamps, TheSliderModelsReadTheSelectedStampAndTheDocumentsFrame) {
    openPhoto(1000, 1000);
    // Asks for the view model under a key and returns its percent. The lambda does not settle, so
    // the answer has to arrive during the request. Whether it came is recorded apart from the
    // value, because an empty percent is a valid answer.
    const auto sliderValue = [](context::ViewModelKey key) {
        std::optional<double> value;
        bool answered = false;
        auto ear = std::make_shared<Object>();
        context::Context::instance().requestIVModel({key, ear->pending([&](std::shared_ptr<context::ViewModel> model) {
                                                         answered = true;
                                                         value =
                                                             std::dynamic_pointer_cast<ui::SliderModel>(model)->percent;
                                                     })});
        EXPECT_TRUE(answered) << key.name;
        return value;
    };
    using editor::InteractiveViewID;
    // Without a frame in the document this slider reads 0, while the stamp slider further down
    // reads no value at all when no stamp is selected.
    EXPECT_EQ(sliderValue(InteractiveViewID::FRAMES_ALPHA), 0);
    const auto stamp = addStamp();
    // Written straight to the model, so the sliders can only get these numbers by reading the
    // layer.
    stamp->alpha = 0.3;
    stamp->shadow.fill.alpha = 0.7;
    EXPECT_EQ(sliderValue(InteractiveViewID::STAMPS_ALPHA), 0.3);
    EXPECT_EQ(sliderValue(InteractiveViewID::STAMPS_SHADOW_INTESITY), 0.7);
    const auto framed = addFrame();
    framed->alpha = 0.4;
    EXPECT_EQ(sliderValue(InteractiveViewID::FRAMES_ALPHA), 0.4) << "with a stamp selected";
    select(framed);
    // The stamp is still in the document but not selected, which is enough to leave its slider
    // without a value.
    EXPECT_EQ(sliderValue(InteractiveViewID::STAMPS_ALPHA), std::nullopt);
    EXPECT_EQ(sliderValue(InteractiveViewID::FRAMES_ALPHA), 0.4);
}

// Picks the gallery's own tabs from all the tab buttons on the screen; the size is also the number
// of tabs the test insists on.
constexpr std::array<std::string_view, 4> OVERLAY_TABS{"STAMPS", "TEXT", "FRAMES", "CUTOUTS"};

TEST_F(Stamps, BetweenTheGallerysTabsThePanelShowsAndNotTheCanvas) {
    for (const auto& [width, height] : {std::pair{800, 1000}, std::pair{1200, 800}}) {
        SCOPED_TRACE(width > height ? "turned" : "upright");
        // Each way round gets a fresh app, so the skip button that the constructor dealt with may
        // show again.
        restart();
        if (driver().sees("skip")) driver().tap("skip");
        openPhoto(width, height);
        driver().tap(test::Target::view("MainMenuExtraButton"));
        const BitmapData picture = driver().picture();
        std::vector<std::shared_ptr<ui::TabButton>> tabs;
        for (const auto& tab : driver().all<ui::TabButton>()) {
            if (std::ranges::find(OVERLAY_TABS, tab->label()) != OVERLAY_TABS.end()) tabs.push_back(tab);
        }
        ASSERT_EQ(tabs.size(), OVERLAY_TABS.size());
        for (std::size_t i = 0; i + 1 < tabs.size(); ++i) {
            // Neighbours in the list may stand in different rows, and then there is no gap to the
            // right of the first one to look at.
            if (tabs[i + 1]->y() != tabs[i]->y()) continue;
            // A point just past the tab's right edge, halfway down. It is converted through the
            // tab itself, so it also holds when the editor is turned.
            const Point gap = tabs[i]->localToGlobal({tabs[i]->tabWidth() + dp(2), tabs[i]->height() / 2});
            // The mask drops the pixel's highest byte: 0xFF112233 becomes 0x112233, which can be
            // compared with a plain colour.
            EXPECT_EQ(picture.pixel(toInt(gap.x), toInt(gap.y)) & 0xFFFFFF, editor::SecondaryMenuView::BACKGROUND)
                << tabs[i]->label();
        }
    }
}

}  // namespace
}  // namespace varnelt::tools
