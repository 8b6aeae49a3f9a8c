#pragma once

namespace varnelt::tools {

/// The starting values for stamps and frames: a stamp's opacity, its shadow's intensity, paint and header, and the
/// frame's opacity. Only the shadow editor asks for some of them.
void offerStampViewModels();

}  // namespace varnelt::tools
