#pragma once

#include "document/layers/layer_model.h"

namespace varnelt::document {

/// A crop as a package gives it.
struct CropValues {
    int offsetX = 0, offsetY = 0, width = 0, height = 0;
    int imageWidth = 0, imageHeight = 0;
};

/// The window of the background that the canvas shows, and the size at which it is saved.
class CropLayerModel : public LayerModel {
public:
    CropLayerModel() : LayerModel(LayerModelType::CROP) {}

    /// The window, in template pixels.
    int offsetX = 0, offsetY = 0, width = 0, height = 0;
    /// The saved picture.
    int imageWidth = 0, imageHeight = 0;

    /// The values above came from a package, and the two calls below leave them alone.
    bool fromXML = false;
    /// The window has yet to be worked out.
    bool center = false;
    bool lockedAspect = true;

    Rect window() const { return {double(offsetX), double(offsetY), double(width), double(height)}; }

    /// Bounds each side of the background to 2048 pixels on its own, and sets `center`.
    void chooseOutputSize(Size background);
    /// Makes the window the largest of the output's shape, in the middle of the background, and clears `center`.
    void centerWindow(Size background);

    /// Takes a package's window and output size, and marks them `fromXML`. A window that is empty or leaves the
    /// background, and an output that is empty or has a side over 2048 pixels, are ignored: the answer is false.
    bool buildFromXML(const CropValues& values, Size background);
};

}  // namespace varnelt::document
