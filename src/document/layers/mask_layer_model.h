#pragma once

#include <optional>
#include <string>

#include "document/layers/layer_model.h"
#include "platform/core/bytes.h"

namespace varnelt::document {

/// A template's window for the user's photo, which shows where the mask picture is opaque.
///
/// The placement's position and rotation are the mask's. Its scale is the photo's, and `flipX` mirrors the photo by
/// negating it. There is no vertical flip.
class MaskLayerModel : public PlacedLayerModel {
public:
    MaskLayerModel() : PlacedLayerModel(LayerModelType::MASK) {}

    /// Counts the document's masks from 0, bottom first.
    int id = 0;
    BitmapData mask;
    /// The mask picture's id and entry in the package.
    int overlayID = 0;
    std::string maskFilename;

    /// The photo's top left from the background's, and its rotation in degrees.
    double photoX = 0;
    double photoY = 0;
    double photoRotation = 0;
    /// The view has not seen this photo yet; it clears the flag, and fits the photo unless that is `fromSave`.
    bool newPhoto = false;
    bool fromSave = false;
    /// The next drawing is for a saved picture. The view clears the flag.
    bool highQuality = false;

    /// Empty when there is none. Other masks may show the same pixels.
    BitmapData photo() const { return photo_; }
    /// A picture with a side above 2048 pixels is reduced.
    void setPhoto(const BitmapData& picture);
    /// For a photo that was read from the package's entry `name`, and is placed already. A name outside the photos'
    /// folder, which could be that of any other entry, is not kept.
    void setSavedPhoto(const BitmapData& picture, std::string name, Bytes bytes);
    void deletePhoto();

    /// The photo's entry in a package. A name that was once given stays for later photos.
    const std::string& photoName() const { return photoName_; }
    /// The file that the photo came from; empty when it did not come from a package.
    const Bytes& photoBytes() const { return photoBytes_; }

    /// Remember where mask and photo lie, and return to that.
    void backupPosition() { backup_ = Position{placement, photoX, photoY, photoRotation}; }
    void restorePosition();

    void flipY() override {}

private:
    struct Position {
        Placement placement;
        double photoX, photoY, photoRotation;
    };

    void takePhoto(const BitmapData& picture);
    void onDestroy() override;

    BitmapData photo_;
    std::string photoName_;
    Bytes photoBytes_;
    std::optional<Position> backup_;
};

}  // namespace varnelt::document
