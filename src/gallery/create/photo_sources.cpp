/*
 * Takes the CREATE screen's photo and sample choices to the template chooser. A device photo goes
 * through `pick`, comes back in `decoded`, and travels on as pixels with an extension; a built-in
 * sample skips the picking and travels as a name and an id. Both roads write `templateImageType`
 * into the shared `StaticVars` before the chooser opens. `registerCreate` decides which command
 * answers which notification.
 */
#include <optional>

#include "context/analytics.h"
#include "context/stores/static_vars.h"
#include "gallery/choosers/select_template.h"
#include "gallery/create/home_view.h"
#include "platform/core/trace.h"
#include "platform/host/device.h"
#include "platform/host/services.h"
#include "platform/image/codecs.h"
#include "platform/storage/file_system.h"
#include "ui/dialogs/device_photo.h"
#include "ui/dialogs/dialogs.h"
#include "ui/dialogs/error_display.h"

namespace varnelt::gallery {
namespace {

constexpr std::string_view IMPORTED = "Imported Image";

/// The road of a photo from the device to the template chooser.
class DevicePhotoCommand : public ui::DevicePhotoCommand {
protected:
    DevicePhotoCommand(std::string_view imageType, std::string_view analytics)
        : imageType_(imageType), analytics_(analytics) {}

private:
    // Serves the three device sources alike, so the loading box is hidden here whichever of them
    // picked the picture.
    void decoded(const BitmapData& picture, const std::string& extension) override {
        context::TA::event("import photo", analytics_);
        context::StaticVars::instance().templateImageType = std::string(imageType_);
        ui::loadingBox().hide();
        openTemplateChooser(facade(), {picture, extension, std::string(IMPORTED)});
    }

    // Views only: the strings behind them must outlive the command, as the literals passed below
    // do.
    std::string_view imageType_;
    std::string_view analytics_;
};

struct StartEditorWCameraCommand : DevicePhotoCommand {
    StartEditorWCameraCommand() : DevicePhotoCommand("camera", "camera") {}
    void execute() { pick(ui::DeviceSource::Camera); }
};

struct StartEditorWPhotoCommand : DevicePhotoCommand {
    StartEditorWPhotoCommand() : DevicePhotoCommand("gallery", "gallery") {}
    void execute() { pick(ui::DeviceSource::Library); }
};

/// On a desktop a file dialog takes the library's place, with no loading box.
struct StartEditorWBrowseCommand : DevicePhotoCommand {
    StartEditorWBrowseCommand() : DevicePhotoCommand("gallery", "gallery") {}
    void execute() { pick(ui::DeviceSource::FileDialog); }
};

struct SelectMemeCommand : mvc::Command {
    void execute(const std::shared_ptr<catalog::MemeModel>& sample) {
        // Without a sample nothing happens, and `templateImageType` keeps its earlier value.
        if (!sample) return;
        context::StaticVars::instance().templateImageType = "sample";
        // The picture and its extension stay empty for a sample. The chooser gets the list of
        // samples instead, or an empty one when the proxy is not registered, and the id of the
        // chosen one.
        const auto memes = proxy<catalog::MemesAssetsProxy>();
        openTemplateChooser(
            facade(),
            {{}, {}, sample->name(), memes ? memes->all() : catalog::MemesAssetsProxy::Models{}, sample->id()});
    }
};

}  // namespace

void registerCreate(mvc::Facade& facade) {
    facade.registerCommand<StartEditorWCameraCommand>(HOME_BROWSE_CAMERA);
    // Chosen once, at registration, so the device must already be known by then.
    if (device().isDesktop()) {
        facade.registerCommand<StartEditorWBrowseCommand>(HOME_BROWSE_GALLERY);
    } else {
        facade.registerCommand<StartEditorWPhotoCommand>(HOME_BROWSE_GALLERY);
    }
    facade.registerCommand<SelectMemeCommand>(HOME_SELECT_MEME);
}

}  // namespace varnelt::gallery
