/*
 * Turns layers and whole documents into plain text, so that two documents can be compared as
 * strings and a difference read by eye. The overload for a layer writes the values common to all,
 * then adds a part for each model class that a cast finds in it. Fills, shadows, styled texts and
 * placements have helpers of their own, which nest as the models do and send fractional values
 * through one number format.
 */
#include "support/document/describe.h"

#include <cstdio>
#include <sstream>

#include "document/layers/callout_layer_model.h"
#include "document/layers/frame_layer_model.h"
#include "document/layers/mask_layer_model.h"
#include "document/layers/stamp_layer_model.h"
#include "document/layers/text_layer_model.h"

namespace varnelt::test {
namespace {

using namespace document;

// Ten significant digits hide the noise of arithmetic: 0.1 + 0.2 gives "0.3". Anything nearer to
// zero than 1e-9 becomes "0", which also keeps "-0" from differing from "0".
std::string number(double value) {
    char text[32];
    std::snprintf(text, sizeof text, "%.10g", std::abs(value) < 1e-9 ? 0.0 : value);
    return text;
}

// Each value is followed by a comma, the last one too: 0 and 255 give "0,255,", and an empty list
// gives nothing. A 32-bit colour has at most ten digits, so it passes through double and the
// number format whole.
template <class T>
std::string list(const std::vector<T>& values) {
    std::string text;
    for (const T& value : values) text += number(double(value)) + ",";
    return text;
}

std::string describe(const Fill& fill) {
    std::string text = "alpha " + number(fill.alpha) + " ";
    switch (fill.type) {
        case FillType::COLOR: return text + "colour " + std::to_string(fill.color);
        case FillType::GRADIENT:
            return text + (fill.gradientType == GradientType::Radial ? "radial " : "linear ") + number(fill.angle()) +
                   " " + list(fill.colors()) + " " + list(fill.alphas()) + " " + list(fill.ratios);
        // A pattern without an id reads -1. "loaded" tells a fill whose picture is there from one
        // that only names it.
        case FillType::PATTERN:
            return text + "pattern " + std::to_string(fill.patternId.value_or(-1)) + (fill.pattern ? " loaded" : "");
    }
    return text;
}

std::string describe(const Shadow& shadow) {
    return "shadow (" + number(shadow.positionOriginal.x) + ", " + number(shadow.positionOriginal.y) + ") spread " +
           number(shadow.spreadOriginal) + " blur " + number(shadow.blurOriginal) + " " + describe(shadow.fill);
}

std::string describe(const StyledText& text) {
    std::string line = "text \"" + text.text + "\" justify " + std::to_string(int(text.justify)) + " font " +
                       text.font + "/" + std::to_string(text.fontID) + " leading " + number(text.leading()) + " face " +
                       describe(text.fill);
    // The outline's width and fill are written only when there is an outline, so values left over
    // in a text without one make no difference.
    if (text.hasOutline()) line += " outline " + number(text.outlineWidthOriginal) + " " + describe(text.outlineFill);
    return line + " " + describe(text.shadow);
}

std::string describe(const Placement& placement) {
    return "at " + number(placement.originalX) + "," + number(placement.originalY) + " scale " +
           number(placement.scaleX) + "," + number(placement.scaleY) + " turned " + number(placement.rotation);
}

}  // namespace

std::string describe(const LayerModel& layer) {
    std::ostringstream line;
    line << nameOf(layer.type()) << " " << layer.layerID << (layer.locked ? " locked" : "")
         << (layer.stageLocked ? " stage-locked" : "") << (layer.visible ? "" : " hidden") << " alpha "
         << number(layer.alpha);
    // These checks are separate, not alternatives: a layer gets the part of every class that it
    // derives from.
    if (const auto* placed = dynamic_cast<const PlacedLayerModel*>(&layer)) line << " " << describe(placed->placement);
    if (const auto* artwork = dynamic_cast<const ArtworkLayerModel*>(&layer)) {
        // "none" keeps a missing tint apart from black, which is written as 0.
        line << " tint " << (artwork->fillColor ? std::to_string(*artwork->fillColor) : "none") << " "
             << describe(artwork->shadow) << " size " << artwork->instanceSize().width << "x"
             << artwork->instanceSize().height;
    }
    if (const auto* callout = dynamic_cast<const CalloutLayerModel*>(&layer)) {
        line << " bubble " << callout->calloutModel()->id() << " autofill " << callout->constrainedText.autofill << " "
             << describe(callout->constrainedText);
    }
    if (const auto* text = dynamic_cast<const TextLayerModel*>(&layer)) {
        // The cast picks the overload for the text's style. The layer is a LayerModel as well, and
        // that overload would begin this same description again.
        line << " size " << number(text->fontSize) << " " << describe(static_cast<const StyledText&>(*text));
    }
    if (const auto* mask = dynamic_cast<const MaskLayerModel*>(&layer)) {
        line << " mask " << mask->overlayID << " " << mask->maskFilename << " " << mask->mask.width() << "x"
             << mask->mask.height();
        if (mask->photo()) {
            line << " photo " << mask->photo().width() << "x" << mask->photo().height() << " at "
                 << number(mask->photoX) << "," << number(mask->photoY) << " turned " << number(mask->photoRotation);
        }
    }
    if (const auto* frame = dynamic_cast<const FrameLayerModel*>(&layer)) {
        // "loaded" needs all three instances; a frame with one or two of them reads like a frame
        // with none.
        line << " frame " << frame->frame()->id() << " scale " << number(frame->scaleX) << "," << number(frame->scaleY)
             << " tint " << (frame->fillColor ? std::to_string(*frame->fillColor) : "none")
             << (frame->instanceSquare() && frame->instanceTall() && frame->instanceWide() ? " loaded" : "");
    }
    return line.str();
}

std::string describe(const Template& document) {
    std::string lines;
    for (const auto& layer : document.layers) lines += describe(*layer) + "\n";
    return lines;
}

}  // namespace varnelt::test
