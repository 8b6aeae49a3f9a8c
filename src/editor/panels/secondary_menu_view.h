#pragma once

#include <map>
#include <memory>
#include <optional>

#include "editor/registry.h"
#include "mvc/notification.h"
#include "ui/buttons/simple_button.h"
#include "ui/view/view.h"

namespace varnelt::ui {
class ImageView;
class SpriteView;
}  // namespace varnelt::ui

namespace varnelt::editor {

/// A bottom panel that takes sub-menu ids, such as the overlays gallery's tabs.
class ISecondaryPanel {
public:
    virtual void selectSubMenu(int id) = 0;

protected:
    ~ISecondaryPanel() = default;
};

/// The mask photo's panel: all its photo options, or only the choice of a new photo.
class IFaceOptions {
public:
    virtual void onlyNew(bool value) = 0;

protected:
    ~IFaceOptions() = default;
};

/// The cutout brush panel, whose erase brush can be marked without an event.
class ICutoutErase {
public:
    virtual void selectErase() = 0;

protected:
    ~ICutoutErase() = default;
};

/// The bottom panels by id, each built with the panel area's width and height in whole pixels. Features offer them
/// from their `register…(facade)`; an id that nobody offered shows an empty area.
using Panels = Registry<int, std::shared_ptr<ui::View>(double width, double height)>;

template <class P>
void offerPanel(int id) {
    Panels::instance().offer(id, [](double width, double height) { return ui::make<P>(width, height); });
}

/// The panel area: it builds each panel on first use and keeps it while the host keeps its height.
class MenuPanelView : public ui::PanelView {
public:
    enum PanelId : int {
        NONE = 0,
        EDIT_TEXT = 1,
        OVERLAYS = 2,
        EDIT_STAMP = 3,
        EDIT_FRAME = 4,
        CUTOUT = 5,
        FACE = 6,
        CALLOUTS = 7,
        CALLOUTS_EDIT = 8,
        CALLOUTS_MODAL = 9,
        CALLOUT_EDIT_COLOR = 10,
        TEXT_EDIT_FACE_COLOR = 11,
        TEXT_STYLE_MODAL = 12,
        CUTOUT_EDIT_COLOR = 13,
        EDIT_STAMP_SHADOW = 14,
        EDIT_TEXT_SHADOW = 15,
        EDIT_CUTOUT = 16,
    };

    using PanelView::PanelView;

    /// Shows panel `id`, built or from the cache, and has it ask for its model again. The current id again only
    /// refreshes the model; an id without a panel hides the current one and leaves it current. `NONE` leaves it on
    /// show, since the host hides then and takes it along.
    void selectMenuPanel(int menuID, bool force = false);
    void selectSubMenu(int id);
    void setFaceVisibility(bool value);
    void selectCutoutErase();

    const std::shared_ptr<ui::View>& panel() const { return panel_; }
    int panelID() const { return panelID_; }
    /// Destroys every panel; the id stays.
    void changeOrientation() override;

private:
    /// The cutout brush panel is built afresh every time it is asked for after another id.
    static bool reused(int id) { return id != CUTOUT; }

    std::map<int, std::shared_ptr<ui::View>> cache_;
    std::shared_ptr<ui::View> panel_;
    int panelID_ = NONE;
    bool faceVisible_ = false;
};

/// The editor's sliding tool panel: along the bottom in portrait and the right edge in landscape, on dark grey. Its
/// height follows the panel id and the device, and an arrow tab collapses it to a thin edge. Its content takes
/// touches only while it is shown.
class SecondaryMenuView : public ui::View {
public:
    static constexpr Duration SLIDE_TIME = std::chrono::milliseconds(300);
    /// Of the strip behind the panels.
    static constexpr Color BACKGROUND = 0x333333;
    /// Where the host is going, as the editor's y of its top edge: the editor's height while it is away. The layers
    /// strip stops there in portrait, so that it covers no panel.
    static constexpr mvc::Notification<double> TOP{"SecondaryMenuViewTop"};

    /// The width of the panel area, by which panels and pop-ups size themselves.
    static double menuWidth();
    /// The margin above and below the panel area.
    static double menuOffset();
    static double fullHeight();
    static double fullHeightLandscape();

    /// The arrow tab: down while the host is expanded, up while it is collapsed (selected).
    class ArrowButton : public ui::SimpleButton {
    protected:
        void onDraw(bool propagate) override;
        void onSelect() override;

    private:
        std::shared_ptr<ui::ImageView> up_;
        std::shared_ptr<ui::ImageView> down_;
    };

    void selectPanel(int id);
    void show();
    void hide();
    /// Expands the host, or collapses it.
    void open();
    void close();
    /// While the host is fully shown, flips its visibility at once.
    void visibilityToggle();
    void selectCutoutErase();

    MenuPanelView& menuPanel() const { return *menuPanel_; }
    double backgroundHeight() const { return panelHeight_; }
    int currentID() const { return currentID_; }
    const std::shared_ptr<ArrowButton>& arrowButton() const { return arrowButton_; }

    /// Builds the host again for its panel, and empties the panel cache.
    void changeOrientation() override;

protected:
    void onDraw(bool propagate) override;
    void onAdded() override;

private:
    static double heightFor(int id);
    void buildBackground(double length);
    void placeArrow();
    void placePanelArea(bool overlaysInLandscape);
    void tabAction();
    double shownY() const;
    /// Fades to `autoAlpha` as well, when given.
    void slideTo(double y, std::optional<double> autoAlpha = {});

    std::shared_ptr<ui::SpriteView> background_;
    std::shared_ptr<ArrowButton> arrowButton_;
    std::shared_ptr<MenuPanelView> menuPanel_;
    double panelHeight_ = 0;
    double backgroundLength_ = 0;
    int currentID_ = MenuPanelView::NONE;
};

}  // namespace varnelt::editor
