#pragma once

#include <QImage>
#include <cstdint>
#include <memory>
#include <unordered_map>

#include "platform/core/account.h"
#include "platform/core/geometry.h"

namespace varnelt::inline platform {

class VectorPicture;

/// The pixels of the text and vector artwork on screen, so that moving them costs no more than moving a bitmap.
class PictureCache {
public:
    struct Raster {
        QImage image;
        /// Of the image's top left from the picture's origin, in whole pixels.
        Point offset;
    };

    /// The picture as `matrix` scales and turns it, charged to the current account. Null when there is no room for it.
    const Raster* rasterOf(const std::shared_ptr<const VectorPicture>& picture, const Matrix& matrix);

    /// Forgets whatever was not asked for since the last call.
    void endFrame();

private:
    struct Entry {
        /// Keeps the key's address from passing to another picture.
        std::shared_ptr<const VectorPicture> picture;
        Matrix shape;
        Raster raster;
        /// To the account of the picture on the stage when it was made.
        Charge charge;
        bool used = true;
    };

    std::unordered_multimap<const VectorPicture*, Entry> entries_;
    std::int64_t bytes_ = 0;
};

}  // namespace varnelt::inline platform
