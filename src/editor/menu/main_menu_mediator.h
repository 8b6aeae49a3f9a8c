#pragma once

#include <optional>

#include "context/back_key_handler.h"
#include "editor/menu/main_menu_view.h"
#include "mvc/actors.h"

namespace varnelt::mvc {
class Facade;
}

namespace varnelt::editor {

struct MenuTypeChoice {
    int type = 0;
};

/// The menu bar on the bus. The back key steps back by the type on show.
class MainMenuMediator : public mvc::ViewMediator<MainMenuView>, public context::BackKeyMenu {
public:
    static constexpr std::string_view NAME = "MainMenuMediator";

    static constexpr mvc::Notification<MenuTypeChoice> SHOW_TYPE{"MainMenuMediatorShowType"};
    static constexpr mvc::Notification<MenuItemChoice> SELECT_MENU{"MainMenuMediatorSelectMenu"};
    static constexpr mvc::Notification<> HIDE_MENU{"MainMenuMediatorHideMenu"};
    static constexpr mvc::Notification<> SHOW_MENU{"MainMenuMediatorShowMenu"};
    static constexpr mvc::Notification<> PANE_ZOOM_TOGGLE{"MainMenuMediatorPanZoomToggle"};

    explicit MainMenuMediator(std::shared_ptr<MainMenuView> view) : ViewMediator(NAME, std::move(view)) {}

    std::optional<int> currentType() const override;
    void selectItem(int id) override { sendNotification(MainMenuView::SELECT, {id}); }

private:
    void onRegister() override;
    /// Takes the bar, with every type that it built, off the editor.
    void onRemove() override { view().close(); }
};

/// Offers the main menu type, with EXIT, SAVE and the three tool buttons.
void registerMainMenu(mvc::Facade& facade);

}  // namespace varnelt::editor
