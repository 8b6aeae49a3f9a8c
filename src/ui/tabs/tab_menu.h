#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "ui/buttons/interactive_group.h"
#include "ui/buttons/simple_button.h"

namespace varnelt::ui {

class ImageView;
class TextView;

/// What a tab button keeps as its assigned data.
struct TabData {
    std::string label;
};

/// One tab: a dark face that reaches 20 pixels under its left neighbour, and a grey label that turns green while it is
/// pressed or selected. A tap always raises `SELECT`, and a selected tab takes no touches.
class TabButton : public TwoStateButton {
public:
    /// With `end` the tab is cut to its own box, so that the face does not reach out to the left.
    TabButton(std::string label, int width, int height, bool end = false);

    /// Not the drawn width, which includes the overhang.
    int tabWidth() const { return tabWidth_; }

protected:
    void onDraw(bool propagate) override;
    void onAdded() override;
    void onClick() override { raise(InteractiveViewEvent::SELECT); }
    void onSelect() override;
    void showActive(bool active) override;

    TextView& labelView() const { return *labelView_; }
    void centerLabel();

private:
    int tabWidth_;
    int tabHeight_;
    bool end_;
    std::shared_ptr<NineSliceBitmap> face_;
    std::shared_ptr<TextView> labelView_;
};

/// A tab that, once selected, shows a search icon beside its label and reports further taps as `SEARCH`.
/// It never turns itself off.
class TabSearchButton : public TabButton {
public:
    static constexpr Event<> SEARCH{"SearchTap"};

    TabSearchButton(std::string label, int width, int height) : TabButton(std::move(label), width, height) {}

protected:
    void onAdded() override;
    void onPress(const TouchEvent& touch) override;
    void onRelease(const TouchEvent& touch) override;
    void onClick() override;
    void onSelect() override;
    void onDisable() override {}

private:
    void placeContent();

    std::shared_ptr<ImageView> icon_;
};

/// A row of tabs, or a grid of them two to a row, of which one at a time is selected. It reports the label of the tab
/// that the user chooses.
class TabMenuView : public PanelView {
public:
    static constexpr Event<std::string> SELECT{"TabMenuView.Select"};

    static constexpr int WORKED_OUT = -1;
    static constexpr int NO_GRID = -1;
    /// Between two tabs of a row, in dp.
    static constexpr double GAP = 4;

    /// Without a tab width the tabs share the width. A `grid` is the number of rows the width is planned for.
    TabMenuView(std::vector<std::string> labels, int panelWidth, int panelHeight, int tabWidth = WORKED_OUT,
                int grid = NO_GRID);

    /// Selects the tab at `index` without reporting it. An index outside the tabs deselects all.
    void select(int index);
    /// Empty while none is selected.
    std::string selectedLabel() const;
    /// Fills the menu's width behind the tabs, down to the last row, so that nothing behind the menu shows between
    /// them. Set before the menu is added.
    void backWith(Color color) { backing_ = color; }

protected:
    void onDraw(bool propagate) override;
    void onAdded() override;

    /// Makes the tabs, each `width` wide, and adds them with `addTab`.
    virtual void addTabs(int width);
    /// The given width, or else each tab's share of the panel's width.
    int resolveTabWidth();
    /// Adds a tab to the menu, its list and its group. It lies under the tabs before it, which its face reaches under.
    void addTab(const std::shared_ptr<TabButton>& tab);

    const std::vector<std::string>& labels() const { return labels_; }

private:
    /// Tabs to a row.
    int columns() const;

    std::vector<std::string> labels_;
    int tabWidth_;
    int grid_;
    std::vector<std::shared_ptr<TabButton>> tabs_;
    InteractiveGroup group_;
    std::optional<Color> backing_;
    std::shared_ptr<View> backingView_;
};

/// Two tabs, of which the second is a search tab: tapping it while it is selected reports `SEARCH`.
class TabSearchMenu : public TabMenuView {
public:
    static constexpr Event<> SEARCH{"Search"};

    /// Only the first two labels become tabs, but each takes its share of the width as if all did.
    TabSearchMenu(std::vector<std::string> labels, int panelWidth, int panelHeight)
        : TabMenuView(std::move(labels), panelWidth, panelHeight) {}

protected:
    void addTabs(int width) override;
};

}  // namespace varnelt::ui
