#pragma once

#include "support/layout_check.h"

namespace varnelt::test {

/// The app's controls, panels, pop-ups and interface pictures, and the faults of layout that its design makes on
/// purpose.
LayoutRules appLayoutRules();

}  // namespace varnelt::test
