#pragma once

#include <functional>
#include <memory>

#include "platform/core/object.h"
#include "platform/host/services.h"
#include "platform/image/bitmap_data.h"
#include "platform/storage/path.h"

namespace varnelt::inline platform {

/// Where a viewfinder's pictures come from: a camera, or a test's frames.
class FrameSource : public Object {
public:
    static constexpr Event<BitmapData> FRAME{"frame"};
    /// The camera stopped for good.
    static constexpr Event<Error> FAILED{"failed"};

    /// Frames follow until the source is released.
    virtual void start() = 0;
};

/// Opens a camera, or says why there is none.
using FrameSourceOpener = std::function<Result<std::shared_ptr<FrameSource>>()>;

/// The camera as a plain viewfinder laid over the stage: the live picture, a shutter and a cancel button. The shutter
/// answers with the frame on show, written as a JPEG file where `photo` says at the time; cancel answers no file.
/// Without a camera, or when it fails, the viewfinder tells the user so and answers the error once they have read it.
std::shared_ptr<Camera> makeViewfinderCamera(FrameSourceOpener open, std::function<Path()> photo);

/// The host's default camera, through Qt Multimedia.
Result<std::shared_ptr<FrameSource>> openHostCamera();

}  // namespace varnelt::inline platform
