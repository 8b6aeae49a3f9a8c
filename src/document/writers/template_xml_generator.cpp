/*
 * Builds the text of "theme.xml" as a pugixml tree and serializes it at the end: a short header, a
 * layout with an entry for each layer, the background, and then groups of the resources that the
 * layers use. The layout repeats layers that share a resource, while `writeResources` cuts each
 * group down to one resource for an id. The calls in `generate` append as they run, so their order
 * is the order of the elements in the text.
 */
#include "document/writers/template_xml_generator.h"

#include <pugixml.hpp>

#include <set>

#include "document/layers/callout_layer_model.h"
#include "document/layers/frame_layer_model.h"
#include "document/layers/mask_layer_model.h"
#include "document/layers/stamp_layer_model.h"
#include "document/package/layer_elements.h"
#include "document/package/values.h"
#include "document/template.h"

namespace varnelt::document {
namespace {

/// One resource for each distinct id among the layers of `type`, the first layer of each id writing it.
template <class Model, class Id>
void writeResources(pugi::xml_node group, const Template& document, LayerModelType type, Id idOf) {
    // The set is new for each call, so an id is a repeat only within its own group: stamps with
    // ids 5, 5 and 7 write two resources, and a frame with id 5 still gets its own.
    std::set<int> written;
    for (const auto& layer : document.getLayersByType<Model>(type)) {
        if (written.insert(idOf(*layer)).second) xml::writeResource(group, *layer);
    }
}

// Four groups share the tag `overlays`, and only the `type` attribute tells them apart. The
// returned node is a handle into the tree, so what is appended through it lands in the document;
// without layers the group stays as an empty element.
pugi::xml_node overlays(pugi::xml_node theme, const char* type) {
    pugi::xml_node group = theme.append_child("overlays");
    group.append_attribute("type").set_value(type);
    return group;
}

}  // namespace

std::string TemplateXMLGenerator::generate(const Template& document, std::string_view gid, std::string_view name) {
    // This local does not hide the namespace `xml`, because a name before `::` is never looked up
    // among variables.
    pugi::xml_document xml;
    pugi::xml_node theme = xml.append_child("theme");
    theme.append_attribute("version").set_value(VER);
    xml::appendText(theme, "id", gid);
    xml::appendText(theme, "name", name);
    // Packages are written for still pictures only.
    xml::appendText(theme, "animated", "0");

    pugi::xml_node layout = theme.append_child("layout");
    for (const auto& layer : document.layers) xml::writeLayer(layout, *layer);
    xml::writeBackground(theme.append_child("backgrounds"), *document.background());

    // A callout is listed under the bubble that it shows now, which may have been replaced since it was read.
    writeResources<CalloutLayerModel>(theme.append_child("callouts"), document, LayerModelType::CALLOUT,
                                      [](const CalloutLayerModel& layer) { return layer.calloutModel()->id(); });
    // Cutouts are told apart by layer. `TemplateZIPGenerator::collect` picks cutouts, stamps and
    // callouts by the same ids as here, so a change to one needs the other, or the theme and the
    // entries of the package would disagree.
    const auto byLayerId = [](const LayerModel& layer) { return layer.layerID; };
    writeResources<StampLayerModel>(overlays(theme, "Cutout"), document, LayerModelType::CUTOUT, byLayerId);
    writeResources<StampLayerModel>(overlays(theme, "UserCutout"), document, LayerModelType::USER_CUTOUT, byLayerId);
    writeResources<StampLayerModel>(overlays(theme, "Stamp"), document, LayerModelType::STAMP,
                                    [](const StampLayerModel& layer) { return layer.stampModel()->id(); });
    writeResources<FrameLayerModel>(theme.append_child("frames"), document, LayerModelType::FRAME,
                                    [](const FrameLayerModel& layer) { return layer.frame()->id(); });
    writeResources<MaskLayerModel>(overlays(theme, "Mask"), document, LayerModelType::MASK,
                                   [](const MaskLayerModel& layer) { return layer.overlayID; });
    return xml::serialize(xml);
}

}  // namespace varnelt::document
