/*
 * Hosts the bottom panels: a background, an arrow tab that collapses it, and an area that builds,
 * caches and swaps the panels. `selectPanel` first fits height, background and area to the new id,
 * then has the area show the panel, and last slides the host up. `panelHeight_` and
 * `backgroundLength_` are the shared measures, so they must be set before anything is placed by
 * them. Whenever the host moves or is toggled, `TOP` tells listeners where its upper edge is or
 * will be.
 */
#include "editor/panels/secondary_menu_view.h"

#include <algorithm>

#include "context/analytics.h"
#include "context/context.h"
#include "context/drawing/draw.h"
#include "editor/editor_view.h"
#include "platform/core/arithmetic.h"
#include "platform/time/tween.h"
#include "ui/view/image_view.h"
#include "ui/view/static_view.h"

namespace varnelt::editor {
namespace {

constexpr double MENU_WIDTH = 690;
constexpr double SMALL_PHONE_MAX_WIDTH = 640;  // pixels
constexpr double SMALL_PHONE_MARGIN = 20;
constexpr double MENU_OFFSET = 15;
/// In landscape the overlays gallery leaves the layers strip's width free.
constexpr double OVERLAYS_LANDSCAPE_SHORTENING = 144;
constexpr double WAITING_BELOW = 50;
constexpr double COLLAPSED_EDGE = 10;
constexpr double TAB_WIDTH = 56;
constexpr double TAB_HEIGHT = 36;
constexpr double TAB_REACH_ABOVE = 10;

// True for ids outside the list: 1 has the arrow tab, 2 does not.
bool showsTab(int id) {
    static constexpr int WITHOUT_TAB[] = {2, 6, 9, 10, 11, 12, 13, 14};
    return std::ranges::find(WITHOUT_TAB, id) == std::end(WITHOUT_TAB);
}

}  // namespace

double SecondaryMenuView::menuWidth() {
    if (context().smallPhone() && !context().isTablet()) {
        // The limit is in pixels, the margin in dp: an editor 720 wide counts as 640, less 20 dp.
        return std::min(editorWidth(), SMALL_PHONE_MAX_WIDTH) - dp(SMALL_PHONE_MARGIN);
    }
    return dp(MENU_WIDTH);
}

double SecondaryMenuView::menuOffset() {
    return dp(MENU_OFFSET);
}

double SecondaryMenuView::fullHeight() {
    // The tablet is asked first, so its height wins should both flags be set.
    return dp(context().isTablet() ? 412 : context().smallPhone() ? 398 : 440);
}

double SecondaryMenuView::fullHeightLandscape() {
    return dp(context().isTablet() ? 402 : 382);
}

double SecondaryMenuView::heightFor(int id) {
    const bool landscape = context().isLandscape();
    const bool small = context().smallPhone();
    switch (id) {
        case MenuPanelView::CALLOUT_EDIT_COLOR: return dp(358);
        case MenuPanelView::CUTOUT_EDIT_COLOR: return dp(250);
        case MenuPanelView::OVERLAYS:
            // Only small phones and tablets have a landscape height of their own.
            return (small || context().isTablet()) && landscape ? fullHeightLandscape() : fullHeight();
        case MenuPanelView::CALLOUTS_MODAL:
        case MenuPanelView::TEXT_STYLE_MODAL:
            if (context().isTablet()) return dp(landscape ? 332 : 312);
            if (small) return dp(landscape ? 300 : 272);
            return dp(300);
        case MenuPanelView::CUTOUT: return dp(small ? 200 : 220);
        default: return dp(small ? 146 : 160);
    }
}

// The host's y when the whole panel is visible: an editor 1136 high and a panel of 440 give 696.
double SecondaryMenuView::shownY() const {
    return editorHeight() - panelHeight_;
}

void SecondaryMenuView::onDraw(bool propagate) {
    // The tallest everyday layout is assumed until a panel is selected; background and area below
    // are both sized from it.
    panelHeight_ = heightFor(MenuPanelView::OVERLAYS);
    buildBackground(editorWidth());
    arrowButton_ = addView(ui::make<ArrowButton>());
    listen(*arrowButton_, ui::InteractiveViewEvent::CLICK, [this] { tabAction(); });
    menuPanel_ = addView(ui::make<MenuPanelView>(menuWidth(), roundHalfUp(panelHeight_ - 2 * menuOffset())));
    ui::View::onDraw(propagate);
}

void SecondaryMenuView::onAdded() {
    ui::View::onAdded();
    placeArrow();
    placePanelArea(false);
    arrowButton_->extendHitArea(2, 1, 0, -dp(TAB_REACH_ABOVE));
    // It waits below the screen for its first panel.
    setVisible(false);
    setPosition(0, editorHeight() + dp(WAITING_BELOW));
}

void SecondaryMenuView::buildBackground(double length) {
    if (background_) removeView(*background_);
    // Kept before truncation, since `selectPanel` compares it with a freshly computed length.
    backgroundLength_ = length;
    background_ = ui::make<ui::SpriteView>(
        context::DrawSprite::drawRect({0, 0, double(toInt(length)), double(toInt(panelHeight_))}, BACKGROUND, 1));
    // Index 0 keeps a rebuilt background beneath the arrow and the panels.
    addView(background_, 0);
}

void SecondaryMenuView::placeArrow() {
    // The negative y puts the tab on top of the panel's upper edge.
    arrowButton_->setPosition(halve(backgroundLength_ - arrowButton_->getWidth()), -arrowButton_->getHeight());
}

void SecondaryMenuView::placePanelArea(bool overlaysInLandscape) {
    const double areaHeight = roundHalfUp(panelHeight_ - 2 * menuOffset());
    menuPanel_->setY(menuOffset());
    if (!context().isLandscape()) {
        menuPanel_->setBounds(menuWidth(), areaHeight);
        menuPanel_->setX(halve(context().stageWidth() - menuWidth()));
    } else if (overlaysInLandscape) {
        menuPanel_->setBounds(backgroundLength_ - 2 * menuOffset(), areaHeight);
        menuPanel_->setX(backgroundLength_);
    } else {
        // The far end of a centred span: landscape panels lay themselves out from there.
        const double length = context().stageHeight();
        menuPanel_->setBounds(menuWidth(), areaHeight);
        // A length of 1000 and a menu of 690 leave 155 on either side, so x is 845, the far end.
        menuPanel_->setX(length - halve(length - menuWidth()));
    }
}

void SecondaryMenuView::selectPanel(int id) {
    const double oldHeight = panelHeight_;
    currentID_ = id;
    if (id != MenuPanelView::NONE) {
        panelHeight_ = heightFor(id);
        if (context().isLandscape()) {
            const bool overlays = id == MenuPanelView::OVERLAYS;
            const double length =
                overlays ? context().stageHeight() - dp(OVERLAYS_LANDSCAPE_SHORTENING) : context().stageHeight();
            // Must precede `placePanelArea`, which reads `backgroundLength_` for the overlays.
            if (length != backgroundLength_) buildBackground(length);
            placePanelArea(overlays);
        }
        arrowButton_->setVisible(showsTab(id));
        // A new height needs a full relayout: from the overlays at 440 dp to the cutout panel at
        // 220, for instance. It comes before `selectMenuPanel`, whose factory receives the bounds
        // of the area.
        if (panelHeight_ != oldHeight) changeOrientation();
    }
    menuPanel_->selectMenuPanel(id);
    show();
}

void SecondaryMenuView::changeOrientation() {
    const bool overlays = currentID_ == MenuPanelView::OVERLAYS;
    const bool landscape = context().isLandscape();
    // Of the overlays heights, only these devices' depend on the orientation.
    if (overlays && (context().smallPhone() || context().isTablet())) panelHeight_ = heightFor(currentID_);
    double length = editorWidth();
    if (overlays)
        length = landscape ? context().stageHeight() - dp(OVERLAYS_LANDSCAPE_SHORTENING) : context().stageWidth();
    buildBackground(length);
    placeArrow();
    placePanelArea(overlays && landscape);
    ui::View::changeOrientation();
    // Jumps to the open position without a slide, so a collapsed host stands open after a
    // relayout.
    setPosition(0, shownY());
    sendNotification(TOP, shownY());
}

void SecondaryMenuView::show() {
    enable();
    slideTo(shownY(), 1);
}

void SecondaryMenuView::hide() {
    disable();
    slideTo(editorHeight(), 0);
}

void SecondaryMenuView::open() {
    // A selected arrow means collapsed. Setting it first makes `tabAction` slide up whatever the
    // state was; `close` does the reverse.
    arrowButton_->select(true);
    tabAction();
}

void SecondaryMenuView::close() {
    arrowButton_->select(false);
    tabAction();
}

void SecondaryMenuView::tabAction() {
    const bool collapsed = arrowButton_->isSelected();
    context::TA::event("editor", "bottom panel arrow", collapsed ? "show" : "hide");
    // Collapsed, the host leaves an edge of 10 dp on screen, unlike `hide`, which takes it down
    // fully.
    const double y = collapsed ? shownY() : roundHalfUp(editorHeight() - dp(COLLAPSED_EDGE));
    slideTo(y);
    arrowButton_->select(!collapsed);
}

void SecondaryMenuView::slideTo(double y, std::optional<double> autoAlpha) {
    Tween::to(*this, SLIDE_TIME, {.y = y, .autoAlpha = autoAlpha}, {.ease = Ease::QuintOut});
    // Sends the target at once, not the position during the slide.
    sendNotification(TOP, y);
}

void SecondaryMenuView::visibilityToggle() {
    // A host that is faded out or still fading is left alone.
    if (alpha() != 1) return;
    setVisible(!visible());
    sendNotification(TOP, visible() ? y() : editorHeight());
}

void SecondaryMenuView::selectCutoutErase() {
    menuPanel_->selectCutoutErase();
}

void SecondaryMenuView::ArrowButton::onDraw(bool propagate) {
    addView(
        ui::make<ui::SpriteView>(context::DrawSprite::drawRect({0, 0, dp(TAB_WIDTH), dp(TAB_HEIGHT)}, BACKGROUND, 1)));
    up_ = addView(ui::make<ui::ImageView>("editor/menu-panel-arrow-up"));
    down_ = addView(ui::make<ui::ImageView>("editor/menu-panel-arrow-down"));
    ui::SimpleButton::onDraw(propagate);
    setBounds(dp(TAB_WIDTH), dp(TAB_HEIGHT));
    for (const auto& arrow : {up_, down_}) {
        arrow->setPosition(roundHalfUp((dp(TAB_WIDTH) - arrow->getWidth()) / 2),
                           roundHalfUp((dp(TAB_HEIGHT) - arrow->getHeight()) / 2));
    }
    // Sets the arrows to the current state, as `onSelect` does nothing until they exist.
    onSelect();
}

void SecondaryMenuView::ArrowButton::onSelect() {
    if (!up_) return;
    up_->setVisible(isSelected());
    down_->setVisible(!isSelected());
}

// Shows the panel of `menuID`. A reused panel that is already selected is only refreshed; `force`
// skips that shortcut but still takes the panel from the cache.
void MenuPanelView::selectMenuPanel(int menuID, bool force) {
    // The brush panel is built again even then, so that it shows the brush of the cutout now on the canvas.
    if (menuID == panelID_ && !force && reused(menuID)) {
        if (panel_) panel_->refreshModel();
        return;
    }
    // Stored for `NONE` too, so choosing the same panel afterwards runs the full path and makes it
    // visible again.
    panelID_ = menuID;
    // No panel comes with the host sliding away: the one shown goes with it rather than vanishing first.
    if (panel_ && menuID != NONE) panel_->setVisible(false);
    const auto* factory = Panels::instance().find(menuID);
    if (!factory) return;

    const auto previous = panel_;
    if (const auto cached = cache_.find(menuID); cached != cache_.end()) {
        panel_ = cached->second;
        // A cached panel was only hidden, so it has to come back in front of the others.
        addChildAt(panel_, numChildren());
        panel_->setVisible(true);
        panel_->refreshModel();
    } else {
        panel_ = (*factory)(boundsWidth(), boundsHeight());
        if (reused(menuID)) cache_[menuID] = panel_;
        addView(panel_);
    }
    // One that is not kept goes as soon as another takes its place.
    const bool kept = std::ranges::any_of(cache_, [&](const auto& entry) { return entry.second == previous; });
    // `previous` may be the very panel just shown again, which must stay.
    if (previous && previous != panel_ && !kept) removeView(*previous);
}

void MenuPanelView::selectSubMenu(int id) {
    // The cast gives null both for no panel and for one without sub-menus.
    if (auto* panel = dynamic_cast<ISecondaryPanel*>(panel_.get())) panel->selectSubMenu(id);
}

void MenuPanelView::setFaceVisibility(bool value) {
    auto* panel = dynamic_cast<IFaceOptions*>(panel_.get());
    if (!panel) return;
    faceVisible_ = value;
    // The panel's flag is the inverse: showing the faces means not only the new ones.
    panel->onlyNew(!value);
}

void MenuPanelView::selectCutoutErase() {
    if (auto* panel = dynamic_cast<ICutoutErase*>(panel_.get())) panel->selectErase();
}

void MenuPanelView::changeOrientation() {
    removeAllViews();
    panel_.reset();
    // The cache holds its own references, so hidden panels are destroyed explicitly before it is
    // emptied. None of them fits the new bounds.
    for (const auto& [id, panel] : cache_) panel->destroy();
    cache_.clear();
}

}  // namespace varnelt::editor
