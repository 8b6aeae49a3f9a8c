#include "gallery/help/help_view.h"

#include "gallery/help/whats_new.h"

namespace varnelt::gallery {

void openHelp(mvc::Facade& facade) {
    openScreen<HelpMediator>(facade, ui::make<HelpView>());
}

std::shared_ptr<ui::View> showTemplateHelp(ui::View&) {
    return nullptr;
}

void showWhatsNewOnce(mvc::Facade&) {}

void registerHelp(mvc::Facade&) {}

}  // namespace varnelt::gallery
