#pragma once

#include <map>
#include <memory>

#include "mvc/notification.h"
#include "ui/view/view.h"

namespace varnelt::ui {
class SpriteView;
}

namespace varnelt::editor {

class MenuType;

/// The body of "MainMenuViewSelect": a menu id. 0 stands for no step at all.
struct MenuItemChoice {
    int id = 0;
};

/// The editor's strip of step buttons, along the top of the screen in portrait and its left edge in landscape. It
/// shows one menu type at a time, and slides and fades one type out and the next in. It never touches the document.
class MainMenuView : public ui::View {
public:
    static constexpr mvc::Notification<MenuItemChoice> SELECT{"MainMenuViewSelect"};
    static constexpr Duration SLIDE_TIME = std::chrono::milliseconds(500);
    /// Pixels of the screen, whatever the scale.
    static constexpr double SLIDE = 100;

    /// The menu types. Features offer each under its number (`MenuTypes`).
    enum TypeId : int {
        TYPE_MAIN = 0,
        TYPE_POSITION_MASK = 11,
        TYPE_EDIT_TEXT = 12,
        TYPE_TEXT_ISOLATION = 13,
        TYPE_CALLOUT_ISOLATION = 14,
        TYPE_POSITION_MASK_2 = 15,
        TYPE_CUTOUT_CREATE_NEW = 16,
        TYPE_CUTOUT_ADD_MORE = 17,
        TYPE_CUTOUT_CROP = 18,
        TYPE_CUTOUT_DRAW = 19,
        TYPE_CUTOUT_EDIT = 20,
    };
    /// What the buttons send. 2 to 6, 29 and 30 are carried by none.
    enum MenuId : int {
        GALLERY = 1,
        CROP = 2,
        OVERLAYS = 3,
        CALLOUTS = 4,
        TEXT = 5,
        LAYERS = 6,
        COMMIT_MASK = 20,
        SAVE = 22,
        CANCEL_TEXT = 23,
        OK_TEXT = 24,
        BACK_TEXT_ISOLATION = 25,
        DONE_TEXT_ISOLATION = 26,
        BACK_CALLOUT_ISOLATION = 27,
        DONE_CALLOUT_ISOLATION = 28,
        SAVE_CANCEL = 29,
        SAVE_SAVE = 30,
        BACK_MASK = 31,
        CANCEL_CUTOUT_CREATE_NEW = 32,
        BACK_CUTOUT_CROP = 33,
        NEXT_CUTOUT_CROP = 34,
        CANCEL_CUTOUT_DRAW = 35,
        IMPORT_CUTOUT_DRAW = 36,
        CANCEL_CUTOUT_EDIT = 37,
        SAVE_CUTOUT_EDIT = 38,
        CANCEL_CUTOUT_ADD_MORE = 39,
        SEARCH_CUTOUT_ADD_MORE = 40,
        EXTRA_OVERLAYS = 100,
        EXTRA_PAN_ZOOM = 101,
        EXTRA_LAYERS = 102,
    };
    /// Before the first type is asked for.
    static constexpr int NO_TYPE = -15;

    /// The bar's depth: 96 dp. Everything that must stay clear of the bar reads it.
    static double menuHeight();

    /// Shows the type of that number, building it the first time. The type on show slides out and takes no more
    /// touches, so that a second tap cannot act on a screen that is gone. A number that nobody offered is ignored.
    void showType(int type);
    /// Marks the step of that id in the type on show; 0 or less clears the mark.
    void select(int id);
    /// At once. `showType` and `select` show it again.
    void hide() { setVisible(false); }
    void panZoomToggle();
    /// Removes the mask's menu: there is nothing to remove.
    void removeFaceMenu() {}

    int currentType() const { return currentType_; }
    std::shared_ptr<MenuType> currentMenu() const { return currentMenu_; }
    double backgroundHeight() const;

    void changeOrientation() override;

protected:
    void onDraw(bool propagate) override;

private:
    void buildBackground();
    /// Turns and places the type for the orientation.
    void place(MenuType& type);

    std::shared_ptr<ui::SpriteView> background_;
    std::map<int, std::shared_ptr<MenuType>> menus_;
    std::shared_ptr<MenuType> currentMenu_;
    int currentType_ = NO_TYPE;
};

}  // namespace varnelt::editor
