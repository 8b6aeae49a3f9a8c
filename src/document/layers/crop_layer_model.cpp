/*
 * Works out the crop in two steps: `chooseOutputSize` sets the saved size and `centerWindow` then
 * fits a window of that shape. `buildFromXML` supplies both at once and turns those steps off.
 */
#include "document/layers/crop_layer_model.h"

#include "context/context.h"
#include "platform/core/arithmetic.h"

namespace varnelt::document {

void CropLayerModel::chooseOutputSize(Size background) {
    if (fromXML) return;
    imageWidth = std::min(context::Context::MAX_RESOLUTION, toInt(background.width));
    imageHeight = std::min(context::Context::MAX_RESOLUTION, toInt(background.height));
    center = true;
}

void CropLayerModel::centerWindow(Size background) {
    // Without an output size there is no shape to divide by, and `center` stays set for a later
    // call.
    if (fromXML || imageWidth < 1 || imageHeight < 1) return;
    // For a 1000 by 800 background and a 500 by 500 output, both sides become 800 and offsetX is
    // 100. Multiplying by the background's double first avoids integer division.
    width = toInt(std::min(background.width, background.height * imageWidth / imageHeight));
    height = toInt(std::min(background.height, background.width * imageHeight / imageWidth));
    offsetX = halve(background.width - width);
    offsetY = halve(background.height - height);
    center = false;
}

bool CropLayerModel::buildFromXML(const CropValues& values, Size background) {
    const int side = context::Context::MAX_RESOLUTION;
    // The sums are made in double, so huge package values cannot overflow an int and seem to fit.
    const bool windowFits = values.width > 0 && values.height > 0 && values.offsetX >= 0 && values.offsetY >= 0 &&
                            values.offsetX + double(values.width) <= background.width &&
                            values.offsetY + double(values.height) <= background.height;
    const bool outputFits =
        values.imageWidth > 0 && values.imageHeight > 0 && values.imageWidth <= side && values.imageHeight <= side;
    // Nothing is assigned before this point, so a refused crop leaves the layer as it was.
    if (!windowFits || !outputFits) return false;
    offsetX = values.offsetX, offsetY = values.offsetY, width = values.width, height = values.height;
    imageWidth = values.imageWidth, imageHeight = values.imageHeight;
    fromXML = true;
    center = false;
    return true;
}

}  // namespace varnelt::document
