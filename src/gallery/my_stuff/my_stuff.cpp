#include "gallery/my_stuff/my_stuff.h"

namespace varnelt::gallery {

void openMyStuff(mvc::Facade& facade) {
    openScreen<VaRidevoMediator>(facade, ui::make<VaRidevoView>());
}

void registerMyStuff(mvc::Facade&) {}

}  // namespace varnelt::gallery
