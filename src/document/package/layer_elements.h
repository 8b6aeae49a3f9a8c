#pragma once

#include <pugixml.hpp>

#include "document/layers/layer_model.h"
#include "document/package/style_xml.h"

namespace varnelt::document {
class ArtworkLayerModel;
class BackgroundLayerModel;
class CalloutLayerModel;
class FrameLayerModel;
class MaskLayerModel;
class TextLayerModel;
}  // namespace varnelt::document

/// The `layer` element of each kind, and its entry among the theme's resources. Reading takes the values only; the
/// builders find and load the assets.
namespace varnelt::document::xml {

/// Appends the layer's element to `layout`.
void writeLayer(pugi::xml_node layout, const LayerModel& layer);
/// Appends the element that says where the layer's files lie to its group: an `overlay`, a `frame` or a `callout`,
/// the last with its text's preset.
void writeResource(pugi::xml_node group, const LayerModel& layer);
void writeBackground(pugi::xml_node backgrounds, const BackgroundLayerModel& background);

/// Stamps and cutouts; a tint is read only where `tint` says.
void readArtwork(ArtworkLayerModel& layer, const pugi::xml_node& element, bool tint);
/// All but the text's colour and justification, which win over the preset and so come after it.
void readCallout(CalloutLayerModel& layer, const pugi::xml_node& element);
void readCalloutTextOverPreset(CalloutLayerModel& layer, const pugi::xml_node& element);
void readFrame(FrameLayerModel& layer, const pugi::xml_node& element);
/// All but the pictures.
void readMask(MaskLayerModel& layer, const pugi::xml_node& element);
/// All but the font's name, which the caller takes from the font that it loads.
StylePatterns readText(TextLayerModel& layer, const pugi::xml_node& element);

}  // namespace varnelt::document::xml
