#include "gallery/choosers/choosers.h"

namespace varnelt::gallery {

void registerChoosers(mvc::Facade&) {}

}  // namespace varnelt::gallery
