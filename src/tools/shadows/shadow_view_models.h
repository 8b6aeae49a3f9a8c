#pragma once

#include "context/view_model.h"
#include "platform/core/geometry.h"

namespace varnelt::document {
struct Fill;
}

namespace varnelt::tools {

/// The starting values of a shadow editor's sliders and pad, as the layer stores them: blur and spread 0..1, and the
/// offset as the pad shows it (the canvas draws it twice as far).
class ShadowViewModel : public context::ViewModel {
public:
    using ViewModel::ViewModel;

    double blur = 0;
    double spread = 0;
    /// No builder sets it, and no view reads it.
    double alpha = 0;
    Point position;
    /// The layer's own shadow fill, for whoever needs it. Null by default.
    document::Fill* fill = nullptr;
};

/// The shadow editors' keys: the pads and sliders of the stamps' and of the texts' (but the stamp's intensity, which
/// the stamp panels offer). Each answers from the selected layer of its kind, and with the defaults for any other
/// selection.
void offerShadowViewModels();

}  // namespace varnelt::tools
