/*
 * Carries notifications from the bus to the menu bar view and offers the type of bar shown at
 * rest. Taps go the other way, sent by the menu type itself as SELECT.
 */
#include "editor/menu/main_menu_mediator.h"

#include "editor/menu/menu_type.h"

namespace varnelt::editor {

std::optional<int> MainMenuMediator::currentType() const {
    const int type = view().currentType();
    // NO_TYPE leaves here as an empty optional, while TYPE_MAIN, which is 0, is a real type and
    // must stay distinct from it.
    return type == MainMenuView::NO_TYPE ? std::nullopt : std::optional(type);
}

void MainMenuMediator::onRegister() {
    handle(SHOW_TYPE, [this](const MenuTypeChoice& choice) { view().showType(choice.type); });
    handle(SELECT_MENU, [this](const MenuItemChoice& choice) { view().select(choice.id); });
    handle(HIDE_MENU, [this] { view().hide(); });
    handle(SHOW_MENU, [this] { view().setVisible(true); });
    handle(PANE_ZOOM_TOGGLE, [this] { view().panZoomToggle(); });
}

namespace {

/// The bar of the editor at rest.
class MainType final : public MenuType {
public:
    using MenuType::MenuType;
};

}  // namespace

void registerMainMenu(mvc::Facade&) {
    // EXIT names no icon and so gets the arrow.
    offerMenuType<MainType>(MainMenuView::TYPE_MAIN,
                            {
                                .first = {MainMenuView::GALLERY, "EXIT"},
                                .second = StepSpec{MainMenuView::SAVE, "SAVE", "editor/save-icon"},
                                .extraButtons = true,
                            });
}

}  // namespace varnelt::editor
