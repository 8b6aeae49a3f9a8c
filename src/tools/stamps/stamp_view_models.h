#pragma once

namespace varnelt::tools {

/// The sliders' starting values for stamps and frames: a stamp's opacity and shadow intensity, and the frame's
/// opacity. Nothing on screen asks for them yet.
void offerStampViewModels();

}  // namespace varnelt::tools
