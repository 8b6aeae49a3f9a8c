#pragma once

#include <memory>

#include "platform/core/scope.h"

namespace varnelt::catalog {
class PresetModel;
}

namespace varnelt::document {

class CalloutLayerModel;
class TextLayerModel;

/// Gives a text the look of a style preset, and loads the font and then the patterns that the preset names.
///
/// What is unknown or does not load is shown to the user in the error popup, and the rest is applied all the same.
/// `done` comes once, on a later turn, unless the layer is destroyed, restored or given another preset first.
/// The caller keeps the layer alive.
struct ApplyPreset {
    /// The preset of the layer's bubble, its justification included. The face that results is the one to revert to.
    static void toCallout(CalloutLayerModel& layer, const Callback<>& done);
    /// The text keeps its justification, and takes the preset's id and a copy of its icon.
    static void toText(TextLayerModel& layer, const std::shared_ptr<catalog::PresetModel>& preset,
                       const Callback<>& done);
    /// A template's caption is styled as a text is, and keeps its justification too. The face that results is the one
    /// to revert to, and a copy of the preset's icon stands for the caption's look.
    static void toCaption(CalloutLayerModel& layer, const std::shared_ptr<catalog::PresetModel>& preset,
                          const Callback<>& done);
};

}  // namespace varnelt::document
