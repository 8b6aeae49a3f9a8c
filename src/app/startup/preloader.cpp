/*
 * Shows the splash picture on the stage and fits it again whenever the stage is resized. The
 * sprite carries a fixed name, by which dismiss() finds it without holding a pointer.
 */
#include "app/startup/preloader.h"

#include <algorithm>

#include "platform/display/stage.h"
#include "platform/host/device.h"
#include "platform/image/codecs.h"
#include "platform/storage/file_system.h"
#include "ui/layout/placement.h"

namespace varnelt::app {
namespace {

constexpr const char* NAME = "splash";

}  // namespace

Preloader::Preloader() {
    setName(NAME);
    BitmapData picture = decodeImage(files().read(folders().app / "splash.png").orEmpty()).orEmpty();
    // Without a picture no resize listener is set, so fit() never meets a null splash_.
    if (!picture) return;
    picture.setName(NAME);
    splash_ = addChild(std::make_shared<Bitmap>(picture, true));
    listen(stage(), Stage::RESIZE, [this] { fit(); });
    fit();
}

void Preloader::dismiss() {
    if (const auto preloader = stage().childByName(NAME)) preloader->removeFromParent();
}

void Preloader::fit() {
    const Size picture = splash_->bitmapData().size();
    // The larger ratio covers both sides: 1000x500 on an 800x600 stage gives 0.8 and 1.2, so
    // 1200x600 is shown.
    splash_->setScale(std::max(stage().stageWidth() / picture.width, stage().stageHeight() / picture.height));
    ui::centerIn(*splash_, stage().stageWidth(), stage().stageHeight());
}

}  // namespace varnelt::app
