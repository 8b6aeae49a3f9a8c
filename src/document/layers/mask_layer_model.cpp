#include "document/layers/mask_layer_model.h"

#include "context/context.h"
#include "document/layers/fitting.h"
#include "platform/runtime.h"

namespace varnelt::document {
namespace {

constexpr std::string_view PHOTO_FOLDER = "photos/";

/// Names photos after the time. Masks that get theirs within one millisecond must not share an entry.
class PhotoNames {
public:
    std::string next() {
        last_ = std::max(last_ + 1, loop().clock().epochMilliseconds());
        return std::string(PHOTO_FOLDER) + std::to_string(last_) + ".jpg";
    }

private:
    std::int64_t last_ = 0;
};

}  // namespace

void MaskLayerModel::setPhoto(const BitmapData& picture) {
    // Outside the folder, a package's name for its photo could be that of any other entry.
    if (!photoName_.starts_with(PHOTO_FOLDER)) photoName_ = runtime().instanceOf<PhotoNames>().next();
    if (picture != photo_) {
        photoBytes_ = {};
        fromSave = false;
    }
    takePhoto(picture);
}

void MaskLayerModel::setSavedPhoto(const BitmapData& picture, std::string name, Bytes bytes) {
    photoName_ = name.starts_with(PHOTO_FOLDER) ? std::move(name) : runtime().instanceOf<PhotoNames>().next();
    photoBytes_ = std::move(bytes);
    fromSave = true;
    takePhoto(picture);
}

void MaskLayerModel::takePhoto(const BitmapData& picture) {
    photo_ = picture;
    newPhoto = true;
    if (!exceeds(picture.size(), context::Context::MAX_RESOLUTION)) return;
    // Without the memory for a second picture, the large one serves.
    const Size size = fittedInto(picture.size(), context::Context::MAX_RESOLUTION);
    if (const auto reduced = picture.scaled(size.width, size.height)) photo_ = *reduced;
}

void MaskLayerModel::deletePhoto() {
    photo_ = {};
    photoBytes_ = {};
}

void MaskLayerModel::restorePosition() {
    if (!backup_) return;
    placement = backup_->placement;
    photoX = backup_->photoX;
    photoY = backup_->photoY;
    photoRotation = backup_->photoRotation;
}

void MaskLayerModel::onDestroy() {
    mask = {};
    deletePhoto();
}

}  // namespace varnelt::document
