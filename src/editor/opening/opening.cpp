#include "editor/opening/opening.h"

#include <new>

#include "canvas/events/canvas_notifications.h"
#include "canvas/layers/background_layer.h"
#include "canvas/layers/layer.h"
#include "catalog/asset_manager_proxy.h"
#include "catalog/content/saved_pictures.h"
#include "catalog/lists/list_proxies.h"
#include "context/analytics.h"
#include "context/context.h"
#include "context/errors.h"
#include "context/notifications.h"
#include "context/stores/session_storage.h"
#include "context/stores/static_vars.h"
#include "document/crop_view_proxy.h"
#include "document/editor_proxy.h"
#include "document/layers/mask_layer_model.h"
#include "document/notifications.h"
#include "document/template_loader_proxy.h"
#include "document/template_proxy.h"
#include "editor/canvas/viewport_mediator.h"
#include "editor/editor_view.h"
#include "editor/help/context_help.h"
#include "editor/layers/layer_order.h"
#include "editor/layers/layers_panel.h"
#include "editor/menu/main_menu_mediator.h"
#include "editor/opening/package_trial.h"
#include "editor/panels/secondary_menu_mediator.h"
#include "editor/view_models/view_model_map.h"
#include "platform/core/trace.h"
#include "platform/runtime.h"
#include "platform/time/event_loop.h"
#include "ui/dialogs/dialogs.h"
#include "ui/dialogs/general_preloader.h"
#include "ui/layers/root_layers.h"

namespace varnelt::editor {
namespace {

using document::EditorProxy;
using document::TemplateLoaderProxy;
using document::TemplateProxy;
using LayerOrderProxy = LayerOrderProxyOf<canvas::Layer>;

/// dp of the progress label's text.
constexpr double BUILDING_LABEL_SIZE = 30;

/// The keys under which the editor's grids keep their scroll positions, forgotten when it closes.
constexpr std::array GRID_KEYS{"StampsTabList", "FramesTabList", "CutoutsPanelList", "CalloutssPanelList"};

/// Puts the editor's root on the root layer and the canvas in it; registering the canvas starts the background.
void createEditorRoot(mvc::Facade& facade, bool visible) {
    const auto store = facade.retrieveProxy<TemplateProxy>();
    const auto root = ui::make<EditorView>();
    ui::rootLayer().addChild(root);
    facade.registerMediator(std::make_shared<EditorMediator>(root));
    facade.registerMediator(std::make_shared<ViewportMediator>(
        std::make_shared<canvas::Viewport>(*root, store->document(), MainMenuView::menuHeight())));
    // The background may have failed inside the registration, and the editor closed with it.
    if (!facade.hasMediator(EditorMediator::NAME)) return;
    facade.registerMediator(std::make_shared<CanvasHelpMediator>(*root));
    root->draw();
    root->added();
    root->setVisible(visible);
}

/// A step of the opening. Memory that runs out in it, or in the work that it left pending, refuses the picture as one
/// past the bounds is refused: the build's error says so, and its Close leaves the editor.
class OpeningStep : public mvc::Command {
protected:
    OpeningStep() {
        scope().whenMemoryRunsOut([this] { refuse(); });
    }

