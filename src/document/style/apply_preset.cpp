#include "document/style/apply_preset.h"

#include <pugixml.hpp>

#include "catalog/items/item_models.h"
#include "document/layers/callout_layer_model.h"
#include "document/layers/text_layer_model.h"
#include "document/package/style_loads.h"
#include "document/package/style_xml.h"
#include "platform/core/trace.h"
#include "platform/runtime.h"
#include "ui/dialogs/error_display.h"

namespace varnelt::document {
namespace {

using ui::ErrorDisplay;

/// A failed load is shown, and the preset goes on.
LoadStep orShow(LoadStep step, context::ErrorModel message) {
    return [step = std::move(step), message](const Callback<Result<void>>& done) {
        step(runtime().scope().pending([done, message](const Result<void>& outcome) {
            if (!done.active()) return;
            if (!outcome) {
                trace("Preset: " + outcome.error().message);
                ErrorDisplay::show(message);
            }
            done({});
        }));
    };
}

/// Reads the preset into `text` at once, and then loads its font and patterns. `finish` runs before `done`.
void apply(StyledText& text, Scope& styling, std::string_view preset, const xml::StyleReading& reading,
           std::function<void()> finish, const Callback<>& done) {
    styling.cancel();
    pugi::xml_document document;
    const bool parsed = bool(document.load_buffer(preset.data(), preset.size()));
    if (!parsed) trace("Preset: the style document cannot be read");
    const pugi::xml_node root = document.document_element();

    std::vector<LoadStep> steps;
    if (parsed) {
        const xml::StylePatterns patterns = xml::readStyle(text, root, reading);
        steps.push_back(orShow(loadFont(text, styling), ErrorDisplay::ERROR_LOADING_FONT));
        if (patterns.face) {
            steps.push_back(
                orShow(loadPattern(text.fill, *patterns.face, styling), ErrorDisplay::ERROR_LOADING_PATTERN));
        }
        if (patterns.outline) {
            steps.push_back(
                orShow(loadPattern(text.outlineFill, *patterns.outline, styling), ErrorDisplay::ERROR_LOADING_PATTERN));
        }
    }
    // Each load answers on a later turn; so must a preset that loads nothing.
    loop().post(styling.pending([&styling, steps = std::move(steps), finish = std::move(finish), done]() mutable {
        runSteps(styling, std::move(steps), false, styling.pending([finish, done](const Result<void>&) {
            finish();
            done();
        }));
    }));
}

/// The layer's icon becomes a copy of the preset's, which stands for the look it now has.
void takeIcon(LayerModel& layer, Scope& styling, catalog::PresetModel& preset) {
    preset.load(styling.pending([&layer](Result<BitmapData> icon) {
        if (icon && *icon) layer.iconBitmapData = *icon;
    }));
}

}  // namespace

void ApplyPreset::toCallout(CalloutLayerModel& layer, const Callback<>& done) {
    ConstraintTextModel& text = layer.constrainedText;
    // The item parses its text anew for every reader.
    const std::string preset = layer.calloutModel()->presetXML();
    apply(
        text, layer.styling(), preset, xml::CALLOUT_PRESET, [&text] { text.backupFill(); }, done);
}

void ApplyPreset::toCaption(CalloutLayerModel& layer, const std::shared_ptr<catalog::PresetModel>& preset,
                            const Callback<>& done) {
    ConstraintTextModel& text = layer.constrainedText;
    apply(
        text, layer.styling(), preset->xml(), xml::TEXT_PRESET, [&text] { text.backupFill(); }, done);
    takeIcon(layer, layer.styling(), *preset);
}

void ApplyPreset::toText(TextLayerModel& layer, const std::shared_ptr<catalog::PresetModel>& preset,
                         const Callback<>& done) {
    layer.setPresetID(preset->id());
    apply(
        layer, layer.styling(), preset->xml(), xml::TEXT_PRESET, [] {}, done);
    takeIcon(layer, layer.styling(), *preset);
}

}  // namespace varnelt::document
