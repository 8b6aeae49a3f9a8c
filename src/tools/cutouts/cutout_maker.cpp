/*
 * Leads the user from choosing a photo to a new cutout on the picture. The first command clears
 * the editor and opens the source screen, whose buttons send one notification each; a photo
 * command answers with a picture and opens the crop step. DONE of the draw step then asks, makes
 * the bitmap, stores it and adds a layer for it. The document gets that layer before the canvas
 * does, and a failure before this point leaves the draw step open. The screen's size and its
 * placement are worked out separately and must agree on the orientation.
 */
#include "tools/cutouts/cutout_maker.h"

#include <algorithm>
#include <array>

#include "canvas/canvas/canvas.h"
#include "canvas/events/canvas_notifications.h"
#include "canvas/layers/cutout_layer.h"
#include "canvas/viewport/viewport.h"
#include "context/analytics.h"
#include "context/context.h"
#include "context/drawing/draw.h"
#include "document/layers/stamp_layer_model.h"
#include "document/template_proxy.h"
#include "editor/canvas/viewport_mediator.h"
#include "editor/crop/crop_step.h"
#include "editor/editor_view.h"
#include "editor/help/context_help.h"
#include "editor/layers/layers_panel.h"
#include "editor/menu/main_menu_mediator.h"
#include "editor/menu/menu_type.h"
#include "editor/panels/secondary_menu_mediator.h"
#include "editor/routing/select_menu.h"
#include "platform/core/arithmetic.h"
#include "platform/core/trace.h"
#include "platform/display/stage.h"
#include "platform/host/device.h"
#include "platform/time/event_loop.h"
#include "tools/common/editor_command.h"
#include "tools/cutouts/cutout_steps.h"
#include "tools/cutouts/cutout_store.h"
#include "ui/buttons/simple_image_button.h"
#include "ui/buttons/source_button.h"
#include "ui/dialogs/device_photo.h"
#include "ui/dialogs/dialogs.h"
#include "ui/dialogs/error_display.h"
#include "ui/view/image_view.h"
#include "ui/view/text_view.h"

namespace varnelt::tools {
namespace {

using canvas::CanvasNotification;
using editor::CanvasHelpMediator;
using editor::MainMenuMediator;
using editor::MainMenuView;
using editor::MenuPanelView;
using editor::SecondaryMenuMediator;

// The source screen, in dp.
constexpr double GRID = 422;
// Used in portrait; in landscape the grid is centred from top to bottom instead.
constexpr double GRID_TOP = 150;
constexpr double CAPTION_SIZE = 28;
constexpr Color CAPTION_GREY = 0x808080;
constexpr double CAPTION_GAP = 20;
constexpr double HELP_MARGIN = 10;

constexpr std::string_view IMPORT_QUESTION = "Import the object now";
constexpr std::string_view NOTHING_LEFT = "Nothing is left of this cutout. Restore some of it, and tap DONE again.";

/// What each source button sends, and how it is counted.
struct Source {
    ui::PhotoSource source;
    // A reference, so it must name an object that lives as long as the table, as the constants
    // below do.
    const mvc::Notification<>& notification;
    std::string_view analytics;
};
// The order is the place on the grid: camera top left, library top right, Instagram bottom left,
// Facebook bottom right.
const std::array<Source, 4> SOURCES{{
    {ui::PhotoSource::CAMERA, CUTOUT_SOURCE_CAMERA, "source camera"},
    {ui::PhotoSource::LIBRARY, CUTOUT_SOURCE_BROWSE_GALLERY, "source gallery"},
    {ui::PhotoSource::INSTAGRAM, CUTOUT_SOURCE_INSTAGRAM, "source instagram"},
    {ui::PhotoSource::FACEBOOK, CUTOUT_SOURCE_FACEBOOK, "source facebook"},
}};

// Runs both for a new cutout and on the way back from the crop step, so it builds a fresh screen
// and mediator each time. Without an editor it does nothing.
void openSourceScreen(mvc::Facade& facade) {
    const auto editor = facade.retrieveMediator<editor::EditorMediator>();
    if (!editor) return;
    const auto screen = editor->view().addView(ui::make<CutoutSourceView>());
    facade.registerMediator(std::make_shared<CutoutSourceMediator>(screen));
}

// Hides the help, the bottom panel, the canvas and the layers before the user picks a photo; the
// source screen goes over the space below the menu bar.
class CutoutNewCommand : public mvc::Command {
public:
    void execute() {
        context::TA::event("cutout", "new cutout");
        sendNotification(CanvasHelpMediator::HIDE);
        sendNotification(SecondaryMenuMediator::HIDE);
        sendNotification(MainMenuMediator::SHOW_TYPE, {MainMenuView::TYPE_CUTOUT_CREATE_NEW});
        showEditorCanvas(facade(), false);
        openSourceScreen(facade());
        sendNotification(editor::LayersPanelMediator::HIDE);
        if (const auto strip = editor::LayersPanelView::instance()) strip->setVisible(false);
    }
};

/// A photo of the device for the crop step. One that arrives after the editor has closed is dropped.
class CutoutPhotoCommand : public editor::EditorPhotoCommand {
protected:
    CutoutPhotoCommand(ui::DeviceSource source, std::string_view analytics)
        : EditorPhotoCommand(source), analytics_(analytics) {}

private:
    // The loading box goes before the crop step opens, so that it does not cover it. The analytics
    // event is counted here, once a picture has been decoded, so a cancelled choice counts only as
    // a tap on its button.
    void decoded(const BitmapData& picture, const std::string&) override {
        if (!analytics_.empty()) context::TA::event("import cutout source", analytics_);
        ui::loadingBox().hide();
        editor::openCropStep(facade(), picture);
    }

