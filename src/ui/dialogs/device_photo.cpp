/*
 * Takes a photo from the host's camera or file picker to a decoded picture through a chain of
 * callbacks: pick, read, decode. Each step starts the next only when it has succeeded. Failures of
 * reading and decoding meet in one method, while a failed or cancelled pick ends earlier, before
 * any loading box is up. Whether that box is used is settled at the start and remembered for the
 * later steps.
 */
#include "ui/dialogs/device_photo.h"

#include <optional>

#include "platform/core/trace.h"
#include "platform/host/services.h"
#include "platform/image/codecs.h"
#include "platform/storage/file_system.h"
#include "ui/dialogs/dialogs.h"
#include "ui/dialogs/error_display.h"

namespace varnelt::ui {
namespace {

/// What follows the last "." of the file's name, in its own case; all of the name when there is none.
std::string extensionOf(const Path& file) {
    const std::string name = file.filename().string();
    const auto dot = name.rfind('.');
    // "IMG.1.JPG" gives "JPG", and a name that ends in a dot gives an empty extension.
    return dot == std::string::npos ? name : name.substr(dot + 1);
}

}  // namespace

void DevicePhotoCommand::pick(DeviceSource source) {
    showsLoading_ = source != DeviceSource::FileDialog;
    const auto answer = pending([this](const Picked& file) { picked(file); });
    if (source == DeviceSource::Camera) {
        // A host without a camera is reported directly, since there is no loading box to take down
        // yet.
        if (!host().camera) return ErrorDisplay::show(ErrorDisplay::ERROR_IMPORTING_IMAGE);
        return host().camera->capture(answer);
    }
    if (!host().filePicker) return ErrorDisplay::show(ErrorDisplay::ERROR_IMPORTING_IMAGE);
    if (source == DeviceSource::Library) return host().filePicker->pickPhoto(answer);
    const FileFilter images{"Images: (*.jpeg, *.jpg, *.png)", {"*.jpeg", "*.jpg", "*.png"}};
    host().filePicker->pickFile("", images, answer);
}

void DevicePhotoCommand::picked(const Picked& file) {
    // The answer has two layers: the outer one says whether picking worked, the inner one whether
    // a file was chosen. The first must be checked before the second is looked into.
    if (!file) return trace("Error:" + file.error().message);
    if (!*file) return;  // Cancelled: the screen stays as it was.
    extension_ = extensionOf(**file);
    if (showsLoading_) loadingBox().show("Loading image");
    files().read(**file, pending([this](Result<Bytes> bytes) {
        if (!bytes) return failed(bytes.error());
        decodeImage(std::move(*bytes), pending([this](Result<BitmapData> picture) {
                        // Decoding can succeed and still yield an empty picture. That counts as a
                        // failure, so subclasses are never handed one.
                        if (!picture || !*picture)
                            return failed(picture ? Error{ErrorCode::Invalid, "empty picture"} : picture.error());
                        decoded(*picture, extension_);
                    }));
    }));
}

void DevicePhotoCommand::failed(const Error& error) {
    trace("Error importing image: " + error.message);
    if (showsLoading_) loadingBox().hide();
    ErrorDisplay::show(ErrorDisplay::ERROR_IMPORTING_IMAGE);
}

}  // namespace varnelt::ui