    template <class Step>
    void refusingWhereMemoryRunsOut(Step step) {
        try {
            step();
        } catch (const std::bad_alloc&) {
            refuse();
        }
    }

private:
    void refuse() {
        trace("Editor: memory ran out opening the picture");
        sendNotification(document::TEMPLATE_ERROR_BUILD, {context::EditorErrorMessage::TOO_LARGE});
    }
};

/// What the loading box says while a package is tried, and what the user reads when no trial could be made.
constexpr std::string_view TRIAL_TEXT = "Checking the template...";
constexpr std::string_view NOT_TRIED_TEXT = "This template could not be checked, so it was not opened.";

/// Stores the inputs and starts the rest of the chain.
class InitEditorCommand : public OpeningStep {
public:
    void execute(const document::EditorInputs& inputs) {
        refusingWhereMemoryRunsOut([&] { open(inputs); });
    }

private:
    void open(const document::EditorInputs& inputs) {
        const auto& source = context::StaticVars::instance();
        const int id = source.templateImageId;
        context::TA::event("editor init image type",
                           id > 0 ? source.templateImageType + " id:" + std::to_string(id) : source.templateImageType);
        // A second opening while one is under way would find the first's proxies.
        if (facade().hasProxy(EditorProxy::NAME)) return;
        facade().registerProxy(std::make_shared<EditorProxy>(inputs));
        sendNotification(context::RUN_EDITOR);
    }
};

/// Registers the editor's proxies and builders, and opens the package or builds from the picture.
class RunEditorCommand : public OpeningStep {
public:
    void execute() {
        refusingWhereMemoryRunsOut([this] { run(); });
    }

private:
    void run() {
        const auto editor = proxy<EditorProxy>();
        if (!editor) return;
        ui::GeneralPreloader::show();
        ViewModelMap::instance().open();
        mvc::Facade& bus = facade();
        catalog::registerListProxies(bus, [&bus] {
            const auto store = bus.retrieveProxy<TemplateProxy>();
            return store && store->document() && store->document()->animated();
        });
        bus.registerProxy(std::make_shared<QuickTipsProxy>());
        bus.registerProxy(std::make_shared<document::CropViewProxy>());
        bus.registerProxy(std::make_shared<TemplateLoaderProxy>());
        bus.registerProxy(std::make_shared<TemplateProxy>());
        bus.registerProxy(std::make_shared<LayerOrderProxy>());
        if (editor->templateBytes && editor->fromOutside) return tryFirst(*editor->templateBytes);
        // What the opening makes, here and in all that it starts, is charged to the picture.
        const Charging charging(proxy<TemplateProxy>()->account());

        if (editor->templateBytes) return proxy<TemplateLoaderProxy>()->loadBytes(*editor->templateBytes);
        if (editor->background || editor->backgroundBD) return buildFromBackground(*editor);
        // Nothing to open: the user is told so, and the editor closes as after any failed build.
        sendNotification(document::TEMPLATE_ERROR_BUILD, {context::EditorErrorMessage::BACKGROUND_LOAD});
    }

    /// The package opens only once a trial in a process of its own has opened it. Meanwhile the loading box shows, and
    /// its Cancel (or the back key) ends the trial and goes back, keeping nothing.
    void tryFirst(const Bytes& package) {
        ui::GeneralPreloader::hide();
        ui::loadingBox().show(std::string(TRIAL_TEXT), {"Cancel"});
        listen(ui::loadingBox(), ui::ModalDialogEvent::BUTTON_CLICK, [this](const std::string&) { cancelTrial(); });
        const auto assets = proxy<catalog::AssetManagerProxy>();
        trial_ = std::make_shared<PackageTrial>();
        runtime().instanceOf<TrialUnderWay>().trial = trial_;
        trial_->start(package, assets ? assets->assetManager().connectionUGC() : nullptr,
                      pending([this](const TrialOutcome& outcome) { tried(outcome); }));
    }

    void endTrial() {
        unlisten(ui::loadingBox());
        ui::loadingBox().hide();
        if (trial_) trial_->cancel();
        trial_.reset();
    }

    void cancelTrial() {
        trace("Editor: the package's trial was cancelled");
        endTrial();
        sendNotification(context::EDITOR_TO_GALLERY, {});
    }

    void tried(const TrialOutcome& outcome) {
        endTrial();
        const auto editor = proxy<EditorProxy>();
        if (!editor || !editor->templateBytes) return;
        switch (outcome.kind) {
            case TrialOutcome::Kind::Opens: break;
            case TrialOutcome::Kind::Refused:
                return sendNotification(document::TEMPLATE_ERROR_BUILD, {context::EditorErrorMessage::TOO_LARGE});
            case TrialOutcome::Kind::NotTried:
                return sendNotification(document::TEMPLATE_ERROR_BUILD, {std::string(NOT_TRIED_TEXT)});
        }
        refusingWhereMemoryRunsOut([&] {
            ui::GeneralPreloader::show();
            const Charging charging(proxy<TemplateProxy>()->account());
            proxy<TemplateLoaderProxy>()->loadBytes(*editor->templateBytes);
        });
    }

    std::shared_ptr<PackageTrial> trial_;

