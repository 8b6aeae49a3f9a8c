#pragma once

#include <optional>
#include <string>
#include <vector>

#include "catalog/asset_file.h"
#include "document/layers/layer_model.h"

namespace varnelt::document {

/// Why a document cannot be built, in the words that the user reads.
struct EditorErrorEvent {
    std::string message;
};
inline constexpr Event<EditorErrorEvent> ERROR_BUILDING_TEMPLATE{"EditorErrorEventErrorBuildingTemplate"};

/// How the frames of an animation lie on their sheet, row by row.
struct FrameSheet {
    int frameWidth = 0;
    int frameHeight = 0;
    double framerate = 0;
    int frames = 0;
};

/// The picture or animation under all layers. Its pixels are the document's unit of length.
/// One of the `buildFrom` calls gives it its source; its view then calls `load`.
class BackgroundLayerModel : public LayerModel {
public:
    /// `extension` is that of the photo, and names it in a saved package.
    explicit BackgroundLayerModel(std::string_view extension);

    /// A picture with a side under 1000 pixels gets 1000 as its longer side, and one over 2048 gets 2048. A sheet of
    /// frames is cut as it is; when they do not fit it, `load` reports the failure.
    void buildFromBD(const BitmapData& picture, std::optional<FrameSheet> sheet = {});
    /// These are decoded by `load`. Only a still picture over 2048 pixels is fitted.
    void buildFromFile(Bytes bytes, std::optional<FrameSheet> sheet = {});
    void buildFromPackage(catalog::AssetFile entry, std::string fileName, std::optional<FrameSheet> sheet = {});

    /// Raises `COMPLETE` or `ERROR_BUILDING_TEMPLATE` on a later turn. What is loaded already is not decoded again.
    void load();

    bool animated() const { return sheet_.has_value(); }
    /// The still picture, or the frames. They stay the model's: a view that goes must not dispose them.
    BitmapData getBitmap() const { return picture_; }
    const std::vector<BitmapData>& getFrames() const { return frames_; }
    /// Of the picture, or of one frame. Zero until it is loaded.
    Size size() const { return (frames_.empty() ? picture_ : frames_.front()).size(); }

    /// Its name in a saved package.
    const std::string& fileName() const { return fileName_; }
    /// Where it lies in the open package; none for a photo.
    const std::optional<catalog::AssetFile>& packageEntry() const { return entry_; }

private:
    Result<void> take(const Movie& content);
    void finishLoad(const Result<void>& outcome);
    void onDestroy() override;

    std::string fileName_;
    std::optional<catalog::AssetFile> entry_;
    Bytes bytes_;
    std::optional<FrameSheet> sheet_;
    BitmapData picture_;
    std::vector<BitmapData> frames_;
    Scope loading_{scope()};
};

}  // namespace varnelt::document
