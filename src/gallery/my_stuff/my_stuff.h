#pragma once

#include "gallery/root/gallery_root.h"
#include "ui/view/view.h"

namespace varnelt::gallery {

/// MY STUFF: the user's pictures and cutouts.
class VaRidevoView : public ui::View {};

class VaRidevoMediator : public ScreenMediator<VaRidevoView> {
public:
    static constexpr std::string_view NAME = "VaRidevoMediator";
    explicit VaRidevoMediator(std::shared_ptr<VaRidevoView> view) : ScreenMediator(NAME, std::move(view)) {}
};

/// Builds MY STUFF anew on the gallery and registers its mediator.
void openMyStuff(mvc::Facade& facade);

/// MY STUFF, its deletes and the previews.
void registerMyStuff(mvc::Facade& facade);

}  // namespace varnelt::gallery
