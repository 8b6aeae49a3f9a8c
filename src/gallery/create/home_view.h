#pragma once

#include "gallery/root/gallery_root.h"
#include "ui/view/view.h"

namespace varnelt::gallery {

/// CREATE: the sources of a new picture.
class HomeView : public ui::View {
public:
    void disposeList() {}
    void restoreList() {}
};

class HomeMediator : public ScreenMediator<HomeView> {
public:
    static constexpr std::string_view NAME = "HomeMediator";
    explicit HomeMediator(std::shared_ptr<HomeView> view) : ScreenMediator(NAME, std::move(view)) {}
};

void openCreateScreen(mvc::Facade& facade);

/// CREATE and its photo sources.
void registerCreate(mvc::Facade& facade);

}  // namespace varnelt::gallery
