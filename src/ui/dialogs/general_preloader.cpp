/*
 * Shows and hides one spinner on a backdrop plate, which the runtime keeps between uses. Showing
 * and hiding are a pair: the first switches off touches for the whole stage, and only the second
 * switches them on again.
 */
#include "ui/dialogs/general_preloader.h"

#include "context/context.h"
#include "context/resources/resources.h"
#include "platform/runtime.h"
#include "ui/dialogs/spinner.h"
#include "ui/layout/placement.h"

namespace varnelt::ui {
namespace {

struct Preloader {
    Preloader() {
        const BitmapData background = context::Resources::instance().getBitmapData("general-preloader-bgr");
        plate->addChild(std::make_shared<Bitmap>(background));
        // Half the backdrop's size is the right place because the spinner is positioned by its
        // centre. Both members exist by now, as their initialisers run before the constructor's
        // body.
        plate->addChild(spinner)->setPosition(halve(background.width()), halve(background.height()));
    }

    std::shared_ptr<Sprite> plate = std::make_shared<Sprite>();
    std::shared_ptr<Spinner> spinner = std::make_shared<Spinner>("general-preloader", Spinner::Direction::Clockwise);
};

}  // namespace

void GeneralPreloader::show() {
    const Preloader& preloader = runtime().instanceOf<Preloader>();
    stage().setTouchChildren(false);
    // Centred anew at each showing, so a stage resized in between is taken into account.
    centerIn(*preloader.plate, stage().stageWidth(), stage().stageHeight());
    context::Context::instance().overlay().addChild(preloader.plate);
    preloader.spinner->start();
}

void GeneralPreloader::hide() {
    const Preloader& preloader = runtime().instanceOf<Preloader>();
    stage().setTouchChildren(true);
    preloader.spinner->stop();
    preloader.plate->removeFromParent();
}

}  // namespace varnelt::ui
