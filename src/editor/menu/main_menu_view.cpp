/*
 * Draws the black strip of the editor's menu and switches between menu types on top of it.
 * showType builds a type from the MenuTypes registry once, keeps it in menus_ and makes it
 * currentMenu_, the one that select, panZoomToggle and changeOrientation act on.
 */
#include "editor/menu/main_menu_view.h"

#include "context/context.h"
#include "context/drawing/draw.h"
#include "editor/editor_view.h"
#include "editor/menu/menu_type.h"
#include "platform/core/arithmetic.h"
#include "platform/core/trace.h"
#include "platform/time/tween.h"
#include "ui/view/static_view.h"

namespace varnelt::editor {
namespace {

constexpr double MENU_HEIGHT = 96;

}  // namespace

double MainMenuView::menuHeight() {
    return dp(MENU_HEIGHT);
}

double MainMenuView::backgroundHeight() const {
    return background_ ? background_->height() : 0;
}

void MainMenuView::onDraw(bool propagate) {
    buildBackground();
    ui::View::onDraw(propagate);
}

void MainMenuView::buildBackground() {
    if (background_) removeView(*background_);
    background_ = ui::make<ui::SpriteView>(
        context::DrawSprite::drawRect({0, 0, double(toInt(editorWidth())), double(toInt(menuHeight()))}, 0x000000, 1));
    // Index 0 keeps a rebuilt strip beneath the types already added.
    addView(background_, 0);
}

void MainMenuView::showType(int type) {
    setVisible(true);
    if (type == currentType_) return;
    const auto* factory = MenuTypes::instance().find(type);
    // A type built earlier needs no factory, so past this line a missing menu implies a factory to
    // call below.
    if (!factory && !menus_.contains(type)) return trace("There is no menu type " + std::to_string(type));
    currentType_ = type;

    const bool landscape = context::Context::instance().isLandscape();
    if (const auto leaving = currentMenu_) {
        leaving->disable();
        Tween::to(*leaving, SLIDE_TIME, {.x = landscape ? editorWidth() - SLIDE : -SLIDE, .autoAlpha = 0},
                  {.ease = Ease::QuintOut});
    }

    auto& menu = menus_[type];
    if (!menu) {
        menu = (*factory)();
        addView(menu);
    }
    currentMenu_ = menu;
    // A kept type was disabled, moved and faded when it last left, so its place, touches and alpha
    // are all restored before it slides in.
    place(*menu);
    menu->layOut();
    menu->enable();
    menu->setAlpha(1);
    menu->setVisible(true);
    if (!landscape) menu->setX(0);
    Tween::from(*menu, SLIDE_TIME, {.x = menu->x() + SLIDE, .autoAlpha = 0}, {.ease = Ease::QuintOut});
}

void MainMenuView::place(MenuType& type) {
    if (context::Context::instance().isLandscape()) {
        // Turned about the frame's far corner, a point (x, y) of the type lands at (editorWidth()
        // - y, x): at a width of 1000, y = 50 falls at 950.
        type.setRotation(90);
        type.setPosition(editorWidth(), 0);
    } else {
        type.setRotation(0);
        type.setPosition(0, 0);
    }
}

void MainMenuView::select(int id) {
    setVisible(true);
    if (currentMenu_) currentMenu_->select(id);
}

void MainMenuView::panZoomToggle() {
    if (currentMenu_) currentMenu_->panZoomToggle();
}

void MainMenuView::changeOrientation() {
    if (isDrawn()) buildBackground();
    ui::View::changeOrientation();
    if (!currentMenu_) return;
    // A slide still running aims at the old orientation's position and may have left the type half
    // faded.
    Tween::cancel(*currentMenu_);
    place(*currentMenu_);
    currentMenu_->setAlpha(1);
    currentMenu_->setVisible(true);
    currentMenu_->layOut();
}

}  // namespace varnelt::editor
