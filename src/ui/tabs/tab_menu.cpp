/*
 * Builds a menu of tabs and keeps the choice among them in an `InteractiveGroup`. `TabMenuView`
 * makes its tabs during the draw, through the virtual `addTabs`, and places them in `onAdded`,
 * each from the position of the one before. The group's `SELECT` goes out as the menu's own, with
 * the tab's label. A search tab answers taps with `SEARCH` once it is selected, and
 * `TabSearchMenu` passes that on.
 */
#include "ui/tabs/tab_menu.h"

#include "context/drawing/draw.h"
#include "context/resources/resources.h"
#include "platform/core/arithmetic.h"
#include "ui/buttons/labelled_buttons.h"
#include "ui/view/image_view.h"
#include "ui/view/static_view.h"
#include "ui/view/text_view.h"

namespace varnelt::ui {
namespace {

/// In the picture's pixels. Its left 20 pixels are clear.
constexpr Rect TAB_FACE_GRID{40, 30, 280, 20};
/// Pixels by which a face reaches under the tab to its left.
constexpr double FACE_OVERHANG = 20;
constexpr double LABEL_SIZE = 22;
constexpr Color FACE_TINT = 0x1E1E1E;
constexpr Color ACTIVE_FACE_TINT = 0x333333;
constexpr Color LABEL_TINT = 0x909090;
constexpr double ICON_GAP = 10;

constexpr double TAB_GAP = TabMenuView::GAP;
// In dp, as `TAB_GAP` is, whereas `FACE_OVERHANG` is used in plain pixels.
constexpr double ROW_GAP = 3;

}  // namespace

TabButton::TabButton(std::string label, int width, int height, bool end)
    : tabWidth_(width), tabHeight_(height), end_(end) {
    // Must come before the next line, which moves the string away.
    setLabel(label);
    setAssignedData(TabData{std::move(label)});
}

void TabButton::onDraw(bool propagate) {
    face_ = addChild(
        std::make_shared<NineSliceBitmap>(context::Resources::instance().getBitmapData("tab-button"), TAB_FACE_GRID));
    // The extra width and the shift to the left cancel out at the right edge: a tab 100 wide has
    // its face from -20 to 100. The clip for `end` then hides the part below 0.
    face_->setSize(tabWidth_ + FACE_OVERHANG, tabHeight_);
    face_->setX(-FACE_OVERHANG);
    if (end_) setScrollRect(Rect{0, 0, double(tabWidth_), double(tabHeight_)});
    labelView_ = addView(make<TextView>(label(), TextStyle{.size = dp(LABEL_SIZE)}));
    TwoStateButton::onDraw(propagate);
}

void TabButton::onAdded() {
    centerLabel();
    TwoStateButton::onAdded();
}

void TabButton::centerLabel() {
    labelView_->setPosition(halve(tabWidth_ - labelView_->width()), halve(height() - labelView_->height()));
}

void TabButton::onSelect() {
    // A tab can be selected before its draw, when the face and the label do not exist yet.
    if (isDrawn()) showActive(isSelected());
    isSelected() ? disable() : enable();
}

void TabButton::showActive(bool active) {
    face_->setTint(active ? ACTIVE_FACE_TINT : FACE_TINT);
    labelView_->setTint(active ? ACTIVE_GREEN : LABEL_TINT);
}

void TabSearchButton::onAdded() {
    TabButton::onAdded();
    icon_ = addView(make<ImageView>("search-icon"));
    icon_->setVisible(false);
    // Relies on the label's y, which the base's `onAdded` has set by centring it.
    icon_->setY(labelView().y() + halve(labelView().height() - icon_->height()));
    placeContent();
}

void TabSearchButton::onPress(const TouchEvent& touch) {
    if (!isSelected()) return TabButton::onPress(touch);
    SimpleButton::onPress(touch);  // NOLINT(bugprone-parent-virtual-call): once selected, it is a plain button
}

void TabSearchButton::onRelease(const TouchEvent& touch) {
    if (!isSelected()) return TabButton::onRelease(touch);
    SimpleButton::onRelease(touch);  // NOLINT(bugprone-parent-virtual-call): once selected, it is a plain button
}

void TabSearchButton::onClick() {
    if (!isSelected()) return TabButton::onClick();
    dispatch(SEARCH);
}

void TabSearchButton::onSelect() {
    TabButton::onSelect();
    // Without an icon there is nothing to place yet; `onAdded` makes it and then calls
    // `placeContent` itself.
    if (icon_) placeContent();
}

void TabSearchButton::placeContent() {
    TextView& label = labelView();
    icon_->setVisible(isSelected());
    if (!isSelected()) return centerLabel();
    // Centres label, gap and icon as one block. In a tab of 200, with a label of 80, a gap of 10
    // and an icon of 30, the label starts at 40 and the icon at 130.
    label.setX(halve(tabWidth() - (icon_->width() + label.width() + dp(ICON_GAP))));
    icon_->setX(label.x() + label.width() + dp(ICON_GAP));
}

TabMenuView::TabMenuView(std::vector<std::string> labels, int panelWidth, int panelHeight, int tabWidth, int grid)
    : PanelView(panelWidth, panelHeight), labels_(std::move(labels)), tabWidth_(tabWidth), grid_(grid) {
    listen(group_, InteractiveGroupEvent::SELECT,
           [this](const InteractiveGroup::Member& tab) { dispatch(SELECT, tab->label()); });
}

int TabMenuView::columns() const {
    const int count = int(labels_.size());
    // Rounds up, so that the last row may be short: 5 labels planned for 2 rows give 3 to a row,
    // then 2.
    return grid_ > 0 ? (count + grid_ - 1) / grid_ : count;
}

int TabMenuView::resolveTabWidth() {
    if (tabWidth_ == WORKED_OUT && columns() > 0) {
        // With a panel of 308, 3 columns and gaps of 4, a tab gets (308 - 8) / 3 = 100. The result
        // is stored because `onAdded` spaces the tabs by it; the test for columns avoids a
        // division by zero when there are no labels.
        tabWidth_ = toInt((panelWidth() - dp(TAB_GAP) * (columns() - 1)) / columns());
    }
    return tabWidth_;
}

void TabMenuView::onDraw(bool propagate) {
    addTabs(resolveTabWidth());
    PanelView::onDraw(propagate);
}

void TabMenuView::addTabs(int width) {
    for (std::size_t i = 0; i < labels_.size(); ++i) {
        const bool end = grid_ > 0 && i % columns() == 0;
        addTab(make<TabButton>(labels_[i], width, toInt(panelHeight()), end));
    }
}

void TabMenuView::addTab(const std::shared_ptr<TabButton>& tab) {
    group_.add(tab);
    tabs_.push_back(tab);
    addView(tab, 0);
}

void TabMenuView::onAdded() {
    // Without a grid the row is as long as the list, so no index from 1 on is a multiple of it and
    // no new row starts. With fewer than two tabs the loop does not run, and the remainder is
    // never taken by zero.
    const int perRow = grid_ > 0 ? columns() : int(tabs_.size());
    for (std::size_t i = 1; i < tabs_.size(); ++i) {
        const TabButton& previous = *tabs_[i - 1];
        if (i % perRow == 0) {
            tabs_[i]->setPosition(0, previous.y() + previous.height() + dp(ROW_GAP));
        } else {
            tabs_[i]->setPosition(previous.x() + tabWidth_ + dp(TAB_GAP), previous.y());
        }
    }
    // Has to wait for the loop above, since the height comes from the last tab's place. The test
    // of `backingView_` keeps a second adding from making another, and index 0 puts it under the
    // tabs.
    if (backing_ && !backingView_ && !tabs_.empty()) {
        const TabButton& last = *tabs_.back();
        backingView_ =
            addView(make<SpriteView>(context::DrawSprite::drawRect(
                        {0, 0, double(toInt(panelWidth())), double(toInt(last.y() + last.height()))}, *backing_, 1)),
                    0);
    }
    PanelView::onAdded();
}

void TabMenuView::select(int index) {
    // The tabs are made at the draw, so before it every index counts as outside and deselects.
    if (index < 0 || index >= int(tabs_.size())) return group_.deselect();
    group_.quietSelect(tabs_[index]);
}

std::string TabMenuView::selectedLabel() const {
    return group_.selected() ? group_.selected()->label() : std::string();
}

void TabSearchMenu::addTabs(int width) {
    const int height = toInt(panelHeight());
    if (!labels().empty()) addTab(make<TabButton>(labels()[0], width, height));
    if (labels().size() > 1) {
        const auto search = make<TabSearchButton>(labels()[1], width, height);
        // The two names differ in scope: the button's event is heard, and the menu's own `SEARCH`
        // is raised.
        listen(*search, TabSearchButton::SEARCH, [this] { dispatch(SEARCH); });
        addTab(search);
    }
}

}  // namespace varnelt::ui
