#pragma once

#include <string>

#include "mvc/actors.h"
#include "platform/host/services.h"
#include "platform/image/bitmap_data.h"

namespace varnelt::ui {

/// Where a photo of the device comes from. On a desktop a file dialog stands in for the library.
enum class DeviceSource { Camera, Library, FileDialog };

/// The road of a photo from the device: a file is picked, read and decoded, and `decoded` takes the picture. A cancel
/// ends the road quietly. A file that cannot be read or decoded hides the loading box and says "Error importing
/// image.", and the screen stays as it was.
class DevicePhotoCommand : public mvc::Command {
protected:
    /// The camera and the library show "Loading image" from the read to the end of decoding.
    void pick(DeviceSource source);

    /// With the loading box still up; `extension` is what follows the last "." of the file's name.
    virtual void decoded(const BitmapData& picture, const std::string& extension) = 0;

private:
    void picked(const Picked& file);
    void failed(const Error& error);

    bool showsLoading_ = false;
    std::string extension_;
};

}  // namespace varnelt::ui
