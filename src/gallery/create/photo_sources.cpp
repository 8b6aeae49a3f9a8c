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
#include "ui/dialogs/dialogs.h"
#include "ui/dialogs/error_display.h"

namespace varnelt::gallery {
namespace {

constexpr std::string_view IMPORTED = "Imported Image";

/// What follows the last "." of the file's name, in its own case; all of the name when there is none.
std::string extensionOf(const Path& file) {
    const std::string name = file.filename().string();
    const auto dot = name.rfind('.');
    return dot == std::string::npos ? name : name.substr(dot + 1);
}

/// The road of a photo from the device: a file is picked, read and decoded, and the template chooser opens on it.
/// A file that cannot be read or decoded leaves CREATE as it was, with a message.
class DevicePhotoCommand : public mvc::Command {
protected:
    DevicePhotoCommand(std::string_view imageType, std::string_view analytics, bool showsLoading)
        : imageType_(imageType), analytics_(analytics), showsLoading_(showsLoading) {}

    void picked(const Picked& file) {
        if (!file) return trace("Error:" + file.error().message);
        if (!*file) return;  // Cancelled: CREATE stays as it was.
        extension_ = extensionOf(**file);
        if (showsLoading_) ui::loadingBox().show("Loading image");
        files().read(**file, pending([this](Result<Bytes> bytes) {
            if (!bytes) return failed(bytes.error());
            decodeImage(std::move(*bytes), pending([this](Result<BitmapData> picture) { decoded(picture); }));
        }));
    }

private:
    void decoded(const Result<BitmapData>& picture) {
        if (!picture || !*picture)
            return failed(picture ? Error{ErrorCode::Invalid, "empty picture"} : picture.error());
        context::TA::event("import photo", analytics_);
        context::StaticVars::instance().templateImageType = std::string(imageType_);
        if (showsLoading_) ui::loadingBox().hide();
        openTemplateChooser(facade(), {*picture, extension_, std::string(IMPORTED)});
    }

    void failed(const Error& error) {
        trace("Error importing image: " + error.message);
        if (showsLoading_) ui::loadingBox().hide();
        ui::ErrorDisplay::show(ui::ErrorDisplay::ERROR_IMPORTING_IMAGE);
    }

    std::string_view imageType_;
    std::string_view analytics_;
    bool showsLoading_;
    std::string extension_;
};

struct StartEditorWCameraCommand : DevicePhotoCommand {
    StartEditorWCameraCommand() : DevicePhotoCommand("camera", "camera", true) {}
    void execute() {
        if (!host().camera) return ui::ErrorDisplay::show(ui::ErrorDisplay::ERROR_IMPORTING_IMAGE);
        host().camera->capture(pending([this](const Picked& file) { picked(file); }));
    }
};

struct StartEditorWPhotoCommand : DevicePhotoCommand {
    StartEditorWPhotoCommand() : DevicePhotoCommand("gallery", "gallery", true) {}
    void execute() {
        if (!host().filePicker) return ui::ErrorDisplay::show(ui::ErrorDisplay::ERROR_IMPORTING_IMAGE);
        host().filePicker->pickPhoto(pending([this](const Picked& file) { picked(file); }));
    }
};

/// On a desktop a file dialog takes the library's place, with no loading box.
struct StartEditorWBrowseCommand : DevicePhotoCommand {
    StartEditorWBrowseCommand() : DevicePhotoCommand("gallery", "gallery", false) {}
    void execute() {
        if (!host().filePicker) return ui::ErrorDisplay::show(ui::ErrorDisplay::ERROR_IMPORTING_IMAGE);
        const FileFilter images{"Images: (*.jpeg, *.jpg, *.png)", {"*.jpeg", "*.jpg", "*.png"}};
        host().filePicker->pickFile("", images, pending([this](const Picked& file) { picked(file); }));
    }
};

struct SelectMemeCommand : mvc::Command {
    void execute(const std::shared_ptr<catalog::MemeModel>& sample) {
        if (!sample) return;
        context::StaticVars::instance().templateImageType = "sample";
        const auto memes = proxy<catalog::MemesAssetsProxy>();
        openTemplateChooser(
            facade(),
            {{}, {}, sample->name(), memes ? memes->all() : catalog::MemesAssetsProxy::Models{}, sample->id()});
    }
};

}  // namespace

void registerCreate(mvc::Facade& facade) {
    facade.registerCommand<StartEditorWCameraCommand>(HOME_BROWSE_CAMERA);
    if (device().isDesktop()) {
        facade.registerCommand<StartEditorWBrowseCommand>(HOME_BROWSE_GALLERY);
    } else {
        facade.registerCommand<StartEditorWPhotoCommand>(HOME_BROWSE_GALLERY);
    }
    facade.registerCommand<SelectMemeCommand>(HOME_SELECT_MEME);
}

}  // namespace varnelt::gallery
