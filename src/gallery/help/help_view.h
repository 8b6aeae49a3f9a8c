#pragma once

#include "gallery/root/gallery_root.h"
#include "ui/view/view.h"

namespace varnelt::gallery {

/// The help pages, laid over the whole gallery.
class HelpView : public ui::View {};

/// It removes itself when the pages close.
class HelpMediator : public ScreenMediator<HelpView> {
public:
    static constexpr std::string_view NAME = "HelpMediator";
    explicit HelpMediator(std::shared_ptr<HelpView> view) : ScreenMediator(NAME, std::move(view)) {}
};

void openHelp(mvc::Facade& facade);

/// Lays the template chooser's help picture over `host`, which it closes itself. Returns it.
std::shared_ptr<ui::View> showTemplateHelp(ui::View& host);

/// Help, what's new and the rate box.
void registerHelp(mvc::Facade& facade);

}  // namespace varnelt::gallery
