/*
 * Creates, copies and restores text layers; `clone` and `restoreStoredState` both rely on
 * `copyFrom`, so a field left out there is lost in both.
 */
#include "document/layers/text_layer_model.h"

namespace varnelt::document {

TextLayerModel::TextLayerModel(std::string_view content) : PlacedLayerModel(LayerModelType::TEXT) {
    for (std::size_t i = 0; i < content.size(); ++i) {
        // Drops a CR just before an LF: "a\r\nb" becomes "a\nb", while a lone CR stays.
        if (content.substr(i, 2) != "\r\n") text += content[i];
    }
    fill.color = 0xFFFFF7;
    outlineWidthOriginal = 0.27;
    shadow.fill.alpha = 0.69;
}

std::shared_ptr<TextLayerModel> TextLayerModel::clone() const {
    auto copy = std::make_shared<TextLayerModel>("");
    copy->copyFrom(*this);
    return copy;
}

void TextLayerModel::restoreStoredState() {
    const auto snapshot = std::exchange(snapshot_, nullptr);
    if (!snapshot) return;
    // Pending style loads must end first, or a late one could overwrite the restored style.
    styling_.cancel();
    copyFrom(*snapshot);
}

void TextLayerModel::copyFrom(const TextLayerModel& source) {
    StyledText::operator=(source);
    copyPlacement(source);
    fontSize = source.fontSize;
    setPresetID(source.presetID_);
    if (source.iconBitmapData) iconBitmapData = source.iconBitmapData.clone();
}

}  // namespace varnelt::document
