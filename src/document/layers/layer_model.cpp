/*
 * Supplies the type names, the one-time teardown and the copying of placement that the layer kinds
 * share.
 */
#include "document/layers/layer_model.h"

namespace varnelt::document {

std::string_view nameOf(LayerModelType type) {
    switch (type) {
        case LayerModelType::STAMP: return "layer.stamp";
        case LayerModelType::TEXT: return "layer.text";
        case LayerModelType::FRAME: return "layer.frame";
        case LayerModelType::CALLOUT: return "layer.callout";
        case LayerModelType::BACKGROUND: return "layer.background";
        case LayerModelType::CUTOUT: return "layer.cutout";
        case LayerModelType::USER_CUTOUT: return "layer.user_cutout";
        case LayerModelType::CROP: return "layer.crop";
        case LayerModelType::MASK: return "layer.mask";
    }
    // Reached only by a value outside the enumerators.
    return {};
}

void LayerModel::destroy() {
    if (scope().ended()) return;
    // Ending the scope may release callbacks that hold the last reference, so this one keeps the
    // layer alive until the end. The scope ends before the artwork goes, and the check above makes
    // a second call do nothing.
    const auto alive = weak_from_this().lock();
    scope().end();
    onDestroy();
    iconBitmapData = {};
}

void PlacedLayerModel::copyPlacement(const PlacedLayerModel& source) {
    placement = source.placement;
    alpha = source.alpha;
    centerOnAdd = source.centerOnAdd;
}

}  // namespace varnelt::document
