#include "gallery/create/home_view.h"

namespace varnelt::gallery {

void openCreateScreen(mvc::Facade& facade) {
    openScreen<HomeMediator>(facade, ui::make<HomeView>());
}

void registerCreate(mvc::Facade&) {}

}  // namespace varnelt::gallery