    void buildFromBackground(const EditorProxy& editor) {
        ui::GeneralPreloader::hide();
        // A saved animation that is edited again lays its frames out as it recorded them.
        std::optional<document::FrameSheet> sheet;
        if (const auto& saved = editor.zeVevuz; saved && saved->animated()) {
            sheet = document::FrameSheet{.frameWidth = saved->frameWidth(),
                                         .frameHeight = saved->frameHeight(),
                                         .framerate = double(saved->framerate()),
                                         .frames = saved->frames()};
        }
        const auto store = proxy<TemplateProxy>();
        if (editor.background) {
            store->buildFromBackground(*editor.background, sheet);
        } else {
            store->buildFromBackgroundBD(editor.backgroundBD, sheet);
        }
        createEditorRoot(facade(), true);
    }
};

/// The package is open: its background model, its assets for the lists, and the hidden editor with the canvas.
class TemplateLoadCompleteCommand : public OpeningStep {
public:
    void execute() {
        refusingWhereMemoryRunsOut([this] { run(); });
    }

private:
    void run() {
        ui::GeneralPreloader::hide();
        const auto loader = proxy<TemplateLoaderProxy>();
        const auto store = proxy<TemplateProxy>();
        if (!loader || !store || !loader->getTemplateXML()) return;
        store->buildBackground(loader->getTemplateXML());
        loader->loadTemplateAssets();
        createEditorRoot(facade(), false);
    }
};

/// The background is in: the output size, the turn to landscape for a wide picture, the layer build and the frame.
class TemplateBackgroundCompleteCommand : public OpeningStep {
public:
    void execute() {
        refusingWhereMemoryRunsOut([this] { run(); });
    }

private:
    void run() {
        const auto store = proxy<TemplateProxy>();
        const auto canvas = mediator<ViewportMediator>();
        const auto editorMediator = mediator<EditorMediator>();
        if (!store || !store->document() || !canvas || !editorMediator) return;
        belongsTo(editorMediator->scope());

        const auto crop = store->document()->cropLayerModel();
        const auto background = canvas->viewport().backgroundLayer();
        if (!crop->fromXML) crop->chooseOutputSize({background->realWidth(), background->realHeight()});
        if (crop->imageWidth <= crop->imageHeight) {
            context::TA::event("editor orientation", "portrait");
            return build();
        }
        context::TA::event("editor orientation", "landscape");
        context::Context::instance().setOrientation(Orientation::Landscape);
        turn_.start(scope(), pending([this] {
                        mediator<EditorMediator>()->view().changeOrientation();
                        if (const auto backdrop = mediator<ui::BackgroundMediator>())
                            backdrop->view().changeOrientation();
                        sendNotification(canvas::ViewportMediatorNotification::ORIENTATION_CHANGE);
                        build();
                    }));
    }

    void build() {
        const auto store = proxy<TemplateProxy>();
        const auto editor = proxy<EditorProxy>();
        EditorView& root = mediator<EditorMediator>()->view();
        mediator<ViewportMediator>()->viewport().createCrop();

        const bool layout = store->document()->hasLayout;
        if (layout) {
            showProgressLabel();
            // The build ends on a later turn, after the frame below exists.
            store->build(proxy<TemplateLoaderProxy>()->getTemplateXML());
        } else {
            store->opened();
            root.setVisible(true);
        }

        const bool landscape = context::Context::instance().isLandscape();
        const auto host = root.addView(ui::make<SecondaryMenuView>());
        facade().registerMediator(std::make_shared<SecondaryMenuMediator>(host));
        const auto strip = ui::make<LayersPanelView>();
        if (landscape) root.addView(strip);
        facade().registerMediator(std::make_shared<LayersPanelMediator>(strip));
        const auto bar = root.addView(ui::make<MainMenuView>());
        facade().registerMediator(std::make_shared<MainMenuMediator>(bar));
        if (!landscape) root.addView(strip);

        // With no build to end it, nothing else would show a menu.
        if (!layout || !editor->userBitmap) sendNotification(MainMenuMediator::SHOW_TYPE, {MainMenuView::TYPE_MAIN});
    }

    void showProgressLabel() {
        const auto label = ui::make<ui::TextView>(
            "building your zumbo...", ui::TextStyle{.size = std::trunc(dp(BUILDING_LABEL_SIZE)), .bold = true});
        ui::rootLayer().addChild(label);
        facade().registerMediator(std::make_shared<BuildingZumboMediator>(label));
        label->draw();
        const auto& context = context::Context::instance();
        label->setX(int(context.stageWidth() - label->getWidth()) >> 1);
        label->setY(int(context.stageHeight() - label->getHeight()) >> 1);
    }

