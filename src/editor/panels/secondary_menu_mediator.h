/*
 * Ties the bottom panel host to the notification bus: each notification registered here becomes
 * one call on the view or on the panel area inside it. `onRemove` names `ui::View::close` in full,
 * because the host's own `close` only collapses it to its edge.
 */
#pragma once

#include "editor/panels/secondary_menu_view.h"
#include "mvc/actors.h"

namespace varnelt::editor {

// The id means a bottom panel in `SELECT_PANEL` and a tab within the shown panel in
// `SELECT_SUB_MENU`.
struct PanelChoice {
    int id = 0;
};

/// The bottom panel host on the bus.
class SecondaryMenuMediator : public mvc::ViewMediator<SecondaryMenuView> {
public:
    static constexpr std::string_view NAME = "SecondaryMenuMediator";

    static constexpr mvc::Notification<PanelChoice> SELECT_PANEL{"SecondaryMenuMediatorSelectPanel"};
    static constexpr mvc::Notification<PanelChoice> SELECT_SUB_MENU{"SecondaryMenuMediatorSelectSubMenu"};
    static constexpr mvc::Notification<> SHOW_FACE_OPTIONS{"SecondaryMenuMediatorShowFaceOptions"};
    static constexpr mvc::Notification<> HIDE_FACE_OPTIONS{"SecondaryMenuMediatorHideFaceOptions"};
    static constexpr mvc::Notification<> SHOW{"SecondaryMenuMediatorShow"};
    static constexpr mvc::Notification<> OPEN{"SecondaryMenuMediatorOpen"};
    static constexpr mvc::Notification<> HIDE{"SecondaryMenuMediatorHide"};
    static constexpr mvc::Notification<> SELECT_CUTOUT_ERASE{"SecondaryMenuMediatorSelectCutoutErase"};
    static constexpr mvc::Notification<> VISIBILITY_TOGGLE{"SecondaryMenuMediatorVisibilityToggle"};

    explicit SecondaryMenuMediator(std::shared_ptr<SecondaryMenuView> view) : ViewMediator(NAME, std::move(view)) {}

private:
    void onRegister() override {
        handle(SELECT_PANEL, [this](const PanelChoice& choice) { view().selectPanel(choice.id); });
        // Reaches only the panel shown at that moment, so the panel has to be selected first: with
        // the overlays panel up, id 3 opens FRAMES. A panel without sub-menus ignores it.
        handle(SELECT_SUB_MENU, [this](const PanelChoice& choice) { view().menuPanel().selectSubMenu(choice.id); });
        handle(SHOW_FACE_OPTIONS, [this] { view().menuPanel().setFaceVisibility(true); });
        handle(HIDE_FACE_OPTIONS, [this] { view().menuPanel().setFaceVisibility(false); });
        handle(SHOW, [this] { view().show(); });
        // Acts like a press on the arrow of a collapsed host, whereas `SHOW` also enables the host
        // and fades it in.
        handle(OPEN, [this] { view().open(); });
        handle(HIDE, [this] { view().hide(); });
        handle(SELECT_CUTOUT_ERASE, [this] { view().selectCutoutErase(); });
        handle(VISIBILITY_TOGGLE, [this] { view().visibilityToggle(); });
    }
    /// The host goes with every panel that it built.
    void onRemove() override { view().ui::View::close(); }
};

}  // namespace varnelt::editor