    // Only a view of the text: the subclasses pass literals, which outlive the command.
    std::string_view analytics_;
};

// Commands are registered by type, so each source has its own small struct that fixes the
// constructor's arguments and starts the common flow.
struct CutoutImportCameraCommand : CutoutPhotoCommand {
    CutoutImportCameraCommand() : CutoutPhotoCommand(ui::DeviceSource::Camera, "camera") {}
    void execute() { start(); }
};

struct CutoutBrowseMobileGalleryCommand : CutoutPhotoCommand {
    CutoutBrowseMobileGalleryCommand() : CutoutPhotoCommand(ui::DeviceSource::Library, "gallery") {}
    void execute() { start(); }
};

/// On a desktop: a file dialog, with no loading box and no analytics.
struct CutoutBrowseGalleryCommand : CutoutPhotoCommand {
    CutoutBrowseGalleryCommand() : CutoutPhotoCommand(ui::DeviceSource::FileDialog, "") {}
    void execute() { start(); }
};

/// DONE of the draw step: after a question, the drawn cutout becomes one of the user's and goes on the picture. A
/// cutout with nothing left, or one that cannot be stored, is not: the draw step stays, with every stroke.
class CutoutImportCommand : public mvc::Command {
public:
    void execute() {
        const auto store = proxy<document::TemplateProxy>();
        const auto cutout = currentCutout(facade());
        if (!store || !cutout) return;
        belongsTo(store->scope());
        // Held weakly while the question is open; if the canvas drops the layer meanwhile,
        // `import` finds null and stops.
        cutout_ = cutout;
        ui::dialog().ask(std::string(IMPORT_QUESTION), {"Cancel", "OK"}, pending([this](const std::string& button) {
                             if (button == "OK") import();
                         }));
    }

private:
    void import() {
        context::TA::event("cutout", "import");
        const auto cutout = cutout_.lock();
        if (!cutout) return;
        const auto picture = cutout->makeBitmap();
        // Null means that the strokes left nothing to store. Only the message is shown, and the
        // mode does not change, so the user can restore some of it.
        if (!picture) return ui::ErrorDisplay::showMisc(std::string(NOTHING_LEFT));
        ui::loadingBox().show("Saving");
        // The box stays up until `placed` runs, which hides it first, for a failure and a success
        // alike.
        storeCutout(*picture, std::to_string(loop().clock().epochMilliseconds()),
                    pending([this](Result<StoredCutout> stored) { placed(std::move(stored)); }));
    }

