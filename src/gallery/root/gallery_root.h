#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "mvc/actors.h"
#include "ui/buttons/simple_button.h"
#include "ui/view/view.h"

namespace varnelt::ui {
class ImageView;
class TextView;
}  // namespace varnelt::ui

namespace varnelt::gallery {

/// The ids of the top menu's entries, which are their places in it plus one.
enum class TopMenuId { NONE = 0, CREATE = 1, MY_STUFF = 2, HELP = 3 };

struct TopMenuChoice {
    TopMenuId id = TopMenuId::NONE;
};

/// A tap on an entry, or a command that opens a screen as if it were tapped.
inline constexpr mvc::Notification<TopMenuChoice> TOP_MENU_VIEW_SELECT{"TopMenuViewSelect"};
/// Highlights an entry without opening anything.
inline constexpr mvc::Notification<TopMenuChoice> TOP_MENU_MEDIATOR_SELECT{"TopMenuMediatorSelect"};

/// Holds every screen of the gallery, the top menu first. Screens added later lie above the earlier ones. The gallery
/// is always laid out upright, so it ignores turns of the device.
class GalleryView : public ui::View {
public:
    void changeOrientation() override {}

protected:
    void onDraw(bool propagate) override;
};

/// A mediator whose removal takes its screen off the gallery and destroys it.
template <class V>
class ScreenMediator : public mvc::ViewMediator<V> {
protected:
    using mvc::ViewMediator<V>::ViewMediator;
    void onRemove() override { this->view().close(); }
};

class GalleryMediator : public ScreenMediator<GalleryView> {
public:
    static constexpr std::string_view NAME = "GalleryMediator";
    explicit GalleryMediator(std::shared_ptr<GalleryView> view) : ScreenMediator(NAME, std::move(view)) {}
};

/// An icon above its label. Selected, both show in the menu's green.
class TopMenuButton : public ui::IIGroupable {
public:
    TopMenuButton(std::string icon, std::string label) : icon_(std::move(icon)), label_(std::move(label)) {}

protected:
    void onDraw(bool propagate) override;
    void onAdded() override;
    void onSelect() override;

private:
    std::string icon_;
    std::string label_;
    std::shared_ptr<ui::ImageView> iconView_;
    std::shared_ptr<ui::TextView> labelView_;
};

/// The band at the top of the gallery with CREATE, MY STUFF and HELP. A tap sends `TOP_MENU_VIEW_SELECT`.
class TopMenuView : public ui::View {
public:
    static constexpr double HEIGHT = 150;

    /// Deselects the highlighted entry, and highlights `id` unless it is `NONE`.
    void select(TopMenuId id);
    TopMenuId selected() const { return selectedId_; }

protected:
    void onDraw(bool propagate) override;
    void onAdded() override;

private:
    std::vector<std::shared_ptr<TopMenuButton>> buttons_;
    TopMenuId selectedId_ = TopMenuId::NONE;
};

class TopMenuMediator : public ScreenMediator<TopMenuView> {
public:
    static constexpr std::string_view NAME = "TopMenuMediator";
    explicit TopMenuMediator(std::shared_ptr<TopMenuView> view) : ScreenMediator(NAME, std::move(view)) {}

protected:
    void onRegister() override;
};

/// The gallery root and the top menu. They exist from the gallery's start until the app ends.
GalleryView& galleryRoot(mvc::Facade& facade);

/// Puts `view` on top of the gallery and registers its mediator `M`, made from the view.
template <class M, class V>
std::shared_ptr<V> openScreen(mvc::Facade& facade, std::shared_ptr<V> view) {
    galleryRoot(facade).addView(view);
    facade.registerMediator(std::make_shared<M>(view));
    return view;
}

/// Shows or hides the view of a screen's mediator, when it is registered.
template <class M>
void showScreen(mvc::Facade& facade, bool shown) {
    if (const auto screen = facade.retrieveMediator<M>()) screen->view().setShown(shown);
}

/// The start of the gallery, its root, its menu and the switch between its screens.
void registerGalleryRoot(mvc::Facade& facade);

}  // namespace varnelt::gallery
