/*
 * Builds the app's two sibling layers and hands each view to a mediator registered with the
 * facade. rootLayer later finds the root layer through that registry, so buildRootLayers has to
 * run first.
 */
#include "ui/layers/root_layers.h"

#include "ui/dialogs/dialogs.h"

namespace varnelt::ui {

void buildRootLayers(Sprite& mainRoot) {
    context::Context& context = context::Context::instance();
    mvc::Facade& facade = context.facade();

    const auto root = mainRoot.addChild(std::make_shared<Sprite>());
    facade.registerMediator(std::make_shared<ApplicationMediator>(root));

    const auto background = root->addChild(make<BackgroundView>());
    background->draw();
    facade.registerMediator(std::make_shared<BackgroundMediator>(background));

    // Added after the root layer, so that it is drawn above it; by the same order the dialog
    // covers the loading box.
    const auto overlay = mainRoot.addChild(std::make_shared<Sprite>());
    context.setOverlay(overlay);
    facade.registerMediator(std::make_shared<OverlayMediator>(overlay));
    facade.registerMediator(
        std::make_shared<ModalLoadingMediator>(overlay->addChild(std::make_shared<ModalLoadingView>())));
    facade.registerMediator(
        std::make_shared<ModalDialogMediator>(overlay->addChild(std::make_shared<ModalDialogView>())));
}

Sprite& rootLayer() {
    return context::Context::instance().facade().retrieveMediator<ApplicationMediator>()->view();
}

}  // namespace varnelt::ui