    void placed(Result<StoredCutout> stored) {
        ui::loadingBox().hide();
        if (!stored) {
            trace("Cutout: " + stored.error().message);
            return ui::ErrorDisplay::showSavingError(stored.error());
        }
        const auto layer = makeStoredCutoutLayer(*stored);
        const auto store = proxy<document::TemplateProxy>();
        if (!layer || !store || !store->document()) return;
        // The cutout is already stored by now, so a refusal here leaves out the layer but still
        // closes the step.
        if (!hasRoomFor(*store, *layer)) return handEditorBack(facade());
        // The document takes the layer first, then the canvas leaves the draw mode and adds it.
        // Selecting comes after ADD_CUTOUT, because the canvas has to know the layer by then.
        store->addLayer(layer);
        sendNotification(CanvasNotification::NORMAL_MODE);
        sendNotification(CanvasNotification::ADD_CUTOUT, {layer, true});
        sendNotification(CanvasNotification::SELECT_LAYER_BY_MODEL, layer);
        handEditorBack(facade());
    }

    std::weak_ptr<canvas::CutoutLayer> cutout_;
};

class CutoutCreateNewType final : public editor::MenuType {
public:
    using MenuType::MenuType;
};

class CutoutDrawType final : public editor::MenuType {
public:
    using MenuType::MenuType;
};

}  // namespace

// In landscape the screen is turned a quarter clockwise about its top left corner, so its width
// runs down the stage and its height runs to the left. With a stage width of 1000, a height of 600
// and a bar of 50, a screen of 950 by 600 put at (600, 50) covers 0 to 600 across and 50 to 1000
// down.
void placeOverEditor(ui::View& screen) {
    const double bar = MainMenuView::menuHeight();
    const auto& context = context::Context::instance();
    if (context.isLandscape()) {
        screen.setRotation(90);
        screen.setPosition(context.stageHeight(), bar);
    } else {
        screen.setRotation(0);
        screen.setPosition(0, bar);
    }
}

// The size before `placeOverEditor` turns the screen. The bar comes off the width in landscape, as
// the width is the side that runs away from the bar after the turn. The casts are there because
// braces do not allow an int to narrow to a double.
Size overEditorSize() {
    const double bar = MainMenuView::menuHeight();
    const auto& context = context::Context::instance();
    return context.isLandscape() ? Size{context.stageWidth() - bar, double(context.stageHeight())}
                                 : Size{double(context.stageWidth()), context.stageHeight() - bar};
}

CutoutSourceView::CutoutSourceView() : PanelView(overEditorSize().width, overEditorSize().height) {}

// Makes the children without placing them. `layOut` reads their sizes, so they must exist by the
// time `onAdded` runs.
void CutoutSourceView::onDraw(bool propagate) {
    setName("CutoutSourceView");
    container_ = addView(ui::make<ui::View>());
    const ui::TextStyle caption{.size = dp(CAPTION_SIZE), .color = CAPTION_GREY, .bold = false};
    label_ = container_->addView(ui::make<ui::TextView>("Image sources:", caption));
    for (const Source& source : SOURCES) {
        auto button = container_->addView(ui::make<ui::SourceButton>(source.source, int(dp(ui::SourceButton::SIZE))));
        // `source` refers to an element of the static table, not to a copy in the loop, so it is
        // still valid when the click comes.
        listen(*button, ui::InteractiveViewEvent::CLICK, [this, &source] {
            context::TA::event("cutout", source.analytics);
            sendNotification(source.notification);
        });
        sources_.push_back(button);
    }
    title_ = container_->addView(ui::make<ui::TextView>("MAKE A STAMP IN 3 EASY STEPS", caption));
    instructions_ = container_->addView(ui::make<ui::ImageView>("editor/cutout_instructions"));
    help_ = container_->addView(ui::make<ui::SimpleImageButton>("editor/help-icon", "editor/help-icon"));
    listen(*help_, ui::InteractiveViewEvent::CLICK, [this] { sendNotification(editor::CUTOUT_SOURCE_HELP_TAP); });
    PanelView::onDraw(propagate);
}

// The place and the layout are set here, while the size was fixed in the constructor.
void CutoutSourceView::onAdded() {
    PanelView::onAdded();
    placeOverEditor(*this);
    layOut();
}

void CutoutSourceView::layOut() {
    const double width = panelWidth();
    const double height = panelHeight();
    const double grid = dp(GRID);
    // Cut to whole pixels just as the buttons' size is in `onDraw`, so that the right and lower
    // buttons end at the grid's edge.
    const double side = int(dp(ui::SourceButton::SIZE));
    const bool landscape = context().isLandscape();
    // The width left over in landscape, shared out as three equal gaps: before the grid, between
    // the grid and the instructions, and after them.
    const double free = width - grid - instructions_->width();
    const double gridLeft = landscape ? toInt(free / 3) : halve(width - grid);
    const double gridTop = landscape ? halve(height - grid) : toInt(dp(GRID_TOP));
    for (std::size_t index = 0; index < sources_.size(); ++index) {
        // Even indexes go left and odd ones right; the first two are the upper row. Index 3 gets
        // `grid - side` both ways, the bottom right corner.
        const double column = index % 2 == 0 ? 0 : grid - side;
        const double row = index < 2 ? 0 : grid - side;
        sources_[index]->setPosition(gridLeft + column, gridTop + row);
    }
    label_->setPosition(gridLeft, gridTop - dp(CAPTION_GAP) - label_->height());
    if (landscape) {
        // Two gaps and the grid lie to the left. With a width of 1500, a grid of 422 and
        // instructions 478 wide, `free` is 600: the grid starts at 200, the instructions at 822,
        // and they end at 1300, which leaves 200.
        const double left = toInt(2 * free / 3 + grid);
        instructions_->setPosition(left, halve(height - instructions_->height()));
        title_->setPosition(left + halve(instructions_->width() - title_->width()),
                            toInt(instructions_->y() - dp(CAPTION_GAP) - title_->height()));
    } else {
        // The title, the gap and the instructions are centred as one block in the space under the
        // grid. With a height of 1200, a grid from 150 to 572 and a block of 428, 200 is left
        // over, so the title starts at 672.
        const double below = gridTop + grid;
        const double block = title_->height() + dp(CAPTION_GAP) + instructions_->height();
        const double top = below + halve(height - below - block);
        title_->setPosition(halve(width - title_->width()), top);
        instructions_->setPosition(halve(width - instructions_->width()),
                                   toInt(top + title_->height() + dp(CAPTION_GAP)));
    }
    help_->setPosition(toInt(width - help_->width() - dp(HELP_MARGIN)),
                       toInt(height - help_->height() - dp(HELP_MARGIN)));
}

void registerCutoutMaker(mvc::Facade& facade) {
    facade.registerCommand<CutoutNewCommand>(CUTOUTS_PANEL_NEW_CUTOUT);
    facade.registerCommand<CutoutImportCameraCommand>(CUTOUT_SOURCE_CAMERA);
    // One notification, two possible commands: the choice is made once, at registration, and the
    // source screen sends the same thing on either device.
    if (device().isDesktop()) {
        facade.registerCommand<CutoutBrowseGalleryCommand>(CUTOUT_SOURCE_BROWSE_GALLERY);
    } else {
        facade.registerCommand<CutoutBrowseMobileGalleryCommand>(CUTOUT_SOURCE_BROWSE_GALLERY);
    }
    facade.registerCommand<CutoutImportCommand>(CUTOUT_IMPORT_EXEC);

    auto& steps = editor::MenuSteps::instance();
    // The facade is looked up when the step runs; the lambda does not hold on to this function's
    // parameter.
    steps.offer(MainMenuView::BACK_CUTOUT_CROP, [] { openSourceScreen(context::Context::instance().facade()); });

    editor::offerMenuType<CutoutCreateNewType>(MainMenuView::TYPE_CUTOUT_CREATE_NEW,
                                               {.title = "CREATE CUTOUT",
                                                .first = {MainMenuView::CANCEL_CUTOUT_CREATE_NEW, ""},
                                                .endCell = 90,
                                                .endCellLandscape = 130});
    // The DONE step is named by IMPORT_CUTOUT_DRAW, while the import command listens to
    // CUTOUT_IMPORT_EXEC, so both names matter when either is changed.
    editor::offerMenuType<CutoutDrawType>(MainMenuView::TYPE_CUTOUT_DRAW,
                                          {.first = {MainMenuView::CANCEL_CUTOUT_DRAW, "CANCEL"},
                                           .second = editor::StepSpec{MainMenuView::IMPORT_CUTOUT_DRAW, "DONE"},
                                           .extraButtons = true,
                                           .onlyZoom = true});
}

}  // namespace varnelt::tools
