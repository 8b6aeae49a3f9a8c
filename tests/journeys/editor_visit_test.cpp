/*
 * Drives whole visits to the picture editor through a simulated app: a test opens a template,
 * photo or saved animation, acts by taps, drags, keys or notifications, and checks both the screen
 * and the document behind it. The fixture carries the shared path, in which open() sends the
 * inputs and waits for the app to settle, and leave() exits and then checks that nothing of the
 * editor is still registered. A test that ends in an error message or a cancelled build calls
 * expectClosed() itself, as there is no EXIT to tap. Some tests switch off automatic settling to
 * act in the middle of an animation, and must switch it on again before they go on.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "canvas/canvas/canvas.h"
#include "canvas/events/canvas_notifications.h"
#include "canvas/layers/layer.h"
#include "canvas/viewport/viewport.h"
#include "catalog/content/saved_pictures.h"
#include "catalog/lists/list_proxies.h"
#include "context/context.h"
#include "context/errors.h"
#include "context/notifications.h"
#include "document/editor_proxy.h"
#include "document/layers/artwork_layer_model.h"
#include "document/layers/mask_layer_model.h"
#include "document/template_proxy.h"
#include "editor/canvas/viewport_mediator.h"
#include "editor/crop/crop_step.h"
#include "editor/editor_view.h"
#include "editor/help/context_help.h"
#include "editor/layers/layers_panel.h"
#include "editor/masks/face_panel.h"
#include "editor/menu/main_menu_mediator.h"
#include "editor/menu/menu_type.h"
#include "editor/overlays/overlays_panel.h"
#include "editor/panels/secondary_menu_mediator.h"
#include "editor/properties/layer_properties.h"
#include "platform/display/stage.h"
#include "platform/image/codecs.h"
#include "platform/storage/file_system.h"
#include "platform/time/tween.h"
#include "support/app/app_test.h"
#include "support/document/document_run.h"
#include "ui/buttons/simple_image_button.h"
#include "ui/dialogs/dialogs.h"
#include "ui/list/list_cells.h"

namespace varnelt::editor {
namespace {

using document::EditorInputs;

/// A photo with something to see in it: a bright square on a dark one.
BitmapData photo(int width, int height) {
    auto picture = *BitmapData::opaque(width, height, 0x203040);
    // The square covers the middle half of each side: in an 800 by 600 photo it starts at (200,
    // 150) and measures 400 by 300. It is symmetric, so a mirrored photo looks the same.
    picture.fillRect({width / 4.0, height / 4.0, width / 2.0, height / 2.0}, 0xFFE0A020);
    return picture;
}

/// All of them when the sizes differ.
long differingPixels(const BitmapData& one, const BitmapData& other) {
    // One more than the pixels of `one`, so the answer is above any real count, and above zero
    // even when `one` is empty.
    if (one.size() != other.size()) return long(one.width()) * one.height() + 1;
    long differ = 0;
    for (int y = 0; y < one.height(); ++y) {
        // The comparison adds 0 or 1, and takes in alpha as well as colour.
        for (int x = 0; x < one.width(); ++x) differ += one.pixel(x, y) != other.pixel(x, y);
    }
    return differ;
}

EditorInputs templateWithPhoto(Bytes package) {
    return {.templateBytes = std::move(package), .userImage = photo(800, 600), .type = catalog::ZeVevuzType::TEMPLATE};
}

EditorInputs blankCanvas(int width, int height) {
    return {.background = photo(width, height), .extension = "jpg", .type = catalog::ZeVevuzType::PHOTO};
}

/// What is left of an editor once it has closed, and what any open editor holds.
constexpr std::array EDITOR_MEDIATORS{"EditorMediator",        "ViewportMediator",    "MainMenuMediator",
                                      "SecondaryMenuMediator", "LayersPanelMediator", "CanvasHelpMediator",
                                      "BuildingZumboMediator"};
// Names rather than types, so that expectClosed() can ask for each in a loop and print the one
// that stayed behind.
constexpr std::array EDITOR_PROXIES{"EditorProxy",     "TemplateProxy", "TemplateLoaderProxy", "StampListProxy",
                                    "LayerOrderProxy", "CropViewProxy", "QuickTipsProxy"};

// Must match the dialog word for word. Tests also assert that this text is absent, and a wording
// that had drifted would let those checks pass for nothing.
constexpr const char* LEAVE_QUESTION = "Warning! Your current work will be lost. Are you sure you want to proceed?";

// The answer is in stage coordinates, which is what the driver taps. It is a snapshot: ask again
// after the object has moved, or the tap lands where it used to be.
Point middleOf(const DisplayObject& object) {
    const Rect rect = object.boundsIn(stage());
    return {rect.x + rect.width / 2, rect.y + rect.height / 2};
}

class EditorVisit : public test::AppTest {
protected:
    explicit EditorVisit(const DeviceProfile& device = PHONE) {
        options.device = device;
        // Past the news that a first start shows.
        if (driver().sees("skip")) driver().tap("skip");
    }

    // Returns once the app is at rest, whether the editor opened or an error message is up. It
    // asserts nothing about that, so each test checks for the outcome it expects.
    void open(const EditorInputs& inputs) {
        facade().sendNotification(document::INIT_EDITOR, inputs);
        driver().settle();
    }

    // Empty when there is no menu bar, or when the bar has no current type. Comparing an empty
    // answer with a menu type simply fails the expectation, where a dereference would bring down
    // the run.
    std::optional<int> menuType() {
        const auto bar = facade().retrieveMediator<MainMenuMediator>();
        return bar ? bar->currentType() : std::nullopt;
    }
    BitmapData canvasPicture() { return canvas().currentCanvas()->takeSnapshot().orEmpty(); }
    // This and canvas() dereference what the facade returns, so call them only while an editor is
    // open. store() hands out the pointer itself, so a test can first ask whether it is there.
    LayerOrderProxy& order() { return *facade().retrieveProxy<LayerOrderProxy>(); }
    std::shared_ptr<document::TemplateProxy> store() { return facade().retrieveProxy<document::TemplateProxy>(); }
    canvas::Viewport& canvas() { return facade().retrieveMediator<ViewportMediator>()->viewport(); }

    // Uses expectations, not assertions, so one run reports everything that was left behind.
    // Beyond the registered names it covers the stage: upright again, without a layers strip, and
    // taking touches.
    void expectClosed() {
        for (const char* name : EDITOR_MEDIATORS) EXPECT_FALSE(facade().hasMediator(name)) << name;
        for (const char* name : EDITOR_PROXIES) EXPECT_FALSE(facade().hasProxy(name)) << name;
        EXPECT_FALSE(context::Context::instance().isLandscape());
        EXPECT_LT(stage().stageWidth(), stage().stageHeight());
        EXPECT_FALSE(LayersPanelView::instance());
        EXPECT_TRUE(stage().touchChildren());
    }

    // Goes out as a user does, by EXIT and then OK to the question. The main menu or the placing
    // menu must be in reach, so a test closes its own dialogs and help pages first.
    void leave() {
        driver().tap("EXIT");
        driver().tap("OK");
        expectClosed();
    }
};

TEST_F(EditorVisit, ATemplateWithAPhotoStartsByPlacingItAndNextGivesTheMainMenu) {
    open(templateWithPhoto(test::shippedTemplate("4000")));
    driver().see("POSITION YOUR IMAGE");
    EXPECT_EQ(menuType(), MainMenuView::TYPE_POSITION_MASK);
    ASSERT_TRUE(LayersPanelView::instance());
    // The strip already exists while the photo is being placed, but stays hidden until NEXT brings
    // the main menu.
    EXPECT_FALSE(LayersPanelView::instance()->visible());
    // The label shown during the build has its own mediator, which must be gone by the time the
    // editor settles.
    EXPECT_FALSE(facade().hasMediator("BuildingZumboMediator"));

    driver().tap("NEXT");
    EXPECT_EQ(menuType(), MainMenuView::TYPE_MAIN);
    driver().see("SAVE");
    EXPECT_TRUE(LayersPanelView::instance()->visible());
    leave();
}

TEST_F(EditorVisit, ABlankCanvasShowsItsPictureWithTheMainMenu) {
    open(blankCanvas(1000, 1000));
    EXPECT_EQ(menuType(), MainMenuView::TYPE_MAIN);
    EXPECT_TRUE(facade().retrieveMediator<EditorMediator>()->view().visible());
    // Equal sides count as upright. One pixel more in width, 1001 by 1000, would turn the stage.
    EXPECT_FALSE(context::Context::instance().isLandscape());
    // Without a mask there is no photo to place.
    driver().hold(middleOf(*canvas().currentCanvas()), std::chrono::milliseconds(700));
    // The same 700 ms press opens the placing menu when a template has a mask, so an unchanged
    // menu here shows that the press was ignored, not that it was too short.
    EXPECT_EQ(menuType(), MainMenuView::TYPE_MAIN);
    driver().absent("POSITION YOUR IMAGE");
    leave();
}

TEST_F(EditorVisit, APicturesFileOpensAsABlankCanvasAndASavedAnimationKeepsItsFrames) {
    // A still picture's file is decoded, and fitted as any photo that has no side under 1000 pixels.
    open({.backgroundBytes = *encodePng(photo(1200, 1600)), .extension = "png"});
    EXPECT_EQ(menuType(), MainMenuView::TYPE_MAIN);
    EXPECT_EQ(store()->document()->background()->size(), (Size{1200, 1600}));
    EXPECT_FALSE(store()->document()->animated());
    leave();

    // Edited again, a saved animation's sheet of three frames in two columns is cut as it was recorded.
    auto sheet = *BitmapData::opaque(200, 120, 0xFF0000);
    // The sheet is 200 by 120 and a frame 100 by 60, so frame 0 is the red top left, frame 1 the
    // green top right and frame 2 the blue bottom left. The fourth cell stays red and belongs to
    // no frame, which is why the count has to come from the saved model.
    sheet.fillRect({100, 0, 100, 60}, 0xFF00FF00);
    sheet.fillRect({0, 60, 100, 60}, 0xFF0000FF);
    const auto saved = std::make_shared<catalog::ZeVevuzModel>(catalog::ZeVevuz{
        .width = 100, .height = 60, .type = catalog::ZeVevuzType::GIF, .animated = true, .frames = 3, .framerate = 10});
    // The sheet can arrive as a decoded picture or as the bytes of its file, and both ways must
    // give the same frames.
    for (const bool decoded : {false, true}) {
        EditorInputs inputs{.extension = "png", .model = saved, .type = catalog::ZeVevuzType::GIF};
        // Both branches are cast to void because the two assignments have different types, which a
        // conditional expression does not accept.
        decoded ? void(inputs.background = sheet) : void(inputs.backgroundBytes = *encodePng(sheet));
        open(inputs);
        ASSERT_TRUE(store()) << decoded;
        const auto& background = *store()->document()->background();
        EXPECT_TRUE(store()->document()->animated()) << decoded;
        ASSERT_EQ(background.getFrames().size(), 3u) << decoded;
        EXPECT_EQ(background.size(), (Size{100, 60})) << decoded;
        // (50, 30) is the centre of a 100 by 60 frame, so a cut at the wrong place or in the wrong
        // order shows up as another colour.
        EXPECT_EQ(background.getFrames()[1].pixel(50, 30), 0xFF00FF00u) << decoded;
        EXPECT_EQ(background.getFrames()[2].pixel(50, 30), 0xFF0000FFu) << decoded;
        leave();
    }

    // A picture that is no file, or a sheet too small for its frames, says so and leaves.
    const auto tooMany = std::make_shared<catalog::ZeVevuzModel>(
        catalog::ZeVevuz{.width = 100, .height = 60, .animated = true, .frames = 5, .framerate = 10});
    // The sheet has room for four cells of 100 by 60, two across and two down, so a model that
    // claims five frames cannot be cut from it.
    for (const EditorInputs& inputs : {EditorInputs{.backgroundBytes = toBytes("no picture"), .extension = "png"},
                                       EditorInputs{.background = sheet, .extension = "png", .model = tooMany}}) {
        open(inputs);
        driver().see(context::EditorErrorMessage::BACKGROUND_LOAD);
        driver().tap("Close");
        // Close already leads out of the editor, so there is no EXIT left for leave() to tap.
        expectClosed();
    }
}

TEST_F(EditorVisit, OnlyAPictureWiderThanHighTurnsTheStageAndTapsHitWhatIsDrawn) {
    // One pixel wider than high is the smallest difference that must turn the stage at this
    // height; the square canvas of the other tests must not.
    open(blankCanvas(1001, 1000));
    EXPECT_TRUE(context::Context::instance().isLandscape());
    EXPECT_GT(stage().stageWidth(), stage().stageHeight());
    EXPECT_EQ(menuType(), MainMenuView::TYPE_MAIN);
    // The margin beside the canvas shows the editor's grey, turned with the stage.
    const Rect area = canvas().currentCanvas()->boundsIn(stage());
    // Without at least two pixels of margin the next line would read outside the picture of the
    // screen.
    ASSERT_LT(area.right() + 2, stage().stageWidth());
    // The mask drops the alpha of the screen's pixel, as only the colour is compared with the
    // backdrop.
    EXPECT_EQ(driver().picture().pixel(int(area.right()) + 2, int(area.center().y)) & 0xFFFFFF, EditorView::BACKDROP);
    // The layers button stands where it is drawn, in the turned bar.
    driver().tap(test::Target::image("editor/layer-button"));
    EXPECT_TRUE(LayersPanelView::instance()->expanded());
    leave();
}

class EditorVisitOnADesktop : public EditorVisit {
protected:
    // The same visits on the desktop profile, for layouts that differ there. Its tests leave
    // through the same checks.
    EditorVisitOnADesktop() : EditorVisit(DESKTOP) {}
};

TEST_F(EditorVisitOnADesktop, TurnedTheClosedStripHidesWhollyBehindTheBarWithARowHighlighted) {
    open(blankCanvas(1001, 1000));
    ASSERT_TRUE(context::Context::instance().isLandscape());
    // Choosing a stamp adds it as a layer and selects it, which gives the closed strip a
    // highlighted row.
    facade().sendNotification(STAMPS_TAB_SELECT,
                              {facade().retrieveProxy<catalog::StampListProxy>()->stamps().front(), true});
    driver().settle();
    const auto strip = LayersPanelView::instance();
    ASSERT_TRUE(strip && !strip->expanded());
    const Rect bar = facade().retrieveMediator<MainMenuMediator>()->view().boundsIn(stage());
    const auto rows = driver().find<LayerOrderListView>();
    ASSERT_TRUE(rows);
    // The highlight frame reaches past the row, but not out of the strip's window.
    EXPECT_LE(rows->boundsIn(stage()).right(), bar.right());
    leave();
}

TEST_F(EditorVisit, BackAtPlacingThePhotoAsksToLeaveAndTheKeyKeepsTheEditor) {
    open(templateWithPhoto(test::shippedTemplate("4000")));
    driver().back();
    driver().see(LEAVE_QUESTION);
    // With the question up, the same key dismisses it and answers no. It must neither leave the
    // editor nor ask a second time.
    driver().back();
    driver().absent(LEAVE_QUESTION);
    EXPECT_TRUE(facade().hasMediator("EditorMediator"));
    leave();
}

TEST_F(EditorVisit, ALongPressMovedPhotoAndCancelLeaveTheCanvasAsItWas) {
    // Its mask leaves the background free above it. (The whole of the photo's rectangle takes gestures, also
    // where the mask hides it, so a tap there is no tap on the background.)
    open(templateWithPhoto(test::shippedTemplate("4001_p")));
    driver().tap("NEXT");
    const BitmapData before = canvasPicture();
    const Rect area = canvas().currentCanvas()->boundsIn(stage());
    // Six pixels inside the canvas's top left corner, on background that the mask does not cover.
    const Point corner{area.x + 6, area.y + 6};

    driver().hold(corner, std::chrono::milliseconds(700));
    driver().see("POSITION YOUR IMAGE");
    // The second placing menu, which a long press opens, offers DONE and CANCEL. The first one,
    // shown after opening, leads on with NEXT.
    EXPECT_EQ(menuType(), MainMenuView::TYPE_POSITION_MASK_2);
    const Rect mask = driver().rectOf(test::Target::view("MaskLayer"));
    const Point middle{mask.x + mask.width / 2, mask.y + mask.height / 2};
    driver().drag(middle, {middle.x + 40, middle.y + 30});
    EXPECT_GT(differingPixels(canvasPicture(), before), 0);
    // The moved mask must still be clear of the corner. Otherwise the later tap there would hit
    // the photo and keep it selected, and the case of CANCEL without a selection would go
    // untested.
    ASSERT_FALSE(driver().rectOf(test::Target::view("MaskLayer")).contains(corner));
    // A move selects nothing on the canvas, a tap does; a tap on the background then ends the selection, and CANCEL
    // still knows which mask to put back.
    driver().tap({middle.x + 40, middle.y + 30});
    EXPECT_TRUE(canvas().currentLayer());
    driver().tap(corner);
    EXPECT_FALSE(canvas().currentLayer());
    ASSERT_FALSE(facade().retrieveProxy<document::TemplateProxy>()->selectedModel());
    driver().tap("CANCEL");
    EXPECT_EQ(menuType(), MainMenuView::TYPE_MAIN);
    // Not a single pixel may differ, so this covers the photo's placement as well as any selection
    // marks left on the canvas.
    EXPECT_EQ(differingPixels(canvasPicture(), before), 0);
    leave();
}

TEST_F(EditorVisit, DoneKeepsThePlacementWhichTheNextLongPressBacksUpForTheBackKey) {
    open(templateWithPhoto(test::shippedTemplate("4001_p")));
    driver().tap("NEXT");
    const Rect area = canvas().currentCanvas()->boundsIn(stage());
    const Point corner{area.x + 6, area.y + 6};
    // Measures the mask anew on every call, as the previous move has shifted it. The offset is
    // therefore relative to where the photo now stands, not to where it first stood.
    const auto move = [&](Point by) {
        driver().hold(corner, std::chrono::milliseconds(700));
        EXPECT_EQ(menuType(), MainMenuView::TYPE_POSITION_MASK_2);
        const Rect mask = driver().rectOf(test::Target::view("MaskLayer"));
        const Point middle{mask.x + mask.width / 2, mask.y + mask.height / 2};
        driver().drag(middle, {middle.x + by.x, middle.y + by.y});
    };
    const BitmapData first = canvasPicture();
    move({40, 30});
    driver().tap("DONE");
    EXPECT_EQ(menuType(), MainMenuView::TYPE_MAIN);
    const BitmapData placed = canvasPicture();
    EXPECT_GT(differingPixels(placed, first), 0);

    // The two moves add up to (10, 50), so the three placements all differ. The back key has to
    // restore the one kept by DONE; going back to the picture before the first move would be
    // noticed.
    move({-30, 20});
    EXPECT_GT(differingPixels(canvasPicture(), placed), 0);
    driver().back();
    EXPECT_EQ(menuType(), MainMenuView::TYPE_MAIN);
    EXPECT_EQ(differingPixels(canvasPicture(), placed), 0);
    leave();
}

TEST_F(EditorVisit, TheStripOrdersLocksHidesAndDeletesLayers) {
    open({.templateBytes = test::shippedTemplate("4004")});
    ASSERT_EQ(menuType(), MainMenuView::TYPE_MAIN);
    const auto store = facade().retrieveProxy<document::TemplateProxy>();
    // A reference to the document's own list, so the checks below see each reordering and deletion
    // without fetching it again.
    const auto& layers = store->document()->layers;
    const std::size_t count = layers.size();
    ASSERT_GE(count, 2u);

    driver().tap(test::Target::image("editor/layer-button"));
    const auto strip = LayersPanelView::instance();
    ASSERT_TRUE(strip->expanded());
    auto rows = driver().all<LayerRenderer>();
    ASSERT_EQ(rows.size(), count);
    const auto top = rows[0]->dataItem();
    // The rows run from the top layer down while the document's list runs from the bottom up, so
    // the first row stands for the last model.
    EXPECT_EQ(top->layerModel(), layers.back());

    // The first tap of a row is a selection, never a double tap.
    driver().tap(middleOf(*rows[0]));
    driver().absent("Selected item will be automatically repositioned to the middle of your design.");
    EXPECT_EQ(store->selectedModel(), top->layerModel());
    EXPECT_TRUE(rows[0]->highlighted());
    // The topmost layer can only go down, so its row offers no up arrow.
    EXPECT_FALSE(rows[0]->upArrow()->visible());
    EXPECT_TRUE(rows[0]->downArrow()->visible());

    driver().tap(middleOf(*rows[0]->downArrow()));
    // One step down swaps it with the layer below: of four layers, it goes from index 3 to index
    // 2. The item's own order must follow the document's.
    EXPECT_EQ(layers[count - 2], top->layerModel());
    EXPECT_EQ(top->order, int(count) - 2);
    driver().wait(std::chrono::milliseconds(500));

    // Hidden, the layer is nobody's selection and its panel closes.
    driver().tap(middleOf(*rows[0]->visibilityToggle()));
    EXPECT_FALSE(top->layerModel()->visible);
    // The model and the drawn layer each keep their own visibility, and both have to change.
    EXPECT_FALSE(top->layer()->visible());
    EXPECT_FALSE(store->selectedModel());
    EXPECT_FALSE(canvas().currentLayer());
    driver().tap(middleOf(*rows[0]->visibilityToggle()));
    EXPECT_TRUE(top->layer()->visible());

    // A row may have no lock, in which case this part is passed over.
    if (const auto lock = rows[0]->lockToggle()) {
        driver().tap(middleOf(*lock));
        EXPECT_TRUE(top->layerModel()->locked);
        driver().tap(middleOf(*lock));
        EXPECT_FALSE(top->layerModel()->locked);
        // Hiding the layer ended its selection; by now the same layer is selected again.
        EXPECT_EQ(store->selectedModel(), top->layerModel());
    }

    // Shifting past either end changes nothing.
    facade().sendNotification(LAYERS_MOVE_UP, order().items().back());
    facade().sendNotification(LAYERS_MOVE_DOWN, order().items().front());
    EXPECT_EQ(layers.size(), count);

    // With `true` the layer goes at once: the count drops on the next line with no question
    // answered in between.
    facade().sendNotification(LAYERS_DELETE, {top, true});
    EXPECT_EQ(layers.size(), count - 1);
    EXPECT_EQ(driver().all<LayerRenderer>().size(), count - 1);
    // The test still holds the item, which outlives the deletion but no longer has a drawn layer.
    EXPECT_FALSE(top->layer());
    EXPECT_FALSE(order().getItemByLayerModel(*layers.front()) == nullptr);
    leave();
}

TEST_F(EditorVisit, AShortDragOnTheStripScrollsItAndSelectsNothingButOneFromAToggleDoesNotScroll) {
    open(blankCanvas(1000, 1000));
    const auto stamp = facade().retrieveProxy<catalog::StampListProxy>()->stamps().front();
    // Enough layers to make the list longer than its window. Without that there would be nothing
    // to scroll, and the check on the heights below stops the test.
    for (int i = 0; i < 14; ++i) facade().sendNotification(STAMPS_TAB_SELECT, {stamp, true});
    driver().settle();
    // Adding stamps leaves the last one selected. The selection has to be cleared first, or the
    // later checks that a drag selects nothing could not tell.
    facade().sendNotification(canvas::ViewportNotification::DESELECT);
    driver().wait(std::chrono::milliseconds(500));
    ASSERT_FALSE(store()->selectedModel());
    driver().tap(test::Target::image("editor/layer-button"));
    driver().wait(std::chrono::milliseconds(500));
    const auto list = driver().find<LayerOrderListView>();
    ASSERT_GT(list->listHeight(), list->getHeight());
    const auto rows = driver().all<LayerRenderer>();
    // Reads the first row's position at each call, as a measure of how far the list has scrolled.
    // A smaller value means scrolled further.
    const auto topOf = [&] { return rows[0]->boundsIn(stage()).y; };
    const double top = topOf();

    // A press on a toggle starts no stroke.
    const Point toggle = middleOf(*rows[1]->visibilityToggle());
    driver().drag(toggle, toggle - Point{0, 60});
    EXPECT_EQ(topOf(), top);

    // The first small move of a stroke moves nothing; the next one does.
    const Point thumbnail = middleOf(*rows[1]) - Point{rows[1]->width() / 4, 0};
    driver().press(thumbnail);
    driver().move(thumbnail - Point{0, dp(5)});
    EXPECT_EQ(topOf(), top);
    driver().move(thumbnail - Point{0, dp(5) + 3});
    // Only the 3 pixels after the first small move count. The list does not jump to catch up with
    // the 5 dp already travelled.
    EXPECT_EQ(topOf(), top - 3);
    driver().release();
    // Lets the list come to rest before its position is read again, so that leftover motion is not
    // taken for the next drag's.
    driver().wait(std::chrono::seconds(2));

    // A short drag on a thumbnail scrolls, and selects no row.
    const double before = topOf();
    driver().drag(thumbnail, thumbnail - Point{0, 20});
    driver().wait(std::chrono::seconds(2));
    // A 20 pixel drag may scroll a little less than 20, because the first small move is swallowed.
    EXPECT_LT(topOf(), before - 15);
    EXPECT_FALSE(store()->selectedModel());
    for (const auto& row : rows) EXPECT_FALSE(row->highlighted());
    EXPECT_FALSE(facade().retrieveMediator<SecondaryMenuMediator>()->view().visible());

    // A tap still selects.
    driver().tap(thumbnail);
    EXPECT_TRUE(store()->selectedModel());
    leave();
}

TEST_F(EditorVisit, FromCreateAWidePhotoOpensALandscapeEditorAndExitReturnsToAnUprightGallery) {
    const Path file = home() / "wide.png";
    // The photo is written to disk first because this visit goes through the file picker instead
    // of handing a bitmap to open().
    ASSERT_TRUE(files().writeAtomically(file, *encodePng(photo(1001, 1000))));
    driver().tap("TAKE A SHOT");
    driver().pick(file);
    driver().tap(test::Target::image("gallery/open-blank"));
    driver().tap("NEXT");
    EXPECT_TRUE(context::Context::instance().isLandscape());
    EXPECT_EQ(menuType(), MainMenuView::TYPE_MAIN);
    leave();
    // The chooser that the picture came through, with its list, and from it the way back to CREATE.
    driver().see("Choose a template style for your Meme...");
    driver().see("Template 4000");
    driver().absent("CREATE");
    driver().back();
    driver().see("CREATE");
    driver().see("TAKE A SHOT");
}

TEST_F(EditorVisitOnADesktop, TurnedATapBesideTheOpeningHelpDoesNotReachTheBarUnderIt) {
    open(blankCanvas(1001, 1000));
    ASSERT_TRUE(context::Context::instance().isLandscape());
    // Settling after each tap would let the help finish opening. The tap beside it must come while
    // the pages are still growing, 50 ms in.
    driver().setAutoSettle(false);
    driver().tap("help");
    driver().wait(std::chrono::milliseconds(50));
    driver().tap("SAVE");  // Still in sight beside the growing pages.
    driver().setAutoSettle(true);
    driver().settle();
    EXPECT_FALSE(ui::dialog().visible());
    ASSERT_TRUE(facade().hasMediator(ContextHelpMediator::NAME));
    driver().see(test::Target::view("ContextHelpView"));

    driver().back();
    // The same tap with the help closed does open the dialog, which shows that the earlier one was
    // aimed at a live button and was held back by the help.
    driver().tap("SAVE");
    EXPECT_TRUE(ui::dialog().visible());
    driver().tap("Cancel");
    leave();
}

TEST_F(EditorVisit, TheBackKeyOnTheWayOutAsksNothingOfTheEditorThatIsGoing) {
    const Path file = home() / "wide.png";
    ASSERT_TRUE(files().writeAtomically(file, *encodePng(photo(900, 600))));
    // The key comes right after the editor is asked to go, before the next frame, while the stage still turns upright.
    Object ear;
    int pressed = 0;
    // Hears the request to leave and posts the key press, so it runs after the notification has
    // been handled, not within it. Going through `ear.pending` ties the callback to `ear`, which
    // lives on this test's stack.
    ear.listen(facade(), context::EDITOR_TO_GALLERY.event, [&] {
        loop().post(ear.pending([&] {
            ++pressed;
            driver().back();
        }));
    });
    const auto leaveBy = [&](const char* button) {
        SCOPED_TRACE(button);
        driver().tap("TAKE A SHOT");
        driver().pick(file);
        driver().tap(test::Target::image("gallery/open-blank"));
        driver().tap("NEXT");
        driver().tap(button);
        // Only the tap on OK goes without settling, so that the posted key press finds the editor
        // still on its way out.
        driver().setAutoSettle(false);
        driver().tap("OK");
        driver().setAutoSettle(true);
        // Waits up to 100 times 100 ms, ten seconds, because saving takes time before the editor
        // asks to leave.
        for (int wait = 0; wait < 100 && !pressed; ++wait) driver().wait(std::chrono::milliseconds(100));
        driver().settle();
        // Exactly one press must have happened. The exchange also resets the counter, or the wait
        // in the second round would end at once.
        EXPECT_EQ(std::exchange(pressed, 0), 1);
        expectClosed();
        driver().absent(LEAVE_QUESTION);
        EXPECT_FALSE(ui::dialog().visible());
    };
    leaveBy("EXIT");
    driver().see("Choose a template style for your Meme...");
    // EXIT leads to the template chooser. One step back reaches the start screen, whose TAKE A
    // SHOT the second round needs.
    driver().back();
    leaveBy("SAVE");
    driver().see(test::Target::view("ZeVevuzPreviewView"));
}

TEST_F(EditorVisit, PanelCommandsActOnlyOnASelectionOfTheirKindAndRespectTheTemplatesLock) {
    open({.templateBytes = test::shippedTemplate("4004")});
    const auto store = facade().retrieveProxy<document::TemplateProxy>();
    std::shared_ptr<LayerItem> stamp, locked;
    // Looks for one layer that the template locks and one artwork layer that it leaves free. With
    // several of a kind, the last one found is used.
    for (const auto& item : order().items()) {
        if (item->stageLocked()) locked = item;
        if (!item->stageLocked() && std::dynamic_pointer_cast<document::ArtworkLayerModel>(item->layerModel())) {
            stamp = item;
        }
    }
    ASSERT_TRUE(stamp && locked);

    facade().sendNotification(LAYERS_SELECT_FROM_ORDER, stamp);
    const double scale = std::dynamic_pointer_cast<document::PlacedLayerModel>(stamp->layerModel())->placement.scaleX;
    facade().sendNotification(EDIT_STAMP_PANEL.flipX);
    // A mirror keeps the size and turns only the sign, so flipping is checked as an exact
    // negation.
    EXPECT_EQ(std::dynamic_pointer_cast<document::PlacedLayerModel>(stamp->layerModel())->placement.scaleX, -scale);
    facade().sendNotification(STAMP_ALPHA_PANEL_UPDATE, 0.35);
    EXPECT_EQ(stamp->layerModel()->alpha, 0.35);

    // Hidden, it is no longer selected, and its panel's commands change nothing.
    facade().sendNotification(LAYERS_VISIBLE_OFF, stamp);
    facade().sendNotification(STAMP_ALPHA_PANEL_UPDATE, 0.8);
    // The value of the earlier change stays, which shows that a command without a selection is
    // dropped and not applied to the last selected layer.
    EXPECT_EQ(stamp->layerModel()->alpha, 0.35);
    facade().sendNotification(EDIT_STAMP_PANEL.remove.value());
    driver().settle();
    driver().absent("Are you sure you want to delete this layer?");

    // Selecting a layer that the template locks does not make it removable: the command must not
    // even bring up the question.
    facade().sendNotification(LAYERS_SELECT_FROM_ORDER, locked);
    facade().sendNotification(EDIT_STAMP_PANEL.remove.value());
    driver().settle();
    driver().absent("Are you sure you want to delete this layer?");

    facade().sendNotification(LAYERS_VISIBLE_ON, stamp);
    facade().sendNotification(LAYERS_SELECT_FROM_ORDER, stamp);
    // Keeps the model alive past its deletion, as the lookups below still need a valid reference
    // to it once the document has let go.
    const auto model = stamp->layerModel();
    facade().sendNotification(EDIT_STAMP_PANEL.remove.value());
    driver().settle();
    driver().tap("Cancel");
    // Cancel leaves the layer in place and selected, so the same command can ask a second time.
    EXPECT_TRUE(order().getItemByLayerModel(*model));
    facade().sendNotification(EDIT_STAMP_PANEL.remove.value());
    driver().settle();
    driver().tap("OK");
    EXPECT_FALSE(order().getItemByLayerModel(*model));
    EXPECT_EQ(std::ranges::count(store->document()->layers, model), 0);
    EXPECT_FALSE(store->selectedModel());
    leave();
}

/// A view that asks for the mask photo's model, as a face import screen would.
class FaceAsker : public ui::View {
public:
    std::shared_ptr<ImportFaceModel> face() const { return model<ImportFaceModel>(); }
};

TEST_F(EditorVisit, AMaskChosenInTheStripShowsTheFacePanelWhoseFlipNeedsAPhoto) {
    // Selects the first mask in the strip and returns its model, or null when the template has
    // none. Callers assert on the result before they use it.
    const auto chooseMask = [this] {
        for (const auto& item : order().items()) {
            if (std::dynamic_pointer_cast<document::MaskLayerModel>(item->layerModel())) {
                facade().sendNotification(LAYERS_SELECT_FROM_ORDER, item);
                driver().settle();
                return std::dynamic_pointer_cast<document::MaskLayerModel>(item->layerModel());
            }
        }
        return std::shared_ptr<document::MaskLayerModel>{};
    };
    // Builds a new view for each question, so the answer shows the selection of that moment.
    const auto faceModel = [] {
        const auto asker = ui::make<FaceAsker>();
        asker->draw();
        asker->assignModel(InteractiveViewID::IMPORT_FACE);
        return asker->face();
    };

    // A photo that a mirror changes.
    EditorInputs inputs = templateWithPhoto(test::shippedTemplate("4001_p"));
    // The bright square is centred, from 200 to 600 of 800 pixels, so a mirror would change
    // nothing in the photo. The green stripe along the left edge makes the flip visible.
    inputs.userImage.fillRect({0, 0, 120, 600}, 0xFF40C040);
    open(inputs);
    driver().tap("NEXT");
    const auto mask = chooseMask();
    ASSERT_TRUE(mask);
    driver().see("PRESS AND HOLD THE IMAGE ON THE CANVAS TO EDIT");
    const auto model = faceModel();
    ASSERT_TRUE(model);
    EXPECT_EQ(model->count, 1);
    EXPECT_EQ(model->selected, mask->id);
    const BitmapData before = canvasPicture();
    const double scale = mask->placement.scaleX;
    driver().tap(test::Target::image("editor/flip-x-button"));
    EXPECT_EQ(mask->placement.scaleX, -scale);
    EXPECT_GT(differingPixels(canvasPicture(), before), 0);
    leave();

    // Without a photo, FLIP takes no touches.
    open({.templateBytes = test::shippedTemplate("4001_p")});
    const auto empty = chooseMask();
    ASSERT_TRUE(empty);
    const double emptyScale = empty->placement.scaleX;
    driver().tap(test::Target::image("editor/flip-x-button"));
    EXPECT_EQ(empty->placement.scaleX, emptyScale);
    store()->deselectModel();
    // With nothing selected the model reports -1, not the id of the last mask.
    EXPECT_EQ(faceModel()->selected, -1);
    leave();

    // Turned, the panel says how to place the photo in four lines, all within the narrow panel.
    open(templateWithPhoto(test::shippedTemplate("4001_l")));
    ASSERT_TRUE(context::Context::instance().isLandscape());
    driver().tap("NEXT");
    ASSERT_TRUE(chooseMask());
    const std::string hint = "DOUBLE-TAP MASK TO ADD IMAGE USE CORNER ANCHORS TO SIZE/ROTATE";
    driver().see(hint);
    const Rect host = facade().retrieveMediator<SecondaryMenuMediator>()->view().boundsIn(stage());
    const Rect text = driver().rectOf(hint);
    // Only the horizontal edges are compared, because the narrow width of the turned panel is what
    // the text could overflow.
    EXPECT_GE(text.x, host.x);
    EXPECT_LE(text.x + text.width, host.x + host.width);
    leave();
}

TEST_F(EditorVisit, LeavingTheCutoutDrawingInPanAndZoomEndsItFirst) {
    open(blankCanvas(1000, 1000));
    driver().tap(test::Target::image("editor/pan-zoom-button"));
    ASSERT_EQ(canvas().viewportMode(), canvas::Viewport::VIEWPORT_MODE_PAN_ZOOM);
    // Sent as a notification, without opening the cutout drawing itself. The command has to end
    // pan-and-zoom on its own account.
    facade().sendNotification(MainMenuView::SELECT, {MainMenuView::CANCEL_CUTOUT_DRAW});
    EXPECT_NE(canvas().viewportMode(), canvas::Viewport::VIEWPORT_MODE_PAN_ZOOM);
    // The bar is no longer dimmed for pan-and-zoom, so what comes next starts with its buttons in reach.
    facade().sendNotification(MainMenuMediator::SHOW_TYPE, {MainMenuView::TYPE_MAIN});
    driver().settle();
    const auto bar = facade().retrieveMediator<MainMenuMediator>();
    EXPECT_FALSE(bar->view().currentMenu()->onlyZoomToggled());
    EXPECT_TRUE(driver().canReach("SAVE"));
    leave();
}

TEST_F(EditorVisit, TheCutoutCropStepLiesUnderTheBarAndTheBackKeyClosesIt) {
    // 1001 gives the turned layout and 1000 the upright one, with the same steps in both.
    for (const int width : {1001, 1000}) {
        open(blankCanvas(width, 1000));
        ASSERT_EQ(menuType(), MainMenuView::TYPE_MAIN) << width;
        openCropStep(facade(), photo(1200, 900));
        driver().settle();
        // A turned bar has no room for titles.
        if (width == 1000) driver().see("CUTOUT CROP");
        driver().see("NEXT");
        driver().see("SELECT THE PORTION OF THE IMAGE YOU WANT TO USE");
        // The bar and the step do not overlap.
        const Rect bar = facade().retrieveMediator<MainMenuMediator>()->view().boundsIn(stage());
        const Rect step = facade().retrieveMediator<CropCommonMediator>()->view().boundsIn(stage());
        // The rectangles may touch along an edge, but must share no area.
        EXPECT_TRUE(bar.intersected(step).empty()) << width;
        driver().back();
        EXPECT_FALSE(facade().hasMediator(CropCommonMediator::NAME));
        driver().absent("SELECT THE PORTION OF THE IMAGE YOU WANT TO USE");
        // The crop step was opened directly and not from a menu, so the test brings the main menu
        // back itself. leave() needs its EXIT button.
        facade().sendNotification(MainMenuMediator::SHOW_TYPE, {MainMenuView::TYPE_MAIN});
        driver().settle();
        leave();
    }
}

TEST_F(EditorVisit, TheGalleryButtonTogglesTheOverlaysAndItsStampsTabOffersTheStamps) {
    open(blankCanvas(1000, 1000));
    const auto host = facade().retrieveMediator<SecondaryMenuMediator>();
    const auto galleryButton = test::Target::image("editor/gallery-button");
    // Each tap flips the state: shown, hidden, shown. The odd number leaves the gallery open for
    // the rest of the test.
    for (const bool shown : {true, false, true}) {
        driver().tap(galleryButton);
        EXPECT_EQ(host->view().visible(), shown);
    }
    ASSERT_TRUE(std::dynamic_pointer_cast<OverlaysPanel>(host->view().menuPanel().panel()));
    driver().see("STAMPS");
    driver().see("FRAMES");

    std::vector<std::string> chosen;
    Object ear;
    // Records ids as text, so that a failure prints which stamps were chosen and in what order.
    ear.listen(facade(), STAMPS_TAB_SELECT.event,
               [&](const StampChoice& choice) { chosen.push_back(std::to_string(choice.model->id())); });
    driver().tap("STAMPS");
    const Rect grid = driver().find<VerticalOverlaysList>()->boundsIn(stage());
    const double side = overlayTileSide(grid.width);
    // Half a tile in from the grid's corner is the centre of the first tile, which must report the
    // first stamp of the list.
    driver().tap(Point{grid.x + side / 2, grid.y + side / 2});
    const auto first = facade().retrieveProxy<catalog::StampListProxy>()->stamps().front();
    EXPECT_THAT(chosen, testing::ElementsAre(std::to_string(first->id())));
    leave();
}

TEST_F(EditorVisit, TheStampsGalleryIsOnePageThatNoSwipeMovesAndItsGridComesBackWhereItWasLeft) {
    open(blankCanvas(1000, 1000));
    driver().tap(test::Target::image("editor/gallery-button"));
    driver().tap("STAMPS");
    // Looks the grid up afresh, because changing tabs takes the old panel away. It answers null
    // while no stamps panel is up.
    const auto stampsGrid = [&] {
        const auto pager = driver().find<StampsPanel>();
        const auto tab = pager ? std::dynamic_pointer_cast<StampsTab>(pager->page()) : nullptr;
        return tab ? tab->grid() : nullptr;
    };
    auto grid = stampsGrid();
    ASSERT_TRUE(grid);
    EXPECT_EQ(grid->name(), "StampsTabList");
    ASSERT_FALSE(grid->pages().empty());
    // Captures `grid` by reference and needs a filled first page, which the assertion just above
    // guarantees.
    const auto firstTile = [&] { return grid->pages().front()->items().front()->displayObject()->boundsIn(stage()); };
    const Rect before = firstTile();

    const Rect area = grid->boundsIn(stage());
    // Mid-swipe: a pager of one page does not follow the finger.
    driver().press(Point{area.x + area.width * 0.8, area.y + 20});
    // Sweeps left from 80 to 10 percent of the width without lifting, far enough for a pager to
    // show movement if it followed the finger.
    for (const double to : {0.7, 0.5, 0.3, 0.1}) driver().move({area.x + area.width * to, area.y + 20});
    EXPECT_EQ(firstTile(), before);
    driver().release();
    driver().settle();

    ASSERT_TRUE(grid->isScrollable());
    ui::fixture::scrollBy(driver(), area.height / 2, area);
    const double fraction = grid->scrollPercent();
    EXPECT_GT(fraction, 0);
    driver().tap("FRAMES");
    // The old panel has to be gone; otherwise the position read later could be that of a grid that
    // was merely covered and never rebuilt.
    EXPECT_TRUE(driver().all<StampsPanel>().empty());
    driver().tap("STAMPS");
    grid = stampsGrid();
    ASSERT_TRUE(grid);
    EXPECT_DOUBLE_EQ(grid->scrollPercent(), fraction);
    // The remembered fraction alone could be right while the tiles stand at the top. A negative
    // offset shows that the list itself has moved.
    EXPECT_LT(grid->listY(), 0);
    leave();
}

TEST_F(EditorVisit, AnOpenStripEndsAboveTheBottomPanelSoTheFacePanelShowsWholeAndTakesTaps) {
    open(templateWithPhoto(test::shippedTemplate("4000")));
    driver().tap("NEXT");
    driver().tap(test::Target::image("editor/layer-button"));
    const auto strip = LayersPanelView::instance();
    ASSERT_TRUE(strip && strip->expanded());
    EXPECT_EQ(strip->boundsIn(stage()).bottom(), stage().stageHeight());

    // The mask is the bottom layer: the lowest row. Its thumbnail is at its left.
    std::vector<Point> rowOrigins;
    for (const auto& row : driver().all<LayerRenderer>()) rowOrigins.push_back(row->localToGlobal({0, 0}));
    ASSERT_FALSE(rowOrigins.empty());
    // Compares the rows by their y alone. The largest y is the lowest row on the screen, and so
    // the bottom layer.
    const Point lowest = std::ranges::max(rowOrigins, {}, &Point::y);
    driver().tap(lowest + Point{dp(20), dp(20)});
    ASSERT_EQ(driver().all<FacePanel>().size(), 1u);
    EXPECT_TRUE(strip->expanded());

    const double hostTop = facade().retrieveMediator<SecondaryMenuMediator>()->view().localToGlobal({0, 0}).y;
    // Takes the panel's area from its top down to the bottom of the stage and over the full width,
    // whatever size its contents report.
    const Rect host{0, hostTop, double(stage().stageWidth()), stage().stageHeight() - hostTop};
    EXPECT_LE(strip->boundsIn(stage()).bottom(), host.y);
    EXPECT_TRUE(strip->helpButton()->boundsIn(stage()).intersected(host).empty());
    const auto flip = test::Target::image("editor/flip-x-button");
    EXPECT_TRUE(driver().canReach(flip));
    int flips = 0;
    Object ear;
    // Counts the panel's own event, so the check is that the tap reached the button and fired
    // exactly once.
    ear.listen(facade(), FacePanel::FLIP_X.event, [&] { ++flips; });
    driver().tap(flip);
    EXPECT_EQ(flips, 1);

    // Without a panel the strip reaches the bottom again.
    facade().sendNotification(SecondaryMenuMediator::HIDE);
    driver().settle();
    EXPECT_EQ(strip->boundsIn(stage()).bottom(), stage().stageHeight());
    leave();
}

TEST_F(EditorVisit, TheOverlaysSlideInAndOutWholeFrameByFrame) {
    open(blankCanvas(1000, 1000));
    const auto& host = facade().retrieveMediator<SecondaryMenuMediator>()->view();
    const auto galleryButton = test::Target::image("editor/gallery-button");
    driver().setAutoSettle(false);
    for (const bool opening : {true, false, true}) {
        SCOPED_TRACE(opening ? "opening" : "closing");
        // Pressing and releasing without settling leaves the slide just begun, so the loop below
        // can look at it one frame at a time.
        driver().press(galleryButton);
        driver().release();
        std::optional<double> last;
        for (int frame = 0; frame < 40; ++frame) {
            driver().wait(FRAME_PERIOD);
            // Hidden frames before the slide in or after the slide out have no position worth
            // comparing.
            if (!host.visible()) continue;
            // The gallery goes with the host, never ahead of it.
            const auto panel = host.menuPanel().panel();
            EXPECT_TRUE(panel && panel->visible()) << frame;
            if (last) {
                // Opening moves up and closing moves down. Equal positions are allowed, so a
                // resting frame passes but a step backwards does not.
                EXPECT_TRUE(opening ? host.y() <= *last : host.y() >= *last) << frame;
            }
            last = host.y();
        }
        EXPECT_EQ(host.visible(), opening);
    }
    driver().setAutoSettle(true);
    driver().settle();
    leave();
}

struct Failure {
    const char* name;
    // A function, so the package is built when its case runs, and anew for each of the two ways
    // out.
    std::function<Bytes()> package;
    std::string message;
};

TEST_F(EditorVisit, AFailedPackageSaysWhyAndCloseOrTheBackKeyLeaves) {
    using context::EditorErrorMessage;
    const std::vector<Failure> failures{
        {"not a zip", [] { return toBytes("not a zip at all"); }, EditorErrorMessage::BACKGROUND_LOAD},
        {"a missing background",
         [] { return test::withEntry(test::shippedTemplate("4000"), "backgrounds/01.png", std::nullopt); },
         EditorErrorMessage::BACKGROUND_LOAD},
        {"a failing layer",
         [] {
             // Points one stamp at an id that cannot be loaded. The package opens and its
             // background is good, so the failure comes from a layer and has its own message.
             return test::withTheme("4004", {{"<overlay_id>400402<", "<overlay_id>999999<"}});
         },
         EditorErrorMessage::STAMP_LOAD},
    };
    // Three failures and two ways out make six visits in one app, so each also shows that the one
    // before left the app able to open another.
    for (const bool byKey : {false, true}) {
        for (const Failure& failure : failures) {
            SCOPED_TRACE(std::string(failure.name) + (byKey ? ", back key" : ", Close"));
            open(templateWithPhoto(failure.package()));
            driver().see(failure.message);
            byKey ? driver().back() : driver().tap("Close");
            driver().absent(failure.message);
            expectClosed();
        }
    }
    // And a good one opens after them.
    open(templateWithPhoto(test::shippedTemplate("4000")));
    driver().see("POSITION YOUR IMAGE");
    leave();
}

TEST_F(EditorVisit, TwentyVisitsLeaveNothingBehind) {
    const auto visit = [this] {
        open(templateWithPhoto(test::shippedTemplate("4004")));
        driver().tap("NEXT");
        leave();
        driver().settle();
    };
    // The first visit comes before the counts are taken, so whatever is created once and then kept
    // does not look like a leak. The loop below adds nineteen more.
    visit();
    const auto objects = Object::liveCount();
    const auto callbacks = Object::liveCallbackCount();
    const auto bitmaps = BitmapData::liveCount();
    const auto tweens = Tween::liveCount();
    for (int time = 1; time < 20; ++time) visit();
    // Exact equality after nineteen visits: a single object, callback, bitmap or tween kept per
    // visit would show as a surplus of nineteen.
    EXPECT_EQ(Object::liveCount(), objects);
    EXPECT_EQ(Object::liveCallbackCount(), callbacks);
    EXPECT_EQ(BitmapData::liveCount(), bitmaps);
    EXPECT_EQ(Tween::liveCount(), tweens);
}

TEST_F(EditorVisit, LeavingDuringTheBuildCancelsItAndTakesTheLabel) {
    // At the first layer, with the others still to come.
    Object ear;
    bool labelShown = false;
    ear.listen(facade(), canvas::ViewportNotification::LAYER_ADDED.event, [&] {
        // At the first layer `labelShown` is still false, so the exchange stores whether the label
        // is up, returns false, and the request to leave goes out. Once it holds true, a later
        // layer returns here and does not ask again.
        if (std::exchange(labelShown, facade().hasMediator("BuildingZumboMediator"))) return;
        facade().sendNotification(context::EDITOR_TO_GALLERY, {});
    });
    // Comes back with the editor already gone, as the listener leaves from within the build. That
    // is why the closing checks follow directly, without leave().
    open(templateWithPhoto(test::shippedTemplate("4004")));
    EXPECT_TRUE(labelShown);
    expectClosed();
    driver().absent("building your zumbo...");
}

}  // namespace
}  // namespace varnelt::editor
