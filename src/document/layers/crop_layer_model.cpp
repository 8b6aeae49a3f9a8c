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
    if (fromXML || imageWidth < 1 || imageHeight < 1) return;
    width = toInt(std::min(background.width, background.height * imageWidth / imageHeight));
    height = toInt(std::min(background.height, background.width * imageHeight / imageWidth));
    offsetX = halve(background.width - width);
    offsetY = halve(background.height - height);
    center = false;
}

}  // namespace varnelt::document
