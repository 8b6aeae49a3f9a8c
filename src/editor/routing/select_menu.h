#pragma once

#include <memory>

namespace varnelt::document {
class MaskLayerModel;
}
namespace varnelt::mvc {
class Facade;
}

namespace varnelt::editor {

/// The mask that the user is placing the photo in, from the long press that began it to CANCEL or DONE. CANCEL puts
/// this one back, even after a tap on the background has ended its selection.
struct MaskPositioning {
    static MaskPositioning& instance();
    std::weak_ptr<document::MaskLayerModel> mask;
};

/// Carries out the menu ids of every menu type ("MainMenuViewSelect"), and offers the two menu types of positioning
/// the photo in a mask.
void registerMenuRouting(mvc::Facade& facade);

}  // namespace varnelt::editor