    StageTurn turn_;
};

/// The last layer is on the canvas: the editor shows, positioning the photo when one came with the template.
class TemplateBuildCompleteCommand : public OpeningStep {
public:
    void execute() {
        refusingWhereMemoryRunsOut([this] { run(); });
    }

private:
    void run() {
        facade().removeMediator(BuildingZumboMediator::NAME);
        const auto editorMediator = mediator<EditorMediator>();
        const auto canvas = mediator<ViewportMediator>();
        const auto store = proxy<TemplateProxy>();
        const auto editor = proxy<EditorProxy>();
        if (!editorMediator || !canvas || !store || !editor) return;
        store->opened();
        editorMediator->view().setVisible(true);
        // A text is selected as it comes onto the canvas, also while the layers are built, and no panel goes with
        // that selection: the editor opens with nothing selected, so that a tap on the text brings its panel.
        sendNotification(canvas::CanvasNotification::DESELECT);
        const auto strip = LayersPanelView::instance();
        if (editor->userBitmap) {
            store->selectMask(0);
            if (strip) strip->setVisible(false);
            std::vector<std::shared_ptr<document::LayerModel>> only;
            if (const auto mask = store->selected<document::MaskLayerModel>()) only.push_back(mask);
            canvas->viewport().enableOnlyMask(only, false);
            return sendNotification(MainMenuMediator::SHOW_TYPE, {MainMenuView::TYPE_POSITION_MASK});
        }
        canvas->viewport().enableAll();
        if (strip) strip->setVisible(true);
        sendNotification(MainMenuMediator::SHOW_TYPE, {MainMenuView::TYPE_MAIN});
    }
};

/// The package, its background or a layer failed: the user reads why, and Close, or the back key, leaves the editor.
class ErrorBuildTemplateCommand : public mvc::Command {
public:
    void execute(const document::EditorErrorEvent& error) {
        // Nothing of the refused picture's is made any more, and leaving it is no part of it.
        const Charging uncharged(nullptr);
        ui::GeneralPreloader::hide();
        facade().removeMediator(BuildingZumboMediator::NAME);
        ui::dialog().ask(error.message, {"Close"},
                         pending([this](const std::string&) { sendNotification(context::EDITOR_TO_GALLERY, {}); }));
    }
};

}  // namespace

QuickTipsModel::QuickTipsModel()
    : tips{{CROP,
            "Tap the lock to free the aspect ratio.\nTap the orientation icon to turn the crop.\n"
            "Tap the resolution to edit it."},
           {CUTOUT, "Erase and paint to fix the outline."},
           {TEXT,
            "Try the presets.\nA light shadow makes a glow.\nTap the bar to add a gradient point.\n"
            "Drag a point away from the bar to remove it."},
           {STAMPS, "New stamp sets come out every month.\nThe layer bar brings a buried stamp forward."},
           {STAMPS_GALLERY, "Tap a placed stamp for its shadow.\nTap it in the layer bar to select it."},
           {FRAMES, "New frame sets come out every month."},
           {FRAMES_GALLERY, "Tap the frame in the layer bar for its opacity."}} {}

void registerOpening(mvc::Facade& facade) {
    facade.registerCommand<InitEditorCommand>(document::INIT_EDITOR);
    facade.registerCommand<RunEditorCommand>(context::RUN_EDITOR);
    facade.registerCommand<TemplateLoadCompleteCommand>(document::TEMPLATE_LOAD_COMPLETE);
    facade.registerCommand<TemplateBackgroundCompleteCommand>(canvas::ViewportNotification::BACKGROUND_COMPLETE);
    facade.registerCommand<TemplateBuildCompleteCommand>(document::TEMPLATE_BUILD_COMPLETE);
    facade.registerCommand<ErrorBuildTemplateCommand>(document::TEMPLATE_ERROR_BUILD);
}

void removeEditor(mvc::Facade& facade) {
    for (const std::string_view name :
         {EditorMediator::NAME, ViewportMediator::NAME, std::string_view("TextInputMediator"), MainMenuMediator::NAME,
          SecondaryMenuMediator::NAME, LayersPanelMediator::NAME, CanvasHelpMediator::NAME,
          BuildingZumboMediator::NAME}) {
        facade.removeMediator(name);
    }
    facade.removeProxy(EditorProxy::NAME);
    facade.removeProxy(TemplateProxy::NAME);
    facade.removeProxy(TemplateLoaderProxy::NAME);
    catalog::removeListProxies(facade);
    facade.removeProxy(LayerOrderProxy::NAME);
    facade.removeProxy(document::CropViewProxy::NAME);
    facade.removeProxy(QuickTipsProxy::NAME);
    ViewModelMap::instance().destroy();
    for (const char* key : GRID_KEYS) context::Context::instance().sessionStorage().remove(key);
}

}  // namespace varnelt::editor
