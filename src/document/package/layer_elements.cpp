/*
 * Translates layer models to and from the XML of a theme. `writeLayer` stores what belongs to one
 * use of an item, such as its placement, and `writeResource` describes the item itself, so that
 * the id in the layer can be resolved. The readers fill a model that the caller has created, and
 * load nothing: files and patterns are left to the builder. Names and defaults must agree between
 * the write and read halves. Callouts are read in two passes, because a preset is applied in
 * between.
 */
#include "document/package/layer_elements.h"

#include "document/layers/background_layer_model.h"
#include "document/layers/callout_layer_model.h"
#include "document/layers/frame_layer_model.h"
#include "document/layers/mask_layer_model.h"
#include "document/layers/stamp_layer_model.h"
#include "document/layers/text_layer_model.h"
#include "document/package/theme.h"
#include "document/package/values.h"
#include "platform/core/arithmetic.h"

namespace varnelt::document::xml {
namespace {

void writeScale(pugi::xml_node element, double scaleX, double scaleY) {
    appendNumber(element, "sX", scaleX);
    appendNumber(element, "sY", scaleY);
}

void writePosition(pugi::xml_node element, const Placement& placement) {
    // The original coordinates are written, and `readPlacement` puts them back into the same
    // fields.
    appendNumber(element, "x", placement.originalX);
    appendNumber(element, "y", placement.originalY);
}

void writeTint(pugi::xml_node element, const std::optional<Color>& tint) {
    // No tint is stored as no element, which `readTint` turns back into no tint. Black is
    // different: it is written as 0.
    if (tint) appendInteger(element, "fillColor", *tint);
}

/// What stamps, cutouts and callouts write before their own items.
void writeArtwork(pugi::xml_node element, const ArtworkLayerModel& layer, bool maskChild) {
    appendFlag(element, "locked", layer.locked);
    pugi::xml_node overlay = element.append_child("overlay");
    // Writes the `layerID`, which is the id that the builder later looks up in the catalog.
    appendInteger(overlay, "overlay_id", layer.layerID);
    if (maskChild) overlay.append_child("mask");
    appendFlag(element, "stageLock", layer.stageLocked);
    appendNumber(element, "shadowGraphicBlur", layer.shadow.blurOriginal);
    appendNumber(element, "shadowSpread", layer.shadow.spreadOriginal);
    appendNumber(element, "alpha", layer.alpha);
    appendNumber(element, "shadowGraphicAlpha", layer.shadow.fill.alpha);
    writeFill(element, "shadowGraphicFill", layer.shadow.fill);
    writeShadowOffset(element, "shadowGraphicAngle", "shadowGraphicDistance", layer.shadow.positionOriginal);
    writeScale(element, layer.placement.scaleX, layer.placement.scaleY);
    appendNumber(element, "angle", layer.placement.rotation);
    writePosition(element, layer.placement);
}

// Serves cutouts too, as they add nothing to the form of a stamp.
void writeStamp(pugi::xml_node element, const StampLayerModel& layer) {
    writeArtwork(element, layer, true);
    appendFlag(element, "visible", layer.visible);
    writeTint(element, layer.fillColor);
}

void writeCallout(pugi::xml_node element, const CalloutLayerModel& layer) {
    writeArtwork(element, layer, false);
    // The text's values come back in two steps: `readCallout` takes `autofill` and `text`, and
    // `readCalloutTextOverPreset` takes `justify` and `textFill`.
    const ConstraintTextModel& text = layer.constrainedText;
    appendFlag(element, "autofill", text.autofill);
    // CDATA lets characters such as < and & stand in the text as they are.
    appendCData(element, "text", text.text);
    appendFlag(element, "visible", layer.visible);
    appendText(element, "justify", justifyName(text.justify));
    writeTint(element, layer.fillColor);
    appendInteger(element, "textFill", text.fill.color);
}

void writeText(pugi::xml_node element, const TextLayerModel& layer) {
    writeStyle(element, layer);
    writeScale(element, layer.placement.scaleX, layer.placement.scaleY);
    appendNumber(element, "alpha", layer.alpha);
    appendNumber(element, "angle", layer.placement.rotation);
    appendCData(element, "text", layer.text);
    appendNumber(element, "fontSize", layer.fontSize);
    appendFlag(element, "locked", layer.locked);
    // The built-in font is written by name like any other, and the builder recognises it by that
    // name and loads nothing.
    appendText(element, "fontFamily", layer.font);
    appendFlag(element, "stageLock", layer.stageLocked);
    writePosition(element, layer.placement);
    appendFlag(element, "visible", layer.visible);
}

void writeFrame(pugi::xml_node element, const FrameLayerModel& layer) {
    appendFlag(element, "stageLock", layer.stageLocked);
    appendFlag(element, "locked", layer.locked);
    appendNumber(element, "alpha", layer.alpha);
    appendFlag(element, "visible", layer.visible);
    // A frame has scales of its own and no `Placement`, so neither a position nor an angle is
    // written.
    writeScale(element, layer.scaleX, layer.scaleY);
    writeTint(element, layer.fillColor);
    // The id goes into a `frame` child, where the frame builder looks for it.
    appendInteger(element.append_child("frame"), "frame_id", layer.frame()->id());
}

// No alpha is written, since `readMask` sets masks to opaque whatever the element says.
void writeMask(pugi::xml_node element, const MaskLayerModel& layer) {
    appendFlag(element, "locked", layer.locked);
    pugi::xml_node overlay = element.append_child("overlay");
    appendText(overlay, "category", "This Template");
    appendInteger(overlay, "overlay_id", layer.overlayID);
    appendFlag(element, "stageLock", layer.stageLocked);
    appendFlag(element, "focusDisabled", false);
    writeScale(element, layer.placement.scaleX, layer.placement.scaleY);
    appendNumber(element, "angle", layer.placement.rotation);
    writePosition(element, layer.placement);
    appendFlag(element, "visible", layer.visible);
    // Leaving the `photo` element out is how an empty mask is stored: the builder then finishes
    // without reading a photo.
    if (!layer.photo()) return;
    pugi::xml_node photo = element.append_child("photo");
    // This has to be the name under which the photo lies in the package, since the builder reads
    // the file by it.
    appendText(photo, "fileName", layer.photoName());
    appendNumber(photo, "x", layer.photoX);
    appendNumber(photo, "y", layer.photoY);
    appendNumber(photo, "angle", layer.photoRotation);
}

/// A scale of nothing could be neither seen nor touched, and views divide by it.
double readScale(const pugi::xml_node& element, const char* name) {
    // A missing scale and a scale of 0 both give 1. Negative values pass: -0.5 stays -0.5.
    const double scale = number(element, name).value_or(1);
    return scale == 0 ? 1 : scale;
}

void readVisibility(LayerModel& layer, const pugi::xml_node& element) {
    // An element without the flag leaves the model's own value, rather than hiding the layer.
    if (const auto visible = optionalFlag(element, "visible")) layer.visible = *visible;
}

void readLocks(LayerModel& layer, const pugi::xml_node& element) {
    // Unlike `readVisibility`, this overwrites both locks in any case. Callers that want to keep
    // the model's defaults for a shipped theme must test `inSavedForm` first.
    layer.locked = flag(element, "locked");
    layer.stageLocked = flag(element, "stageLock");
}

void readPlacement(PlacedLayerModel& layer, const pugi::xml_node& element) {
    Placement& placement = layer.placement;
    placement.originalX = number(element, "x").value_or(0);
    placement.originalY = number(element, "y").value_or(0);
    placement.scaleX = readScale(element, "sX");
    placement.scaleY = readScale(element, "sY");
    placement.rotation = number(element, "angle").value_or(0);
    layer.alpha = number(element, "alpha").value_or(1);
    // The layer has just been given its position, and centring it on the canvas would discard
    // that.
    layer.centerOnAdd = false;
    readVisibility(layer, element);
}

std::optional<Color> readTint(const pugi::xml_node& element) {
    const auto tint = integer(element, "fillColor");
    // A negative value means no tint, the same as a missing one.
    if (!tint || *tint < 0) return std::nullopt;
    // Keeps the lower 24 bits, red, green and blue: 0x1336699 becomes 0x336699.
    return static_cast<Color>(*tint) & 0xFFFFFF;
}

}  // namespace

void writeLayer(pugi::xml_node layout, const LayerModel& layer) {
    pugi::xml_node element = layout.append_child("layer");
    // The name of the type is written for all kinds alike, before the items that depend on the
    // kind.
    element.append_attribute("type").set_value(std::string(nameOf(layer.type())).c_str());
    // The static casts rely on `type()` matching the class of the model. A new kind must be given
    // a case with the right class, as nothing checks the cast at run time.
    switch (layer.type()) {
        case LayerModelType::STAMP:
        case LayerModelType::CUTOUT:
        case LayerModelType::USER_CUTOUT: return writeStamp(element, static_cast<const StampLayerModel&>(layer));
        case LayerModelType::CALLOUT: return writeCallout(element, static_cast<const CalloutLayerModel&>(layer));
        case LayerModelType::TEXT: return writeText(element, static_cast<const TextLayerModel&>(layer));
        case LayerModelType::FRAME: return writeFrame(element, static_cast<const FrameLayerModel&>(layer));
        case LayerModelType::MASK: return writeMask(element, static_cast<const MaskLayerModel&>(layer));
        case LayerModelType::BACKGROUND:
        case LayerModelType::CROP: break;
    }
}

// Appends the description of the layer's item to `group`. The function does not look for an entry
// that is already there, so two calls for layers with the same item give two entries.
void writeResource(pugi::xml_node group, const LayerModel& layer) {
    switch (layer.type()) {
        case LayerModelType::STAMP: {
            const auto& stamp = *static_cast<const StampLayerModel&>(layer).stampModel();
            pugi::xml_node overlay = group.append_child("overlay");
            setAttribute(overlay, "icon", stamp.iconFilename());
            setAttribute(overlay, "resource_path", "");
            setAttribute(overlay, "source", stamp.swfFilename());
            // The package's stamp is found again by this id, and its files by `source` and `icon`,
            // when the editor's list does not have it.
            setAttribute(overlay, "id", stamp.id());
            return;
        }
        case LayerModelType::CUTOUT:
        case LayerModelType::USER_CUTOUT: {
            pugi::xml_node overlay = group.append_child("overlay");
            // A cutout is described by its `gid` and id, without file names.
            setAttribute(overlay, "gid", static_cast<const CutoutLayerModel&>(layer).cutout()->gid());
            setAttribute(overlay, "id", layer.layerID);
            return;
        }
        case LayerModelType::MASK: {
            const auto& mask = static_cast<const MaskLayerModel&>(layer);
            pugi::xml_node overlay = group.append_child("overlay");
            setAttribute(overlay, "icon", "");
            setAttribute(overlay, "resource_path", "");
            setAttribute(overlay, "source", mask.maskFilename);
            setAttribute(overlay, "id", mask.overlayID);
            return;
        }
        case LayerModelType::FRAME: {
            const auto& frame = *static_cast<const FrameLayerModel&>(layer).frame();
            pugi::xml_node element = group.append_child("frame");
            setAttribute(element, "icon", frame.iconFilename());
            // The path is made from the id: frame 12 gets "frames/12". The three files that follow
            // are for tall, square and wide pictures.
            setAttribute(element, "resource_path", "frames/" + std::to_string(frame.id()));
            setAttribute(element, "tall", frame.tallSwfFilename());
            setAttribute(element, "square", frame.squareSwfFilename());
            setAttribute(element, "wide", frame.wideSwfFilename());
            setAttribute(element, "id", frame.id());
            return;
        }
        case LayerModelType::CALLOUT: {
            const auto& callout = static_cast<const CalloutLayerModel&>(layer);
            const auto& item = *callout.calloutModel();
            pugi::xml_node element = group.append_child("callout");
            setAttribute(element, "icon", item.iconFilename());
            setAttribute(element, "resource_path", "");
            setAttribute(element, "source", item.swfFilename());
            setAttribute(element, "id", item.id());
            // The text's style is stored with the item as a preset, while `writeCallout` stores
            // the text, its colour and its alignment with the layer.
            writePreset(element, callout.constrainedText);
            return;
        }
        // Nothing is appended for these kinds. The font and style of a text stand in its layer
        // element, and a background is written by `writeBackground`.
        case LayerModelType::TEXT:
        case LayerModelType::BACKGROUND:
        case LayerModelType::CROP: break;
    }
}

void writeBackground(pugi::xml_node backgrounds, const BackgroundLayerModel& background) {
    pugi::xml_node element = backgrounds.append_child("background");
    setAttribute(element, "background_file_name", background.fileName());
    setAttribute(element, "resource_path", "backgrounds");
}

void readArtwork(ArtworkLayerModel& layer, const pugi::xml_node& element, bool tint) {
    readPlacement(layer, element);
    readLocks(layer, element);
    readGraphicShadow(layer.shadow, element);
    // With `tint` false the colour is cleared, not left alone, so a tint that the model already
    // had is lost.
    layer.fillColor = tint ? readTint(element) : std::nullopt;
}

void readCallout(CalloutLayerModel& layer, const pugi::xml_node& element) {
    readArtwork(layer, element, true);
    layer.constrainedText.autofill = flag(element, "autofill");
    // Without a `text` element the callout keeps the text that its model has.
    if (const auto text = optionalText(element, "text")) layer.constrainedText.text = *text;
}

void readCalloutTextOverPreset(CalloutLayerModel& layer, const pugi::xml_node& element) {
    ConstraintTextModel& text = layer.constrainedText;
    // A negative colour is not refused here as it is for a tint: -1 is masked to 0xFFFFFF, which
    // is white. Without the element the preset's colour stays.
    if (const auto color = number(element, "textFill")) text.fill.color = static_cast<Color>(toInt(*color)) & 0xFFFFFF;
    if (const auto justify = optionalText(element, "justify")) text.justify = readJustify(*justify);
}

void readFrame(FrameLayerModel& layer, const pugi::xml_node& element) {
    layer.fillColor = readTint(element);
    layer.scaleX = readScale(element, "sX");
    layer.scaleY = readScale(element, "sY");
    layer.alpha = number(element, "alpha").value_or(1);
    readVisibility(layer, element);
    // The locks count in the saved form alone; in another theme the frame keeps the locks of its
    // model.
    if (inSavedForm(element)) readLocks(layer, element);
}

void readMask(MaskLayerModel& layer, const pugi::xml_node& element) {
    readPlacement(layer, element);
    // Masks are opaque, and a shipped mask stays unlocked, so that the photo can be placed in it.
    layer.alpha = 1;
    if (inSavedForm(element)) readLocks(layer, element);
    layer.overlayID = integer(element.child("overlay"), "overlay_id").value_or(0);
    // The photo starts out with the placement of the mask: at x 120, y 80 and angle 15, an element
    // without a photo gives the photo the same three values. The mask's placement has to be read
    // before this.
    layer.photoX = layer.placement.originalX;
    layer.photoY = layer.placement.originalY;
    layer.photoRotation = layer.placement.rotation;
    // Once there is a `photo` element, its own values count. One that is missing becomes 0, and
    // does not fall back to the mask's.
    if (const pugi::xml_node photo = element.child("photo")) {
        layer.photoX = number(photo, "x").value_or(0);
        layer.photoY = number(photo, "y").value_or(0);
        layer.photoRotation = number(photo, "angle").value_or(0);
    }
}

StylePatterns readText(TextLayerModel& layer, const pugi::xml_node& element) {
    // The pattern ids are handed back because the reader cannot load them. The builder makes a
    // load step from each id that is not negative.
    const StylePatterns patterns = readStyle(layer, element, LAYER_STYLE);
    readPlacement(layer, element);
    if (inSavedForm(element)) readLocks(layer, element);
    const double fontSize = number(element, "fontSize").value_or(0);
    // A size that is missing, 0 or negative leaves the model's default, so the text cannot vanish.
    if (fontSize > 0) layer.fontSize = fontSize;
    return patterns;
}

}  // namespace varnelt::document::xml
