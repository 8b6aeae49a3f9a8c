#pragma once

#include <string>

#include "document/template.h"

namespace varnelt::test {

/// The values of a layer that a save and a reload keep, as one line; shadow offsets to within rounding.
std::string describe(const document::LayerModel& layer);
/// One line for each layer, bottom first.
std::string describe(const document::Template& document);

}  // namespace varnelt::test
