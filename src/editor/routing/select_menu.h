#pragma once

#include <memory>

#include "editor/registry.h"

namespace varnelt::document {
class MaskLayerModel;
}
namespace varnelt::mvc {
class Facade;
}

namespace varnelt::editor {

/// Asked before the picture in the editor is dropped: by EXIT and the back key, and by closing the window.
inline constexpr const char* LEAVE_QUESTION =
    "Warning!\nYour current work will be lost.\nAre you sure you want to proceed?";

/// The mask that the user is placing the photo in, from the long press that began it to CANCEL or DONE. CANCEL puts
/// this one back, even after a tap on the background has ended its selection.
struct MaskPositioning {
    static MaskPositioning& instance();
    std::weak_ptr<document::MaskLayerModel> mask;
};

/// The part of a menu id that only a tool can carry out, which the tool offers under the id. The cutout maker offers
/// 33, a new source screen, which CANCEL of the draw step (35) shows too.
using MenuSteps = Registry<int, void()>;

/// Carries out the menu ids of every menu type ("MainMenuViewSelect"), and offers the two menu types of positioning
/// the photo in a mask.
void registerMenuRouting(mvc::Facade& facade);

}  // namespace varnelt::editor
